/*
 * Turns the stops and traced legs of a run into two direction reports and a comma-separated stop
 * list. makeRunFiles refuses a run it cannot describe, then walks the legs in order and feeds a
 * ReportPair, which grows both reports together so that line n of one matches line n of the other.
 * Each step is rounded first, and the totals are summed from the rounded values. The street a leg
 * ends on is carried to the next leg, because a directional stop joins the two.
 */
#include "mapdesk/requests/run_reports.h"

#include "mapdesk/requests/exchange_files.h"

#include <cmath>

namespace zv::mapdesk {

namespace {

const QString DetailPrefix = QStringLiteral("  Travel for  ");
const QString TotalPrefix = QStringLiteral("Total length of this run: ");

QString sideWord(geo::Side side) {
    return side == geo::Side::Left ? QStringLiteral("left") : QStringLiteral("right");
}

// An address of the reports: "-" when blank, and at most one comma.
QString addressText(const QString& address, const QString& blank) {
    // simplified() also collapses inner blanks, but it runs before the commas are replaced: "12
    // Oak St, Salem, OR" becomes "12 Oak St, Salem  OR", with two blanks where the second comma
    // was.
    QString text = address.simplified();
    if (text.isEmpty()) {
        return blank;
    }
    const qsizetype firstComma = text.indexOf(u',');
    if (firstComma >= 0) {
        text = text.left(firstComma + 1) + text.mid(firstComma + 1).replace(u',', u' ');
    }
    return text;
}

// Null, invalid and non-numeric values come out as "0", so none of them leaves a field of the stop
// list empty.
QString numberOr0(const QVariant& value) {
    if (value.isNull() || !value.isValid()) {
        return QStringLiteral("0");
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? coordinateText(number) : QStringLiteral("0");
}

struct Stretch {
    QString direction;
    // Whole hundredths rather than a double, so that the printed total equals the sum of the
    // printed lines.
    long long hundredthsOfMile = 0;
    long long seconds = 0;
};

class ReportPair {
public:
    void add(const QString& line) {
        distance.push_back(line);
        time.push_back(line);
    }
    // A stretch takes two lines in each report, the direction and its amount. Both lists must get
    // the same number of pushes, or they drift apart.
    void add(const Stretch& stretch) {
        add(stretch.direction);
        distance.push_back(DetailPrefix + QString::number(stretch.hundredthsOfMile / 100.0, 'f', 2) +
                           QStringLiteral(" mi"));
        time.push_back(DetailPrefix + QString::number(stretch.seconds) + QStringLiteral(" sec"));
        totalHundredths += stretch.hundredthsOfMile;
        totalSeconds += stretch.seconds;
    }
    QStringList distance;
    QStringList time;
    long long totalHundredths = 0;
    long long totalSeconds = 0;
};

QString streetText(const std::vector<std::string>& names, uint32_t street) {
    // An index past the end of the names gets the same text as a blank name.
    const QString name =
        street < names.size() ? QString::fromStdString(names[street]).simplified() : QString();
    return name.isEmpty() ? QStringLiteral("Unnamed Street") : name;
}

QString directionOf(geo::Turn turn, const QString& street) {
    switch (turn) {
        case geo::Turn::Left:
            return QStringLiteral("Turn left onto ") + street;
        case geo::Turn::Right:
            return QStringLiteral("Turn right onto ") + street;
        case geo::Turn::Back:
            return QStringLiteral("Turn back onto ") + street;
        // Neither is a turn, so both leave the switch for the "Continue on" text.
        case geo::Turn::Depart:
        case geo::Turn::Continue:
            break;
    }
    return QStringLiteral("Continue on ") + street;
}

Stretch stretchOf(const geo::DirectionStep& step, const QString& direction) {
    // 1320 feet is a quarter mile, kept as 25. A step shorter than 26.4 feet rounds to 0 and adds
    // nothing to the miles.
    return {direction, std::llround(step.feet / 5280.0 * 100.0), std::llround(step.seconds)};
}

}  // namespace

bool RunStop::directional() const {
    // Upper case here lets the literals below match stored text of any case.
    const QString type = stopType.trimmed().toUpper();
    const QString kind = rideKind.trimmed().toUpper();
    return type == u"DIRECTIONAL" || kind == u"DIRSTOP" || kind == u"DIRECTIONAL";
}

QString RunStop::numberText() const {
    QString number = stopId.trimmed();
    // A directional stop "12" with internal id 45 gives "DirStop45"; a stop id that already begins
    // with "dirstop", in any case, is kept.
    if (directional() && !number.startsWith(u"DirStop", Qt::CaseInsensitive)) {
        number = QStringLiteral("DirStop") + intStopId.toString().trimmed();
    }
    // The replacements come before simplified(), which collapses the blanks they make: "A, 1" ends
    // as "A 1", and an id of nothing but commas as "-".
    number.replace(u',', u' ').replace(u'@', u' ');
    number = number.simplified();
    return number.isEmpty() ? QStringLiteral("-") : number;
}

RunFilesResult makeRunFiles(const std::vector<RunStop>& stops, const geo::RouteTrace& trace,
                            const std::vector<std::string>& streetNames) {
    if (stops.empty()) {
        return {std::nullopt, QStringLiteral("The run has no stops")};
    }
    // n stops need n - 1 legs, so a single stop with no legs passes. The leg loop relies on this
    // when it reads stop k + 1.
    if (!trace.found || trace.legs.size() + 1 != stops.size()) {
        return {std::nullopt, QStringLiteral("The run could not be traced over the streets")};
    }
    // Every stop is checked before a line is built: the stop list dereferences place without a
    // test, and a comma in the trip type would shift the fields after it.
    for (const RunStop& stop : stops) {
        if (!stop.place) {
            return {std::nullopt, QStringLiteral("Stop %1 has no position").arg(stop.numberText())};
        }
        if (stop.rideKind.contains(u',')) {
            return {std::nullopt,
                    QStringLiteral("Stop %1 has a comma in its trip type").arg(stop.numberText())};
        }
    }

    ReportPair report;
    auto stopHead = [&](std::size_t i) {
        return stops[i].numberText() + QStringLiteral(" @ ") +
               addressText(stops[i].address, QStringLiteral("-"));
    };
    report.add(QStringLiteral("Starting from ") + stopHead(0));
    std::optional<uint32_t> lastStreet;
    for (std::size_t k = 0; k < trace.legs.size(); ++k) {
        const geo::RouteLeg& leg = trace.legs[k];
        // The first step gives the opening direction and the last one the closing street, so a leg
        // without steps cannot be described.
        if (leg.steps.empty()) {
            return {std::nullopt, QStringLiteral("No path from stop %1").arg(stops[k].numberText())};
        }
        if (k > 0) {
            report.add(QString());
            report.add(QString());
            report.add(QStringLiteral("Starting from ") + stopHead(k));
        }
        // The first leg has none before it to join, even when the run begins at a directional
        // stop.
        const bool fromDirectional = k > 0 && stops[k].directional();
        for (std::size_t s = 0; s < leg.steps.size(); ++s) {
            const geo::DirectionStep& step = leg.steps[s];
            const QString street = streetText(streetNames, step.street);
            if (s == 0 && fromDirectional && lastStreet) {
                // The leg after a directional stop is merged into the one before it: it must go
                // on along the same street, and any turn comes as its own pair.
                const bool goesOn = step.street == *lastStreet &&
                                    (step.turn == geo::Turn::Continue || step.turn == geo::Turn::Depart);
                if (goesOn) {
                    report.add(stretchOf(step, QStringLiteral("Continue on ") + street));
                    continue;
                }
                // A zero-length pair closes the old street before the turn. Arriving along Oak and
                // turning left onto Elm for 0.25 mi gives "Continue on Oak" with 0.00 mi, then
                // "Turn left onto Elm" with 0.25 mi, so the totals grow only by the step.
                report.add(
                    Stretch{QStringLiteral("Continue on ") + streetText(streetNames, *lastStreet), 0, 0});
                report.add(stretchOf(step, directionOf(step.turn, street)));
                continue;
            }
            if (s == 0) {
                QString direction;
                // A leg without length gets no turn. Otherwise the departure side supplies the
                // turn that Depart and Continue lack, as in "Turn right onto Main".
                if (leg.feet <= 0) {
                    direction = QStringLiteral("Continue on ") + street;
                } else if (step.turn == geo::Turn::Depart || step.turn == geo::Turn::Continue) {
                    direction = QStringLiteral("Turn ") + sideWord(leg.departure_side) +
                                QStringLiteral(" onto ") + street;
                } else {
                    direction = directionOf(step.turn, street);
                }
                report.add(stretchOf(step, direction));
                continue;
            }
            report.add(stretchOf(step, directionOf(step.turn, street)));
        }
        lastStreet = leg.steps.back().street;
        report.add(QStringLiteral("Turn ") + sideWord(leg.arrival_side) + QStringLiteral(" into ") +
                   stopHead(k + 1));
    }
    report.add(QString());
    // The total differs between the reports, so each list is pushed directly, once each to keep
    // them level.
    report.distance.push_back(TotalPrefix + QString::number(report.totalHundredths / 100.0, 'f', 2) +
                              QStringLiteral(" mi"));
    // The seconds are right-aligned in eight places, so 754 gets five blanks of padding.
    report.time.push_back(TotalPrefix + QString::asprintf("%8lld", report.totalSeconds) +
                          QStringLiteral(" sec"));
    for (int i = 0; i < 3; ++i) {
        report.add(QString());
    }
    report.add(QStringLiteral("End of directions"));

    RunFiles files;
    files.distanceReport = std::move(report.distance);
    files.timeReport = std::move(report.time);
    // Only the two lists were moved out of report; its totals can still be read, and 1234
    // hundredths gives 12.34.
    files.miles = report.totalHundredths / 100.0;
    files.seconds = report.totalSeconds;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const RunStop& stop = stops[i];
        const QString rideKind =
            stop.rideKind.trimmed().isEmpty() ? QStringLiteral(" ") : stop.rideKind.trimmed();
        // The third field is the stop's position in the run, counted from 0.
        const QStringList fields{stop.numberText(),
                                 rideKind,
                                 QString::number(i),
                                 coordinateText(stop.place->x),
                                 coordinateText(stop.place->y),
                                 numberOr0(stop.numStudents),
                                 numberOr0(stop.loadTime),
                                 numberOr0(stop.intStopId),
                                 addressText(stop.address, QStringLiteral(" ")),
                                 stop.stopType.trimmed().toUpper()};
        files.stopList.push_back(fields.join(u','));
    }
    return {std::move(files), {}};
}

}  // namespace zv::mapdesk
