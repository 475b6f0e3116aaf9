#include "runwork/rules/traced_stops.h"

#include "platform/system/error.h"
#include "platform/system/texts.h"

namespace zv::runwork {

using zv::text::roundHalfEven;

namespace {

[[noreturn]] void garbled(const QString& line, const QString& what) {
    throw zv::Error(ErrGarbledWorkFile, QStringLiteral("The stop list of the run is not complete: ") + what +
                                            QStringLiteral(": ") + line);
}

int wholeNumber(const QString& field, const QString& line) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok) {
        garbled(line, QStringLiteral("not a whole number"));
    }
    return value;
}

double number(const QString& field, const QString& line) {
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    if (!ok) {
        garbled(line, QStringLiteral("not a number"));
    }
    return value;
}

double numberOrZero(const QString& field) {
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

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
        if (line.stopId.trimmed().isEmpty()) {
            continue;
        }
        current.miles += line.lineDist;
        current.seconds += line.lineTime;
        if (line.lineType == QLatin1String("Stop")) {
            current.stopId = line.stopId.trimmed();
            current.turn = line.stopTurn;
            approaches.push_back(current);
            current = Approach{};
        }
    }
    return approaches;
}

bool sameText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

StopListEntry parseStopListLine(const QString& line) {
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 10) {
        garbled(line, QStringLiteral("fewer than ten fields"));
    }
    StopListEntry entry;
    entry.stopId = fields[0];
    entry.rideKind = fields[1];
    entry.runSeq = wholeNumber(fields[2], line);
    entry.xPos = numberOrZero(fields[3]);
    entry.yPos = numberOrZero(fields[4]);
    entry.numStudents = wholeNumber(fields[5], line);
    entry.loadMinutes = number(fields[6], line);
    entry.intStopId = static_cast<int>(number(fields[7], line));
    entry.addr1 = fields.mid(8, fields.size() - 9).join(QLatin1Char(','));
    entry.stopType = fields.last();
    return entry;
}

std::vector<StopListEntry> parseStopList(const QStringList& lines) {
    std::vector<StopListEntry> stops;
    stops.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        stops.push_back(parseStopListLine(line));
    }
    return stops;
}

bool isDirectionalStopNumber(const QString& stopId) {
    return stopId.trimmed().startsWith(QLatin1String("DirStop"));
}

int regularStopCount(const std::vector<StopListEntry>& stops) {
    return static_cast<int>(std::count_if(stops.begin(), stops.end(), [](const StopListEntry& s) {
        return !isDirectionalStopNumber(s.stopId);
    }));
}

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
            for (std::size_t j = 1; j < i; ++j) {
                visit += !isDirectionalStopNumber(stops[j].stopId) && sameText(stops[j].stopId, entry.stopId);
            }
            const Approach* approach = nullptr;
            for (const Approach& a : approaches) {
                if (sameText(a.stopId, entry.stopId.left(20)) && visit-- == 0) {
                    approach = &a;
                    break;
                }
            }
            if (entry.runSeq > 0) {
                if (!approach) {
                    result.missingDirections = entry.stopId.trimmed();
                    return result;
                }
                row.timeToStop = roundHalfEven(approach->seconds / 60.0, 2);
                row.distToStop = roundHalfEven(approach->miles, 2);
                row.pickupSide = approach->turn;
            }
        }
        rows.push_back(std::move(row));
    }

    // From each stop to the last: the drive into every later stop and the load of the stop before it.
    double minutesAfter = 0.0;
    double milesAfter = 0.0;
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (!rows[i].directional) {
            rows[i].cumTime = minutesAfter;
            rows[i].cumMiles = milesAfter;
        }
        if (i > 0) {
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

void keepSavedStopTimes(std::vector<TracedStop>& rows, const std::vector<SavedStopTime>& saved) {
    for (std::size_t s = 0; s < saved.size(); ++s) {
        if (saved[s].updateTime) {
            continue;
        }
        std::size_t occurrence = 0;
        for (std::size_t e = 0; e < s; ++e) {
            occurrence +=
                saved[e].intStopId == saved[s].intStopId && sameText(saved[e].rideKind, saved[s].rideKind);
        }
        for (TracedStop& row : rows) {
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
        timed.push_back({static_cast<long long>(i), row.intStopId, row.runSeq, row.loadTime, row.timeToStop,
                         row.updateTime, row.stopType, row.timeAtStop});
    }
    return timed;
}

void applyStopTimes(std::vector<TracedStop>& rows, const zv::runs::StopTimes& times) {
    for (const zv::runs::StopTimeWrite& write : times.writes) {
        rows.at(static_cast<std::size_t>(write.id)).timeAtStop = write.time;
    }
}

}  // namespace zv::runwork
