/*
 * Turns the stop list of a traced run into stop rows and joins them with the direction rows of the
 * same run. List lines are parsed under strict bounds, the direction rows are summed into one
 * approach per regular stop, and each stop takes the approach that ends at it, visit by visit.
 * Cumulative times and distances are then added from the last stop backwards. Saved fixed times
 * can be laid over the rows, which are passed on for timing with their index as id, and computed
 * times come back by that index.
 */
#include "runwork/rules/traced_stops.h"

#include "platform/system/error.h"
#include "platform/system/texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::runwork {

using zv::text::roundHalfEven;

namespace {

[[noreturn]] void garbled(const QString& line, const QString& what) {
    throw zv::Error(ErrGarbledWorkFile, QStringLiteral("The stop list of the run is not complete: ") + what +
                                            QStringLiteral(": ") + line);
}

// Every figure of the line is written as the map writes numbers; anything else is a garbled line.
int wholeNumber(const QString& field, const QString& line) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    // Both tests are needed: toInt would accept "+5", which mapNumber refuses, while mapNumber
    // accepts "3.5", which toInt refuses. A number too large for int fails in toInt.
    if (!ok || !mapNumber(field.trimmed())) {
        garbled(line, QStringLiteral("not a whole number"));
    }
    return value;
}

double number(const QString& field, const QString& line) {
    const std::optional<double> value = mapNumber(field.trimmed());
    if (!value) {
        garbled(line, QStringLiteral("not a number"));
    }
    return *value;
}

// A figure of the line must lie from 0 to `most`.
template <class Number>
Number within(Number value, Number most, const QString& field, const QString& line, const char* what) {
    if (value < 0 || value > most) {
        garbled(
            line,
            QStringLiteral("%1 %2 is outside 0 to %3").arg(QLatin1String(what), field.trimmed()).arg(most));
    }
    return value;
}

double figure(const QString& field, const QString& line, double most, const char* what) {
    return within(number(field, line), most, field, line, what);
}

int count(const QString& field, const QString& line, int most, const char* what) {
    return within(wholeNumber(field, line), most, field, line, what);
}

double position(const QString& field, const QString& line) {
    const double value = number(field, line);
    // Coordinates may be negative, so the bound applies to the magnitude.
    if (std::fabs(value) > MaxPosition) {
        garbled(line, QStringLiteral("the position %1 is outside %2 to %3")
                          .arg(field.trimmed())
                          .arg(-MaxPosition)
                          .arg(MaxPosition));
    }
    return value;
}

const QStringList& knownStopTypes() {
    static const QStringList types = {QStringLiteral("REGULAR"), QStringLiteral("SCHOOL"),
                                      QStringLiteral("GARAGE"), QStringLiteral("DIRECTIONAL")};
    return types;
}

// One drive into a regular stop: its summed figures and the side of the turn taken from the stop
// line.
struct Approach {
    QString stopId;
    double miles = 0.0;
    double seconds = 0.0;
    QString turn;
};

// The stretches of the directions, each closed by its stop line, in the order of the run.
std::vector<Approach> approachesOf(const std::vector<DirectionLine>& directions) {
    std::vector<Approach> approaches;
    Approach current;
    for (const DirectionLine& line : directions) {
        // Rows without a stop id lie outside the stretches, such as those between a stop and the
        // next stretch or on the way to a directional stop at the end.
        if (line.stopId.trimmed().isEmpty()) {
            continue;
        }
        // The parser puts a stretch's figures on the direction row and leaves the Detail row at
        // zero, so adding up the rows counts nothing twice.
        current.miles += line.lineDist;
        current.seconds += line.lineTime;
        if (line.lineType == QLatin1String("Stop")) {
            current.stopId = line.stopId.trimmed();
            current.turn = line.stopTurn;
            approaches.push_back(current);
            // The next approach must start from zero. Rows left over without a closing stop line
            // yield no approach.
            current = Approach{};
        }
    }
    return approaches;
}

