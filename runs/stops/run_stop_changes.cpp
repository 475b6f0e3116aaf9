/*
 * Turns a click on the two stop lists into a RunStopChange value, reading its arguments alone and
 * keeping no state between calls. Adding and removing treat school and garage stops apart from the
 * others: those get a row of their own on the run and lose it again, while other stops have an
 * existing row put on the run and taken off. The moves fill just the sequence writes and the log.
 * They lean on the listed order, since a row's neighbours are found by position in the vector.
 */
#include "runs/stops/run_stop_changes.h"

namespace zv::runs {
namespace {

QString num(qint64 value) {
    return QString::number(value);
}

// An unset result leaves the stop number out of the log entry. Any type other than REGULAR gets
// that result, so an empty or unknown type is logged like a school or garage stop.
std::optional<qint64> loggedStopId(const QString& stopType, qint64 intStopId) {
    if (isRegularStop(stopType)) {
        return intStopId;
    }
    return std::nullopt;
}

// The fields are filled by position, so the order here must follow the declaration of RunLogEntry.
// Code 2 marks a sequence change.
RunLogEntry moveEntry(const ListedRunStop& row, std::optional<qint64> intStopId, QString description) {
    return {2, intStopId, row.stopId, row.ridekind, std::move(description)};
}

QString sequencePrefix(const QString& runId) {
    return QStringLiteral("Stop's sequence in the run: ") + runId.trimmed();
}

}  // namespace

// Looks at the row changes and the log but not at the two flags or the refused count. A change
// holding nothing but refused stops is therefore empty, and a caller that wants to show the
// message has to read refusedWithoutTripType itself.
bool RunStopChange::empty() const {
    return putOnRun.empty() && newRows.empty() && deleteRows.empty() && takeOffRows.empty() &&
           seqWrites.empty() && log.empty();
}

bool isSchoolOrGarage(const QString& stopType) {
    const QString t = stopType.trimmed();
    return t.compare(QLatin1String("SCHOOL"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("GARAGE"), Qt::CaseInsensitive) == 0;
}

bool isRegularStop(const QString& stopType) {
    return stopType.trimmed().compare(QLatin1String("REGULAR"), Qt::CaseInsensitive) == 0;
}

QString noTripTypeTitle() {
    return QStringLiteral("Stop does not have an Available Trip Type");
}

QString noTripTypeMessage() {
    return QStringLiteral(
        "Oops, you selected a stop that does not have a trip type.  Can't add to the run.  Before a stop can "
        "be "
        "assigned to a run it must have at least one trip type assigned to it.  When a stop is assigned to a "
        "run it "
        "is really a stop's trip type that is assigned to a run - so without an available trip type this "
        "stop "
        "cannot be assigned to this run.  Please either assign a trip type to this stop  or select a "
        "different "
        "stop.");
}

// The sequence isn't counted up within the loop: with stopsInRun 4, two picked stops both get 4.
// That is why one description, built before the loop, fits every log entry.
RunStopChange addStops(const std::vector<FoundStopRow>& picked, int stopsInRun, const QString& runId) {
    RunStopChange change;
    const QString description = QStringLiteral("Stop added to run: ") + runId.trimmed() +
                                QStringLiteral(" with the sequence of: ") + num(stopsInRun) +
                                QStringLiteral(".  Stop Added in Add/Remove Stops Screen.");
    for (const FoundStopRow& row : picked) {
        if (row.xpos == 0 && row.ypos == 0) {
            change.disableSolveRun = true;
        }
        // Tested before the id, so a school or garage stop is accepted even with id 0: it gets a
        // new row and needs no existing one to put on the run.
        if (isSchoolOrGarage(row.stopType)) {
            change.newRows.push_back({row.intStopId, row.ridekind, stopsInRun});
        } else if (row.id == 0) {
            ++change.refusedWithoutTripType;
            // Skips the flag and the log entry below, so a refused stop leaves no trace of having
            // joined the run, and the remaining picked stops are still handled.
            continue;
        } else {
            change.putOnRun.push_back({row.id, stopsInRun});
        }
        change.stopsChanged = true;
        change.log.push_back(
            {1, loggedStopId(row.stopType, row.intStopId), row.stopId, row.ridekind, description});
    }
    return change;
}

// Rows that stay are renumbered from 0 without gaps, in listed order. With rows 11, 12 and 13 and
// 12 selected, 11 gets 0 and 13 gets 1.
RunStopChange removeStops(const std::vector<ListedRunStop>& rows, const QString& runId) {
    RunStopChange change;
    int k = 0;
    for (const ListedRunStop& row : rows) {
        if (!row.selected) {
            change.seqWrites.push_back({row.id, k++});
            continue;
        }
        change.stopsChanged = true;
        if (isSchoolOrGarage(row.stopType)) {
            change.deleteRows.push_back(row.id);
        } else {
            change.takeOffRows.push_back(row.id);
        }
        // The log keeps the sequence the row had before removal, as the change itself no longer
        // carries it.
        change.log.push_back({3, loggedStopId(row.stopType, row.intStopId), row.stopId, row.ridekind,
                              QStringLiteral("Stop removed from run: ") + runId.trimmed() +
                                  QStringLiteral(" the sequence was: ") + num(row.seq) +
                                  QStringLiteral(".  Stop removed in Stop Add/Remove Screen.")});
    }
    // The loop has already queued a renumbering for each unselected row. With nothing selected
    // these writes are dropped, so the click changes nothing and empty() holds.
    if (!change.stopsChanged) {
        change.seqWrites.clear();
    }
    return change;
}

// Swaps a selected row with the one listed above it. With sequences 0, 1, 2 and the third row
// selected, the second gets 2 and the third gets 1.
RunStopChange moveStopsUp(const std::vector<ListedRunStop>& rows, const QString& runId) {
    RunStopChange change;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListedRunStop& row = rows[i];
        if (!row.selected) {
            continue;
        }
        change.stopsChanged = true;
        // The first row has no neighbour above, and i - 1 would wrap around to a huge index. The
        // flag is already set by then, so it can be true with no writes.
        if (i == 0) {
            continue;
        }
        const int s = row.seq;
        change.seqWrites.push_back({rows[i - 1].id, s});
        change.seqWrites.push_back({row.id, s - 1});
        change.log.push_back(moveEntry(
            row, loggedStopId(row.stopType, row.intStopId),
            sequencePrefix(runId) + QStringLiteral(" was changed - moved up one.  The old sequence was: ") +
                num(s) + QStringLiteral(".  The new sequence is: ") + num(s - 1) + QStringLiteral(".")));
    }
    return change;
}

// Mirror of moveStopsUp: with sequences 0, 1, 2 and the first row selected, that row gets 1 and
// the second gets 0.
RunStopChange moveStopsDown(const std::vector<ListedRunStop>& rows, const QString& runId) {
    RunStopChange change;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListedRunStop& row = rows[i];
        if (!row.selected) {
            continue;
        }
        change.stopsChanged = true;
        // The last row has no neighbour below, so rows[i + 1] would read past the end.
        if (i + 1 == rows.size()) {
            continue;
        }
        const int s = row.seq;
        change.seqWrites.push_back({row.id, s + 1});
        change.seqWrites.push_back({rows[i + 1].id, s});
        change.log.push_back(moveEntry(
            row, loggedStopId(row.stopType, row.intStopId),
            sequencePrefix(runId) + QStringLiteral(" was changed - moved down one.  The old sequence was: ") +
                num(s) + QStringLiteral(".  The new sequence is: ") + num(s + 1) + QStringLiteral(".")));
    }
    return change;
}

