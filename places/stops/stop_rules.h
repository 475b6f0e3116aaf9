#pragma once
// The checks of the stop editor's save as rules over plain values; the store answers the questions
// that need the database.

#include <QString>
#include <functional>
#include <optional>

namespace zv::places {

// A refusal: its message, its title and the control that gets the focus and the red mark.
struct StopProblem {
    QString text;
    QString title;
    QString control;  // object name: txtADDR1, txtSTOPID
};

// The address the save requires.
std::optional<StopProblem> checkStopAddress(const QString& addr1);

// The typed number against the stops that have it: `intStopIdOf` gives the INT_STOPID of the stop
// with that number, 0 when none. `editedIntStopId` is 0 for a stop not yet saved. A blank number is
// no refusal here: the editor asks whether to generate one.
std::optional<StopProblem> checkStopNumber(const QString& typed, qint64 editedIntStopId,
                                           const std::function<qint64(const QString&)>& intStopIdOf);

// The question asked when the number is blank, with its title.
QString generateNumberQuestion();
QString generateNumberTitle();

// The trip types a stop gets when it has none, chosen by its stored type (compared in upper case).
enum class DefaultTripTypes {
    SchoolDefaults,     // REGULAR: its school's default grade-group trip types, else the active defaults
    AllButDirectional,  // GARAGE and SCHOOL
    DirectionalOnly,    // DIRECTIONAL
    None,               // any other type
};
DefaultTripTypes defaultTripTypesFor(const QString& stopType);

}  // namespace zv::places