bool sameText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Every stop after the first that is not directional is reached by exactly one stop line of the directions,
// in the same order; a stop list that differs has lost or garbled a stop, and saving it would take that stop
// off the run.
void requireOneForOne(const std::vector<StopListEntry>& stops, const std::vector<Approach>& approaches) {
    auto mismatch = [](const QString& listed, const QString& directions) {
        throw zv::Error(ErrGarbledWorkFile,
                        QStringLiteral("The stop list of the run does not match its directions one for one: "
                                       "%1, where the directions reach %2.")
                            .arg(listed, directions));
    };
    // k moves only when a regular stop has been matched. Stops S, 12, DirStop1, 15 against
    // approaches 12 and 15 end with k at 2 and agree.
    std::size_t k = 0;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (isDirectionalStopNumber(stops[i].stopId)) {
            continue;
        }
        const QString listed =
            QStringLiteral("line %1 of the stop list is stop %2").arg(i + 1).arg(stops[i].stopId.trimmed());
        if (k == approaches.size()) {
            // mismatch throws, so approaches[k] below is not read past the end.
            mismatch(listed, QStringLiteral("no further stop"));
        }
        // The direction rows hold only the first 20 characters of a stop number, so the listed one
        // is cut the same way.
        if (!sameText(approaches[k].stopId, stops[i].stopId.left(20))) {
            mismatch(listed, QStringLiteral("stop ") + approaches[k].stopId);
        }
        ++k;
    }
    // Approaches left over mean that the list has lost stops at its end.
    if (k < approaches.size()) {
        mismatch(QStringLiteral("the stop list ends after %1 lines").arg(stops.size()),
                 QStringLiteral("stop ") + approaches[k].stopId);
    }
}

}  // namespace

StopListEntry parseStopListLine(const QString& line) {
    const QStringList fields = line.split(QLatin1Char(','));
    // Eight leading fields, at least one for the address and one for the stop type make ten.
    if (fields.size() < 10) {
        garbled(line, QStringLiteral("fewer than ten fields"));
    }
    StopListEntry entry;
    entry.stopId = fields[0];
    entry.rideKind = fields[1];
    entry.runSeq = count(fields[2], line, MaxRunSeq, "the sequence");
    entry.xPos = position(fields[3], line);
    entry.yPos = position(fields[4], line);
    entry.numStudents = count(fields[5], line, MaxStopStudents, "the number of students");
    entry.loadMinutes = figure(fields[6], line, MaxLoadMinutes, "the load time");
    // Read as a decimal figure, so "12.0" is accepted and a fraction is cut off. The range check
    // comes first, because converting a double beyond the int range is undefined.
    entry.intStopId =
        static_cast<int>(figure(fields[7], line, std::numeric_limits<int>::max(), "the stop id"));
    // The address is what lies between the eighth field and the last, so its own comma survives:
    // with 11 fields, 11 - 9 = 2 are taken from index 8 and joined again.
    entry.addr1 = fields.mid(8, fields.size() - 9).join(QLatin1Char(','));
    entry.stopType = fields.last();
    if (entry.stopId.trimmed().isEmpty()) {
        garbled(line, QStringLiteral("no stop number"));
    }
    // Directional stops are exempt because buildTracedStops gives them a fixed type and trip type
    // instead of the listed ones.
    if (!isDirectionalStopNumber(entry.stopId)) {
        // An address holds at most one comma: a further field is a garbled stop type, not part of it.
        if (!knownStopTypes().contains(entry.stopType.trimmed(), Qt::CaseInsensitive)) {
            garbled(line, QStringLiteral("the stop type is not one of ") +
                              knownStopTypes().join(QStringLiteral(", ")));
        }
        if (entry.rideKind.trimmed().isEmpty()) {
            garbled(line, QStringLiteral("no trip type"));
        }
    }
    return entry;
}

std::vector<StopListEntry> parseStopList(const QStringList& lines) {
    std::vector<StopListEntry> stops;
    stops.reserve(static_cast<std::size_t>(lines.size()));
    // The first bad line throws and no partial list is returned. A blank line counts as bad, as it
    // has fewer than ten fields.
    for (const QString& line : lines) {
        stops.push_back(parseStopListLine(line));
    }
    return stops;
}

