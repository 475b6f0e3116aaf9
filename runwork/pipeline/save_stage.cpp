// The save stage (Legstore): the traced run into the routing database, in one transaction.
#include "foundation/context.h"
#include "platform/system/texts.h"
#include "runs/rules/stop_times.h"
#include "runwork/pipeline/stages.h"
#include "runwork/pipeline/work_tables.h"
#include "runwork/rules/direction_report.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zv::runwork {

namespace {

// The name put in the USER column of RUNLOG and in the CREATEDBY and CHANGEDBY columns of the stop
// rows that the save writes.
const QString kUser = QStringLiteral("Halvex");

// Type words are compared in this form, so " School" and "SCHOOL" count as the same type. The SQL
// below does the same with UPPER(TRIM(...)).
QString upperType(const QString& type) {
    return type.trimmed().toUpper();
}
// Rows of these two types are deleted and inserted afresh by the save, while regular and
// directional rows are updated in place, so several steps branch on this test.
bool isSchoolOrGarage(const QString& type) {
    const QString t = upperType(type);
    return t == QStringLiteral("SCHOOL") || t == QStringLiteral("GARAGE");
}

// A traced stop as the save writes it: a directional stop carries the figures of the stop before it.
struct SaveEntry {
    // The row is the stop's own, so its number, sequence, type and place hold for a directional
    // stop too. Only the fields below may come from an earlier stop.
    TracedStop row;
    // In seconds, as timeValue reads it. Empty until the first non-directional stop with a time
    // has been met.
    std::optional<int> arrival;
    double driveMinutes = 0.0, miles = 0.0, cumTime = 0.0, cumMiles = 0.0;
    QString pickupSide;
};

// Walks the rows in route order with one running set of figures, which each non-directional stop
// refreshes and a directional stop only copies. If a stop with 4 minutes and 1.5 miles is followed
// by two directional stops, all three entries hold 4 and 1.5. Directional stops ahead of the first
// ordinary one get zeros and no arrival. The result has one entry per row in the same order, and
// later steps rely on those indexes.
std::vector<SaveEntry> saveEntries(const std::vector<TracedStop>& rows) {
    std::vector<SaveEntry> entries;
    SaveEntry carried;
    for (const TracedStop& row : rows) {
        if (!row.directional) {
            // A stop without a time leaves the last known arrival standing, whereas the other
            // figures are replaced at every non-directional stop.
            if (row.timeAtStop) {
                carried.arrival = row.timeAtStop;
            }
            carried.driveMinutes = row.timeToStop;
            carried.miles = row.distToStop;
            carried.cumTime = row.cumTime.value_or(0.0);
            carried.cumMiles = row.cumMiles.value_or(0.0);
            // A missing or blank side becomes a single space. A side with text is kept exactly as
            // traced, untrimmed.
            carried.pickupSide = row.pickupSide.value_or(QString()).trimmed().isEmpty() ? QStringLiteral(" ")
                                                                                        : *row.pickupSide;
        }
        // The figures are copied first and the row is put in afterwards, because the row inside
        // the running entry is not kept up to date.
        SaveEntry entry = carried;
        entry.row = row;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Tests whether there is a value, not whether it is zero, so 0 seconds is still written as a time
// of day and only a missing arrival gives an empty variant.
QVariant timeValue(const std::optional<int>& seconds) {
    return seconds ? QVariant(text::isoTime(runs::timeOfDay(*seconds))) : QVariant();
}

// Builds the message for both ways the wait can run out: no rows at all, or fewer rows than the
// report promised. The argument names what was missing.
sys::Message cannotFindMessage(const QString& what) {
    return {QStringLiteral(
                "Sorry,  there seems to be a problem finding information needed for the Save Run portion "
                "of this process.  Specifically, the %1 could not be found.  Please contact Halvex "
                "Quenlid, Inc.")
                .arg(what),
            QStringLiteral("Save Run - Can't Find Info"), sys::Buttons::Ok, sys::Icon::Information};
}

// The traced stops, once the validation stage has left them all: at most eleven looks, 1 second apart.
std::vector<TracedStop> waitForTracedStops(db::Connection& work, PipelineState& state,
                                           const PipelineLog& log) {
    // The stand-alone stage has no count handed over from a parse stage, so any non-empty table is
    // accepted further down.
    if (state.mode == RunMode::Seperate) {
        state.theStopCount = 0;
    }
    // The counter goes from 0 to MaxLooks. With MaxLooks at 10 that makes eleven reads with ten
    // pauses between them, and the eleventh failure throws instead of sleeping.
    for (int failures = 0;; ++failures) {
        log.write(QStringLiteral("In Legstore / LogChanges - about to Open Temp_Stop_Ridekind"));
        // The whole table is read again on every look, so the rows returned all come from one read
        // and are not pieced together from several.
        std::vector<TracedStop> rows = readTracedStops(work);
        log.write(QStringLiteral(
            "In Legstore / LogChanges - able to open Temp_Stop_Ridekind now about to read first record."));
        if (rows.empty()) {
            if (failures == MaxLooks) {
                throw RunNotSaved(cannotFindMessage(QStringLiteral("Temporary Stops Table")));
            }
        } else {
            log.write(
                QStringLiteral("In Legstore / LogChanges - No EOF or BOF in Temp_Stop_Ridekind now about to "
                               "read first record."));
            const int found = static_cast<int>(rows.size());
            // The test is "at least" because the rows may include directional stops, which
            // theStopCount leaves out. With a count of 12, a look that finds 9 rows waits again
            // and one that finds 14 is taken.
            if (state.mode != RunMode::Together || found >= state.theStopCount) {
                return rows;
            }
            log.write(
                QStringLiteral("In Legstore / LogChanges - NumStopsFound WAS < TheStopCount.  NumStopsFound: "
                               "%1 TheStopCount: %2")
                    .arg(found)
                    .arg(state.theStopCount));
            // The table has rows here but too few of them, hence a different message from the one
            // for an empty table.
            if (failures == MaxLooks) {
                throw RunNotSaved(cannotFindMessage(QStringLiteral("A Temporary Stop Record")));
            }
            log.write(QStringLiteral("In Legstore / LogChanges - In Wait Loop"));
        }
        // Reached both for an empty table and for a short one, so the two cases share the same
        // allowance of looks.
        sys::clock().sleepMs(1000);
    }
}

// The same place, as the map writes the stored one back with full precision.
bool samePlace(const QVariant& stored, double traced) {
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // The tolerance grows with the size of the coordinate but does not drop below 1e-9: a stored
    // -93.5 allows a difference of 9.35e-8, a stored 0.25 allows 1e-9. A null or a value that is
    // not a number matches nothing, not even a traced 0.
    return !stored.isNull() && ok && std::fabs(value - traced) <= 1e-9 * std::max(1.0, std::fabs(value));
}

// An address as the stop list gives it: blanks run together, and no comma after the first.
QString listedAddress(const QString& address) {
    QString text = address.simplified();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        text = text.left(comma + 1) + text.mid(comma + 1).replace(QLatin1Char(','), QLatin1Char(' '));
    }
    // Turning a comma into a blank can leave two blanks side by side, so they are run together
    // once more.
    return text.simplified();
}

// A stop number as the map's files give it: commas and "@" (which end a number in the directions) as
// blanks, blanks run together, and "-" for none.
QString listedNumber(const QString& number) {
    QString text = number;
    text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('@'), QLatin1Char(' '));
    text = text.simplified();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Every traced stop is a stop of record as the map read it: its id names a stop of the same number, type,
// address and place, and a school or garage row gets a trip type that the district has. A directional stop
// that is not on record yet is numbered after its id. Anything else is a garbled stop list, and saving it
// would put another stop, or none, in the place of the run's.
void requireStoredStops(db::Connection& routing, const std::vector<TracedStop>& rows) {
    for (const TracedStop& row : rows) {
        // Always throws, so the code after a call to it may count on the check having passed. The
        // caller gives the end of the sentence, and the stop's number, sequence and id are filled
        // in here.
        const auto refuse = [&](const QString& why) {
            throw Error(ErrGarbledWorkFile, QStringLiteral("The traced stop %1 (sequence %2, stop id %3) %4.")
                                                .arg(row.stopId.trimmed())
                                                .arg(row.runSeq)
                                                .arg(row.intStopId)
                                                .arg(why));
        };
        const std::optional<db::Row> stop = routing.firstRow(
            {"SELECT STOPID, STOPTYPE, ADDR1, XPOS, YPOS FROM STOP WHERE INT_STOPID = ?", {row.intStopId}});
        if (!stop) {
            if (!row.directional) {
                refuse(QStringLiteral("is no stop of record"));
            }
            // A new directional stop with id 57 must be called "DirStop57", in upper or lower
            // case.
            if (row.stopId.trimmed().compare(QStringLiteral("DirStop%1").arg(row.intStopId),
                                             Qt::CaseInsensitive) != 0) {
                refuse(QStringLiteral("is a new directional stop whose number is not its id"));
            }
            // With no stored row there is nothing to compare, so the remaining checks are passed
            // over for a new directional stop.
            continue;
        }
        // A directional stop's number may be made of its id.
        const bool sameNumber =
            listedNumber(stop->text(QStringLiteral("STOPID")))
                    .compare(row.stopId.trimmed(), Qt::CaseInsensitive) == 0 ||
            (row.directional && row.stopId.trimmed().compare(QStringLiteral("DirStop%1").arg(row.intStopId),
                                                             Qt::CaseInsensitive) == 0);
        // A directional stop on record may carry either its stored number or the "DirStop" form
        // made from its id. Every other stop must match the stored number, apart from case.
        if (!sameNumber) {
            refuse(
                QStringLiteral("is stop %1 of record").arg(stop->text(QStringLiteral("STOPID")).trimmed()));
        }
        // The stored type is not compared for a directional row.
        if (!row.directional &&
            upperType(stop->text(QStringLiteral("STOPTYPE"))) != upperType(row.stopType)) {
            refuse(QStringLiteral("is of the type %1 of record")
                       .arg(upperType(stop->text(QStringLiteral("STOPTYPE")))));
        }
        // Blanks and later commas are evened out on both sides, but upper and lower case still
        // count.
        if (listedAddress(stop->text(QStringLiteral("ADDR1"))) != listedAddress(row.addr1)) {
            refuse(QStringLiteral("is not at the address of record, %1")
                       .arg(stop->text(QStringLiteral("ADDR1"))));
        }
        if (!samePlace(stop->value(QStringLiteral("XPOS")), row.xPos) ||
            !samePlace(stop->value(QStringLiteral("YPOS")), row.yPos)) {
            refuse(QStringLiteral("does not lie where the stop of record lies"));
        }
        // Only these rows are checked for their trip type, because updateStops inserts them with
        // the type as traced. For a regular stop it looks for an existing row of that trip type
        // and throws when there is none.
        if (isSchoolOrGarage(row.stopType) &&
            !routing.firstRow({"SELECT 1 FROM RIDEKIND WHERE TRIM(RIDEKIND) = ? COLLATE NOCASE",
                               {row.rideKind.trimmed()}})) {
            refuse(QStringLiteral("has the trip type \"%1\", which the district does not have")
                       .arg(row.rideKind.trimmed()));
        }
    }
}

// Writes one RUNLOG row. logChanges uses code 1 for a stop added, 2 for a changed sequence and 3
// for a stop removed. The stop id is a variant so that it can be left empty for directional stops.
void addRunLog(db::Connection& routing, const QString& runId, const QVariant& intStopId,
               const QString& stopId, const QString& rideKind, int code, const QString& description,
               const QString& stamp) {
    routing.execute(
        {"INSERT INTO RUNLOG (RUNID, INT_STOPID, STOPID, RIDEKIND, LOGDATE, \"USER\", ACTIVITYCODE, "
         "DESCRIPTION) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {runId, intStopId, stopId, rideKind, stamp, kUser, code, description}});
}

// What logChanges finds out about directional stops for the later steps, since the stored rows it
// compares with are changed or gone afterwards.
struct Changes {
    // They point into the same entries vector that saveNewDirStops and updateStops receive, so the
    // entries must not be reordered or thinned out in between.
    std::vector<std::size_t> newDirStops;  // indexes of the entries
    std::vector<qint64> droppedDirStops;   // their INT_STOPIDs
};

// LogChanges: RUNLOG rows for the stops added, moved and removed.
Changes logChanges(db::Connection& routing, const std::vector<SaveEntry>& entries, const QString& runId,
                   const QString& stamp, const PipelineLog& log) {
    Changes changes;
    const QString run = runId.trimmed();
    log.write(
        QStringLiteral("In Legstore / LogChanges - OK to Continue we now know there is info.  Now, will "
                       "process through rsTemp_StopRidekind."));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TracedStop& row = entries[i].row;
        const bool directional = row.directional;
        // Directional stops are logged by number only, with no INT_STOPID.
        const QVariant logStopId = directional ? QVariant() : QVariant(row.intStopId);
        log.write(QStringLiteral("In Legstore / LogChanges - Have finished reading first group of fields for "
                                 "Stop: %1 Saying it was added to the run.")
                      .arg(row.stopId));
        if (!directional) {
            log.write(QStringLiteral("In Legstore / LogChanges - Have finished reading all the fields for "
                                     "Stop: %1 Saying it was added to the run.")
                          .arg(row.stopId));
        }
        db::Sql lookup{
            "SELECT RUNSEQ FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND TRIM(RIDEKIND) = ? COLLATE NOCASE "
            "COLLATE NOCASE AND TRIM(RUN) = ? COLLATE NOCASE",
            {row.intStopId, row.rideKind.trimmed(), run}};
        // A school or garage can be on a run more than once, for instance at both ends, so its
        // sequence is part of the match. A school that moved from 8 to 9 therefore counts as added
        // at 9, and the branch for a changed sequence does not arise for these types.
        if (isSchoolOrGarage(row.stopType)) {
            lookup.append(QStringLiteral(" AND RUNSEQ = ?"), {row.runSeq});
        }
        lookup.append(QStringLiteral(" ORDER BY ID LIMIT 1"));
        const std::optional<db::Row> saved = routing.firstRow(lookup);
        log.write(QStringLiteral(
                      "In Legstore / LogChanges - Now preparing to write log record for Stop: %1 Saying it "
                      "was added to the run.")
                      .arg(row.stopId));
        if (!saved) {
            addRunLog(
                routing, runId, logStopId, row.stopId, row.rideKind, 1,
                QStringLiteral("Stop added to run: %1 with the sequence of: %2.").arg(run).arg(row.runSeq),
                stamp);
            // Other added stops are already on record, which requireStoredStops has made sure of,
            // so only directional ones are handed on to be created.
            if (directional) {
                changes.newDirStops.push_back(i);
            }
        } else if (const int oldSeq = static_cast<int>(saved->integer(QStringLiteral("RUNSEQ")));
                   oldSeq != row.runSeq) {
            log.write(QStringLiteral(
                          "In Legstore / LogChanges - Now preparing to write log record for Stop: %1 Saying "
                          "it had it's sequence changed.")
                          .arg(row.stopId));
            // A stop that went from sequence 4 to 6 is logged here with both numbers. One that
            // kept its place gets no row at all.
            addRunLog(routing, runId, logStopId, row.stopId, row.rideKind, 2,
                      QStringLiteral(
                          "Stop's sequence in the run: %1 was changed.  The old sequence was: %2.  The new "
                          "sequence is: %3.")
                          .arg(run)
                          .arg(oldSeq)
                          .arg(row.runSeq),
                      stamp);
        }
    }

    log.write(QStringLiteral(
        "In Legstore / LogChanges - Now preparing to Log all stops that were removed from the run"));
    // With an empty run name the query below would match rows whose RUN is blank, and stops that
    // belong to no run would be logged as removed.
    if (run.isEmpty()) {
        return changes;
    }
    // The columns needed from a stored row, copied out so that the log rows are written after the
    // query has been read to its end.
    struct Removed {
        qint64 intStopId;
        int runSeq;
        QString stopType, rideKind, stopId;
    };
    std::vector<Removed> removed;
    routing.forEach(
        {"SELECT sr.INT_STOPID, sr.RUNSEQ, s.STOPTYPE, sr.RIDEKIND, s.STOPID FROM STOP_RIDEKIND sr "
         "JOIN STOP s ON s.INT_STOPID = sr.INT_STOPID WHERE TRIM(sr.RUN) = ? COLLATE NOCASE ORDER BY "
         "sr.RUNSEQ, sr.ID",
         {run}},
        [&](const db::Row& r) {
            removed.push_back({r.integer(QStringLiteral("INT_STOPID")),
                               static_cast<int>(r.integer(QStringLiteral("RUNSEQ"))),
                               r.text(QStringLiteral("STOPTYPE")), r.text(QStringLiteral("RIDEKIND")),
                               r.text(QStringLiteral("STOPID"))});
        });
    log.write(QStringLiteral(
        "In Legstore / LogChanges - rsStopRidekind opened now preparing to process all records "
        "found for deleted stops."));
    for (const Removed& r : removed) {
        // Matches on id and trip type but not on sequence, so a stop that only moved is not
        // reported as removed. The same stop under another trip type is.
        const bool stillOn = std::any_of(entries.begin(), entries.end(), [&](const SaveEntry& e) {
            return e.row.intStopId == r.intStopId &&
                   e.row.rideKind.trimmed().compare(r.rideKind.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (stillOn) {
            continue;
        }
        // The type comes from the stored STOP row here, as a removed stop has no traced row to
        // ask.
        const bool directional = upperType(r.stopType) == QStringLiteral("DIRECTIONAL");
        if (directional) {
            changes.droppedDirStops.push_back(r.intStopId);
        }
        log.write(QStringLiteral(
                      "In Legstore / LogChanges - Now preparing to write log record for Stop: %1 Saying it "
                      "had been deleted.")
                      .arg(r.stopId));
        addRunLog(
            routing, runId, directional ? QVariant() : QVariant(r.intStopId), r.stopId, r.rideKind, 3,
            QStringLiteral("Stop removed from run: %1 the old sequence was: %2.").arg(run).arg(r.runSeq),
            stamp);
    }
    log.write(QStringLiteral("In Legstore / LogChanges - Transaction Completed.  Now closing all tables."));
    log.write(
        QStringLiteral("In Legstore / LogChanges - All tables closed and recordsets set to nothing.  "
                       "Ending LogChanges Module."));
    return changes;
}

// SaveDir: the run's directions replaced by the parsed lines, in their order.
void saveDirections(db::Connection& routing, db::Connection& work, const std::vector<SaveEntry>& entries,
                    const QString& runId, const PipelineLog& log) {
    log.write(QStringLiteral("In Legstore / SaveDir - about to start the module"));
    // The old lines go first and the new ones are then inserted one by one in the order read. The
    // transaction in saveStage keeps the old set if an insert fails.
    routing.execute({"DELETE FROM RUNDIR WHERE TRIM(RUN) = ? COLLATE NOCASE", {runId.trimmed()}});
    // Blank or missing text is stored as one space. Other text keeps its own leading and trailing
    // blanks.
    auto blank = [](const QString& value) { return value.trimmed().isEmpty() ? QStringLiteral(" ") : value; };
    for (const DirectionLine& line : readDirectionLines(work)) {
        // Stays 0 for a line whose number matches no traced stop. The comparison trims both sides
        // but minds case, and where a number occurs twice the first entry in route order wins.
        qint64 intStopId = 0;  // GetInt_StopID: the first traced stop with that number
        for (const SaveEntry& e : entries) {
            if (e.row.stopId.trimmed() == line.stopId.trimmed()) {
                intStopId = e.row.intStopId;
                break;
            }
        }
        routing.execute(
            {"INSERT INTO RUNDIR (RUN, STOPID, INT_STOPID, LineType, LineText1, LineText2, LineDist, "
             "LineTime, StopTurn, ShortText, ShortDist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {runId, blank(line.stopId), intStopId, blank(line.lineType), blank(line.lineText1),
              blank(line.lineText2), line.lineDist, line.lineTime, blank(line.stopTurn),
              blank(line.shortText), blank(line.shortDist)}});
    }
    log.write(QStringLiteral("In Legstore / SaveDir - leaving the module"));
}

// SaveWarn: the run's warnings replaced by those of the checks.
void saveWarnings(db::Connection& routing, db::Connection& work, const QString& runId,
                  const PipelineLog& log) {
    log.write(QStringLiteral("In Legstore / SaveWarn - about to start the module"));
    routing.execute({"DELETE FROM RUNWARNING WHERE TRIM(RUN) = ? COLLATE NOCASE", {runId.trimmed()}});
    // Reading by rowid keeps the warnings in the order in which they were put into the work table.
    // Type and time are passed on as they are, and only a blank text is turned into a space.
    for (const db::Row& w :
         work.rows("SELECT WARNINGTYPE, WARNINGDATETIME, WARNINGTEXT FROM TEMP_RUNWARNING ORDER BY rowid")) {
        routing.execute(
            {"INSERT INTO RUNWARNING (RUN, WarningType, WarningDateTime, WarningText) VALUES (?, ?, ?, ?)",
             {runId, w.value(QStringLiteral("WARNINGTYPE")), w.value(QStringLiteral("WARNINGDATETIME")),
              w.text(QStringLiteral("WARNINGTEXT")).trimmed().isEmpty()
                  ? QStringLiteral(" ")
                  : w.text(QStringLiteral("WARNINGTEXT"))}});
    }
    log.write(QStringLiteral("In Legstore / SaveWarn - about to leave the module"));
}

// SaveDirStops: a STOP row and a DIRSTOP row for each new directional stop. Gives the new rows' ids by entry.
std::map<std::size_t, qint64> saveNewDirStops(db::Connection& routing, const std::vector<SaveEntry>& entries,
                                              const Changes& changes, const QString& runId,
                                              const QString& stamp, const PipelineLog& log) {
    log.write(QStringLiteral("In Legstore / SaveDirStops - about to start the module"));
    std::map<std::size_t, qint64> rowIds;
    for (const std::size_t i : changes.newDirStops) {
        const SaveEntry& e = entries[i];
        routing.execute(
            {"INSERT INTO STOP (STOPID, STOPTYPE, DESCRIPTION, ADDR1, ZIP, XPOS, YPOS, COMMENT, ACTIVE, "
             "STATUSCHGDT, CREATEDDT, CHANGEDDT, CREATEDBY, CHANGEDBY) "
             "VALUES (?, 'DIRECTIONAL', 'Directional Stop', ?, ' ', ?, ?, 'Directional Stop', 1, ?, ?, ?, "
             "?, ?)",
             {e.row.stopId, e.row.addr1, e.row.xPos, e.row.yPos, stamp, stamp, stamp, kUser, kUser}});
        // Must be read before the next insert, which replaces the connection's last id. The second
        // insert uses it as INT_STOPID, which ties the trip-type row to the stop just made.
        const qint64 stopKey = routing.lastInsertId();
        // Arrival, running totals and pickup side are not set here. updateStops fills them in on
        // this same row.
        routing.execute(
            {"INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, TIME_TOSTOP, DIST_TOSTOP, "
             "NUM_STUDENTS, ACTIVE, STATUSCHGDT, CREATEDDT, CHANGEDDT, CREATEDBY, CHANGEDBY) "
             "VALUES (?, 'DIRSTOP', ?, ?, ?, ?, 0, 1, ?, ?, ?, ?, ?)",
             {stopKey, runId, e.row.runSeq, e.driveMinutes, e.miles, stamp, stamp, stamp, kUser, kUser}});
        // This is the id of the STOP_RIDEKIND row, not of the stop, filed under the index of its
        // entry.
        rowIds[i] = routing.lastInsertId();
    }
    log.write(QStringLiteral("In Legstore / SaveDirStops - about to leave the module"));
    return rowIds;
}

// Ids 12 and 57 give "12, 57". An empty list gives empty text, which is why the caller tests for
// that before it builds its statements.
QString idList(const std::vector<qint64>& ids) {
    QStringList parts;
    for (const qint64 id : ids) {
        parts << QString::number(id);
    }
    return parts.join(QStringLiteral(", "));
}

// DelDirStop: the directional stops the run no longer has, with every trip-type row of theirs.
void deleteDroppedDirStops(db::Connection& routing, const Changes& changes, const PipelineLog& log) {
    log.write(QStringLiteral("In Legstore / DelDirStop - about to start the module"));
    log.write(QStringLiteral("In Legstore / DelDirStop - There are: %1 Directional Stops to Process.")
                  .arg(changes.droppedDirStops.size()));
    if (!changes.droppedDirStops.empty()) {
        // The ids are numbers read from the database, so the list is safe to write into the statement.
        const QString ids = idList(changes.droppedDirStops);
        // There is no condition on the run, so rows of these stops go whichever run they are on.
        const QString first = QStringLiteral("DELETE FROM STOP_RIDEKIND WHERE INT_STOPID IN (%1)").arg(ids);
        log.write(QStringLiteral("In Legstore / DelDirStop - - About to execute SQL.  SQL Statement:") +
                  first);
        routing.execute(db::Sql(first));
        // The test on the type keeps a stop of another type from being deleted, even if its id
        // were in the list.
        routing.execute(
            db::Sql(QStringLiteral(
                        "DELETE FROM STOP WHERE INT_STOPID IN (%1) AND UPPER(TRIM(STOPTYPE)) = 'DIRECTIONAL'")
                        .arg(ids)));
    }
    log.write(QStringLiteral("In Legstore / DelDirStop - about to leave the module"));
}

// DelSchoolGar: every school and garage row of the run, left out by the trace or not; the traced ones are
// added afresh.
void deleteSchoolGarageRows(db::Connection& routing, const QString& runId, const PipelineLog& log) {
    log.write(QStringLiteral("In Legstore / DelSchoolGar - about to start the module"));
    const db::Sql sql{
        "DELETE FROM STOP_RIDEKIND WHERE TRIM(RUN) = ? COLLATE NOCASE AND EXISTS (SELECT 1 FROM STOP WHERE "
        "STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID AND UPPER(TRIM(STOPTYPE)) IN ('SCHOOL', 'GARAGE'))",
        {runId.trimmed()}};
    // The rendered text is for the log only. The statement itself runs with its bound value.
    log.write(QStringLiteral("In Legstore / DelSchoolGar - About to execute SQL.  SQL Statement:") +
              sql.render());
    routing.execute(sql);
    log.write(QStringLiteral("In Legstore / DelSchoolGar - about to leave the module"));
}

// UpdateStops: the stops' run, sequence, times and distances.
void updateStops(db::Connection& routing, const std::vector<SaveEntry>& entries,
                 const std::map<std::size_t, qint64>& newRows, const QString& runId, const QString& stamp,
                 const PipelineLog& log, bool clearsRegenerate) {
    log.write(QStringLiteral("In Legstore / UpdateStops - about to start the module"));
    const QString run = runId.trimmed();
    // Directional rows are left alone here: those the run lost have been deleted, and those it
    // keeps are overwritten in the loop.
    routing.execute(
        {"UPDATE STOP_RIDEKIND SET RUN = NULL, RUNSEQ = 0, TIME_AT_STOP = NULL, TIME_TOSTOP = 0, "
         "DIST_TOSTOP = 0, CUM_TIME = 0, CUM_MILES = 0 WHERE TRIM(RUN) = ? COLLATE NOCASE AND EXISTS (SELECT "
         "1 FROM STOP "
         "WHERE STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID AND UPPER(TRIM(STOPTYPE)) = 'REGULAR')",
         {run}});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SaveEntry& e = entries[i];
        const QString type = upperType(e.row.stopType);
        // Text for the log lines only; the statements below bind their values.
        const QString which = QStringLiteral("%1 And Stop_Ridekind.Ridekind='%2'")
                                  .arg(e.row.intStopId)
                                  .arg(e.row.rideKind.trimmed());
        if (type == QStringLiteral("DIRECTIONAL") || type == QStringLiteral("REGULAR")) {
            log.write(QStringLiteral("In Legstore / UpdateStops - about to update stop: ") + which);
            QVariant id;
            // A row made in this save is found through the map by entry index, since the stop was
            // given its key by the insert and the traced id is not looked up for it.
            if (const auto added = newRows.find(i); added != newRows.end()) {
                id = added->second;
            } else {
                // The run is not part of this search: the statement above has just set it to NULL
                // on the run's regular rows, and a stop new to the run did not have it before. If
                // several rows fit, the one with the lowest ID is taken.
                id =
                    routing.scalar({"SELECT ID FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND TRIM(RIDEKIND) = "
                                    "? COLLATE NOCASE "
                                    "ORDER BY ID LIMIT 1",
                                    {e.row.intStopId, e.row.rideKind.trimmed()}});
            }
            if (!id.isValid() || id.isNull()) {
                // The stop list names a stop the run cannot have: saving the rest would take it off.
                throw Error(ErrGarbledWorkFile,
                            QStringLiteral("The traced stop %1 (sequence %2) has no row of trip type \"%3\".")
                                .arg(e.row.stopId.trimmed())
                                .arg(e.row.runSeq)
                                .arg(e.row.rideKind.trimmed()));
            }
            // Writes by row ID, so exactly the row found or made above changes. A directional stop
            // receives the figures carried over from the stop before it.
            routing.execute(
                {"UPDATE STOP_RIDEKIND SET RUN = ?, RUNSEQ = ?, TIME_AT_STOP = ?, TIME_TOSTOP = ?, "
                 "DIST_TOSTOP = ?, CUM_TIME = ?, CUM_MILES = ?, RUN_PICKUP_SIDE = ?, CHANGEDBY = ?, "
                 "CHANGEDDT = ? WHERE ID = ?",
                 {runId, e.row.runSeq, timeValue(e.arrival), e.driveMinutes, e.miles, e.cumTime, e.cumMiles,
                  e.pickupSide, kUser, stamp, id}});
        } else if (isSchoolOrGarage(type)) {
            // A repeat of the stop before it is passed over only when its trip type is the same too.
            if (i > 0 && entries[i - 1].row.intStopId == e.row.intStopId &&
                entries[i - 1].row.rideKind.trimmed().compare(e.row.rideKind.trimmed(),
                                                              Qt::CaseInsensitive) == 0) {
                // Only neighbouring entries are compared. A school at the start and again at the
                // end of the run has other stops in between and gets two rows.
                continue;
            }
            log.write(QStringLiteral("In Legstore / UpdateStops - about to add new stop: ") + which);
            routing.execute(
                {"INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ, TIME_AT_STOP, "
                 "TIME_TOSTOP, DIST_TOSTOP, CUM_TIME, CUM_MILES, LOAD_TIME, NUM_STUDENTS, UPDATE_TIME, "
                 "ACTIVE, STATUSCHGDT, CREATEDDT, CREATEDBY, CHANGEDBY, CHANGEDDT) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, ?, ?, ?, ?, ?)",
                 {e.row.intStopId, e.row.rideKind.trimmed(), runId, e.row.runSeq, timeValue(e.arrival),
                  e.driveMinutes, e.miles, e.cumTime, e.cumMiles, e.row.loadTime, e.row.updateTime ? 1 : 0,
                  stamp, stamp, kUser, kUser, stamp}});
        }
    }
    if (clearsRegenerate) {
        log.write(
            QStringLiteral("In Legstore / UpdateStops - about to update Run Regenerate to False for Run: ") +
            run);
        // Part of the same transaction, so the flag is cleared only if the stops are saved as
        // well.
        routing.execute({"UPDATE RUN SET REGENERATE = 0 WHERE TRIM(RUN) = ? COLLATE NOCASE", {run}});
    }
    log.write(QStringLiteral("In Legstore / UpdateStops - about to leave the module"));
}

}  // namespace

// Waits for the trace, checks it against the stops of record, then makes all changes in one
// transaction. Returns the number of rows the run has afterwards, directional stops left out, and
// sets state.pipelineRunId on the way. Failures leave it as exceptions: RunNotSaved when the trace
// does not arrive, Error when its rows do not fit the database.
int saveStage(AppContext& ctx, PipelineState& state, const PipelineLog& log) {
    db::Connection& routing = *ctx.zivavid;
    db::Connection& work = *ctx.work;
    // The wait can last ten seconds or more, and it is over before the transaction on the routing
    // database begins. It returns at least one row or throws, which the call to back() below
    // depends on.
    const std::vector<TracedStop> rows = waitForTracedStops(work, state, log);
    // The run's name is taken from the last traced row and used for all rows.
    state.pipelineRunId = rows.back().run;
    const QString runId = state.pipelineRunId;
    const std::vector<SaveEntry> entries = saveEntries(rows);
    // Taken once, so every row written by this save carries the same time.
    const QString stamp = text::isoStamp(sys::now());

    // A damaged file would take the run's rows without a word, so it is checked first; any error from here
    // on leaves the run as it was.
    if (state.checksRoutingFile) {
        routing.requireIntact();
    }
    requireStoredStops(routing, rows);
    // One transaction for the whole save: a failure or a kill leaves the run as it was.
    db::Transaction tx(routing);
    // Marks the first SYSTEM row, inside the transaction, so the mark is undone along with the
    // rest if a later step fails.
    routing.execute("UPDATE SYSTEM SET NEEDDEADHEADBUILD = 1 WHERE rowid = (SELECT MIN(rowid) FROM SYSTEM)");
    // The order from here on matters: this step reads the old rows, and the steps after it
    // replace, delete and update them.
    const Changes changes = logChanges(routing, entries, runId, stamp, log);
    saveDirections(routing, work, entries, runId, log);
    saveWarnings(routing, work, runId, log);
    const std::map<std::size_t, qint64> newRows =
        saveNewDirStops(routing, entries, changes, runId, stamp, log);
    deleteDroppedDirStops(routing, changes, log);
    deleteSchoolGarageRows(routing, runId, log);
    updateStops(routing, entries, newRows, runId, stamp, log, state.clearsRegenerate);
    // What the editor's stop list will show: the run's rows whose stops are not directional.
    const int saved = static_cast<int>(
        routing
            .scalar({"SELECT COUNT(*) FROM STOP_RIDEKIND sr JOIN STOP s ON s.INT_STOPID = sr.INT_STOPID "
                     "WHERE TRIM(sr.RUN) = ? COLLATE NOCASE AND UPPER(TRIM(COALESCE(s.STOPTYPE, ''))) <> "
                     "'DIRECTIONAL'",
                     {runId.trimmed()}})
            .toLongLong());
    // The count above is taken on the same connection before the commit, so it already sees the
    // new rows, and a failure in counting still leaves the run unsaved.
    tx.commit();
    return saved;
}

}  // namespace zv::runwork