// A first pass only looks for a selection, because the second writes unselected rows too and would
// shift the whole list without one.
RunStopChange moveStopsToTop(const std::vector<ListedRunStop>& rows, const QString& runId) {
    RunStopChange change;
    for (const ListedRunStop& row : rows) {
        change.stopsChanged = change.stopsChanged || row.selected;
    }
    if (!change.stopsChanged) {
        return change;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListedRunStop& row = rows[i];
        if (row.selected) {
            change.seqWrites.push_back({row.id, 1});
            change.log.push_back(
                moveEntry(row, 0,
                          sequencePrefix(runId) +
                              QStringLiteral(" was changed - moved up to top.  The old sequence "
                                             "was: ") +
                              num(row.seq) + QStringLiteral(".  The new sequence is: 1.")));
        } else {
            // Based on the position in the list, not the old sequence, and starting at 2 to stay
            // behind the 1 given above. With A, B, C listed and C selected, A gets 2, B gets 3 and
            // C gets 1.
            change.seqWrites.push_back({row.id, static_cast<int>(i) + 2});
        }
    }
    return change;
}

// Rows ahead of the first selected one keep their sequence and get no write. With A, B, C at 0, 1,
// 2, stopsInRun 3 and A selected, A gets 4, B gets 0 and C gets 1.
RunStopChange moveStopsToBottom(const std::vector<ListedRunStop>& rows, int stopsInRun,
                                const QString& runId) {
    RunStopChange change;
    bool afterFirstSelected = false;
    for (const ListedRunStop& row : rows) {
        if (row.selected) {
            afterFirstSelected = true;
            change.stopsChanged = true;
            change.seqWrites.push_back({row.id, stopsInRun + 1});
            change.log.push_back(moveEntry(row, 0,
                                           sequencePrefix(runId) +
                                               QStringLiteral(" was changed.  The old sequence was: ") +
                                               num(row.seq) + QStringLiteral(".  The new sequence is: ") +
                                               num(stopsInRun + 1) + QStringLiteral(".")));
        } else if (afterFirstSelected) {
            change.seqWrites.push_back({row.id, row.seq - 1});
        }
    }
    return change;
}

}  // namespace zv::runs