// Compares the list after its first stop with the report's stop numbers, position by position.
// Unlike requireOneForOne it includes directional stops, so a lost or swapped one is noticed here.
void requireStopsOfReport(const std::vector<StopListEntry>& stops, const QStringList& reportStops) {
    const auto refuse = [](const QString& what) {
        throw zv::Error(
            ErrGarbledWorkFile,
            QStringLiteral("The stop list of the run does not match its directions one for one: ") + what +
                QStringLiteral("."));
    };
    // The first stop is where the run starts and has no stop line in the report. The empty case
    // keeps the unsigned size from wrapping around.
    const std::size_t listed = stops.empty() ? 0 : stops.size() - 1;
    // Running to the longer length makes a surplus on either side show up as a mismatch.
    for (std::size_t k = 0; k < std::max<std::size_t>(listed, static_cast<std::size_t>(reportStops.size()));
         ++k) {
        const QString line = k < listed
                                 ? QStringLiteral("line %1 of the stop list is stop %2")
                                       .arg(k + 2)
                                       .arg(stops[k + 1].stopId.trimmed())
                                 : QStringLiteral("the stop list ends after %1 lines").arg(stops.size());
        const QString reached = k < static_cast<std::size_t>(reportStops.size())
                                    ? QStringLiteral("stop ") + reportStops[static_cast<qsizetype>(k)]
                                    : QStringLiteral("no further stop");
        // The two length tests must stand before the comparison, which would otherwise index past
        // the shorter list.
        if (k >= listed || k >= static_cast<std::size_t>(reportStops.size()) ||
            !sameText(stops[k + 1].stopId.left(20), reportStops[static_cast<qsizetype>(k)].left(20))) {
            refuse(line + QStringLiteral(", where the directions reach ") + reached);
        }
    }
}

bool isDirectionalStopNumber(const QString& stopId) {
    // Blanks around the number are ignored, but the prefix is case-sensitive.
    return stopId.trimmed().startsWith(QLatin1String("DirStop"));
}

// The first stop of the run counts as well.
int regularStopCount(const std::vector<StopListEntry>& stops) {
    return static_cast<int>(std::count_if(stops.begin(), stops.end(), [](const StopListEntry& s) {
        return !isDirectionalStopNumber(s.stopId);
    }));
}

// Yields one row per listed stop, in list order; the cumulative pass relies on rows[i] and
// stops[i] being the same stop. If missingDirections is set, the rows stop short and have no
// cumulative figures, so it must be tested before they are used.
TracedStops buildTracedStops(const QString& runId, const std::vector<StopListEntry>& stops,
                             const std::vector<DirectionLine>& directions) {
    TracedStops result;
    const std::vector<Approach> approaches = approachesOf(directions);
    std::vector<TracedStop>& rows = result.rows;
    rows.reserve(stops.size());

    for (std::size_t i = 0; i < stops.size(); ++i) {
        const StopListEntry& entry = stops[i];
        TracedStop row;
        row.run = runId;
        row.stopId = entry.stopId;
        row.addr1 = entry.addr1;
        row.runSeq = entry.runSeq;
        row.xPos = entry.xPos;
        row.yPos = entry.yPos;
        row.intStopId = entry.intStopId;
        if (isDirectionalStopNumber(entry.stopId)) {
            row.directional = true;
            // A listed id of 0 is replaced by the number after the seven letters of "DirStop", so
            // "DirStop3" is read from its "3".
            if (row.intStopId == 0) {
                row.intStopId = static_cast<int>(zv::text::leadingNumber(entry.stopId.trimmed().mid(7)));
            }
            row.rideKind = QStringLiteral("DIRSTOP");
            row.stopType = QStringLiteral("DIRECTIONAL");
            rows.push_back(std::move(row));
            continue;
        }
        row.rideKind = entry.rideKind;
        row.numStudents = entry.numStudents;
        row.loadTime = entry.loadMinutes;
        row.stopType = entry.stopType;
        row.pickupSide = QString();
        if (i > 0) {
            // The k-th visit of this number along the run takes the k-th stretch that ends at it.
            std::size_t visit = 0;
            // Counts earlier visits from index 1, because the first stop of the run has no
            // approach. For stops A, B, C, B the last B has one earlier visit.
            for (std::size_t j = 1; j < i; ++j) {
                visit += !isDirectionalStopNumber(stops[j].stopId) && sameText(stops[j].stopId, entry.stopId);
            }
            const Approach* approach = nullptr;
            for (const Approach& a : approaches) {
                // The counter goes down only on a matching number, since && skips it otherwise.
                // For the second B, the first B approach lowers it from 1 to 0 and the next one is
                // taken; the break comes before the wrapped counter could be used.
                if (sameText(a.stopId, entry.stopId.left(20)) && visit-- == 0) {
                    approach = &a;
                    break;
                }
            }
            // A later stop with sequence 0 gets no drive figures here and is not reported as
            // missing, yet requireOneForOne still demands its approach.
            if (entry.runSeq > 0) {
                result.log << QStringLiteral("About to Open TempRunDir.  Selected StopID = ") +
                                  entry.stopId.trimmed()
                           << QStringLiteral("TempRunDir is opened.");
                if (!approach) {
                    result.missingDirections = entry.stopId.trimmed();
                    // Returning here reports the stop by name; the one-for-one check after the
                    // loop would throw instead.
                    return result;
                }
                result.log << QStringLiteral("About to read rsDirections.");
                // 95 seconds become 1.58 minutes. The cumulative figures below add these rounded
                // values, so they agree with what the rows show.
                row.timeToStop = roundHalfEven(approach->seconds / 60.0, 2);
                row.distToStop = roundHalfEven(approach->miles, 2);
                result.log << QStringLiteral("About to read rsDirections for StopTurn.");
                row.pickupSide = approach->turn;
            }
        }
        rows.push_back(std::move(row));
    }

    requireOneForOne(stops, approaches);

    // From each stop to the last: the drive into every later stop and the load of the stop before it.
    double minutesAfter = 0.0;
    double milesAfter = 0.0;
    // The decrement inside the condition lets an unsigned index count down to 0 and stop, also for
    // an empty list.
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (!rows[i].directional) {
            rows[i].cumTime = minutesAfter;
            rows[i].cumMiles = milesAfter;
        }
        if (i > 0) {
            // With drives of 4 and 5 minutes into stops 2 and 3 and loads of 0.5 and 1 at stops 1
            // and 2, stop 3 gets 0, stop 2 gets 5 + 1 = 6 and stop 1 gets 6 + 4 + 0.5 = 10.5.
            minutesAfter += rows[i].timeToStop + stops[i - 1].loadMinutes;
            milesAfter += rows[i].distToStop;
        }
    }
    return result;
}

