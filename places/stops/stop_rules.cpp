/*
 * Decides, over plain values, whether a stop may be saved and which default trip types it gets.
 * The checks return a StopProblem to refuse and nullopt to accept. The database is reached through
 * the lookup that the caller hands in.
 */
#include "places/stops/stop_rules.h"

namespace zv::places {

std::optional<StopProblem> checkStopAddress(const QString& addr1) {
    if (addr1.trimmed().isEmpty()) {
        return StopProblem{QStringLiteral("Please enter the stop's address."),
                           QStringLiteral("First Line of Address is Required"), QStringLiteral("txtADDR1")};
    }
    return std::nullopt;
}

std::optional<StopProblem> checkStopNumber(const QString& typed, qint64 editedIntStopId,
                                           const std::function<qint64(const QString&)>& intStopIdOf) {
    const QString number = typed.trimmed();
    if (number.isEmpty()) {
        return std::nullopt;
    }
    const qint64 holder = intStopIdOf(number);
    // A stop may keep its own number: with holder 12, editing stop 12 passes, while editing stop
    // 15 or a new stop (0) is refused.
    if (holder != 0 && holder != editedIntStopId) {
        return StopProblem{QStringLiteral("Oops, the stop number you entered is not unique.  Please enter a "
                                          "unique number or leave blank and the system can assign a number."),
                           QStringLiteral("Stop Number is not Unique"), QStringLiteral("txtSTOPID")};
    }
    return std::nullopt;
}

QString generateNumberQuestion() {
    return QStringLiteral(
        "A stop number was not entered, would you like the system to generate a number for you?");
}

QString generateNumberTitle() {
    return QStringLiteral("No Stop ID");
}

DefaultTripTypes defaultTripTypesFor(const QString& stopType) {
    // Matching ignores case and outer blanks, so " Garage " counts as GARAGE; an empty or unknown
    // type ends at None.
    const QString type = stopType.trimmed().toUpper();
    if (type == u"REGULAR") {
        return DefaultTripTypes::SchoolDefaults;
    }
    if (type == u"GARAGE" || type == u"SCHOOL") {
        return DefaultTripTypes::AllButDirectional;
    }
    if (type == u"DIRECTIONAL") {
        return DefaultTripTypes::DirectionalOnly;
    }
    return DefaultTripTypes::None;
}

}  // namespace zv::places