QString missingDirectionsMessage(const QString& stopId) {
    return QStringLiteral(
               "Sorry,  there seems to be a problem finding information needed for the Validate Run "
               "portion of this process.  Specifically, the Temporary Run Directions could not be found "
               "for Stop:") +
           stopId.trimmed() + QStringLiteral(".  Please contact Halvex Quenlid, Inc.");
}

// Carries fixed stop times from the saved run over to the new rows. It has to run before
// timedStops, which copies both the time and the update flag.
void keepSavedStopTimes(std::vector<TracedStop>& rows, const std::vector<SavedStopTime>& saved) {
    for (std::size_t s = 0; s < saved.size(); ++s) {
        // Only stops whose time is not to be recalculated need carrying over.
        if (saved[s].updateTime) {
            continue;
        }
        std::size_t occurrence = 0;
        // Earlier saved entries count whatever their flag: if a stop was saved twice and only the
        // second time is fixed, the count is 1 and the second matching row gets it.
        for (std::size_t e = 0; e < s; ++e) {
            occurrence +=
                saved[e].intStopId == saved[s].intStopId && sameText(saved[e].rideKind, saved[s].rideKind);
        }
        for (TracedStop& row : rows) {
            // The count drops only on rows that match in id and trip type. If the new run has too
            // few such rows, the saved time is dropped without an error.
            if (!row.directional && row.intStopId == saved[s].intStopId &&
                sameText(row.rideKind, saved[s].rideKind) && occurrence-- == 0) {
                row.updateTime = false;
                row.timeAtStop = saved[s].timeAtStop;
                break;
            }
        }
    }
}

std::vector<zv::runs::TimedStop> timedStops(const std::vector<TracedStop>& rows) {
    std::vector<zv::runs::TimedStop> timed;
    timed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TracedStop& row = rows[i];
        // The row's index serves as id, so rows must not be reordered, added or removed before
        // applyStopTimes has run.
        timed.push_back({static_cast<long long>(i), row.intStopId, row.runSeq, row.loadTime, row.timeToStop,
                         row.updateTime, row.stopType, row.timeAtStop});
    }
    return timed;
}

void applyStopTimes(std::vector<TracedStop>& rows, const zv::runs::StopTimes& times) {
    for (const zv::runs::StopTimeWrite& write : times.writes) {
        // An id outside the table, negative ones included, makes at throw instead of writing
        // elsewhere. Rows without an entry in the writes keep their time.
        rows.at(static_cast<std::size_t>(write.id)).timeAtStop = write.time;
    }
}

}  // namespace zv::runwork
