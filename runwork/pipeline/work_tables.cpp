/*
 * Moves the pipeline's data between the work tables and plain structs, so that the stages can pass
 * runs, directions, stops and check results through the database. Directions and traced stops are
 * written by clearing the table and inserting all rows, and are read back in a defined order. The
 * rowids returned when the traced stops are written are the key for the later updates of times and
 * error marks, and callers must keep them parallel to the rows. Warnings differ: they are cleared
 * once and then added check by check.
 */
#include "runwork/pipeline/work_tables.h"

#include "platform/system/texts.h"
#include "runwork/pipeline/pipeline_state.h"

namespace zv::runwork {

namespace {

// Writes an empty text as one blank, which readDirectionLines turns back into an empty text. The
// two must change together, or blanks would reach the trace as real text.
QVariant blankIfEmpty(const QString& value) {
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

// Absent and unreadable times both give nullopt, so callers cannot tell them apart. A text of
// 08:15:00 gives 29700 seconds.
std::optional<int> timeOf(const QVariant& value) {
    if (db::isNone(value)) {
        return std::nullopt;
    }
    const std::optional<QTime> time = text::parseTime(value.toString());
    if (!time) {
        return std::nullopt;
    }
    return runs::secondsOfDay(*time);
}

QVariant storedTime(const std::optional<int>& seconds) {
    // Tests whether there is a time, not its value, so midnight (0 seconds) is stored as a time
    // and a missing one as an empty QVariant.
    return seconds ? QVariant(text::isoTime(runs::timeOfDay(*seconds))) : QVariant();
}

}  // namespace

bool readUpdateMap(db::Connection& work) {
    const std::optional<db::Row> row = work.firstRow("SELECT UPDATEMAP FROM StartEnd ORDER BY rowid LIMIT 1");
    // Without a row this gives false, so no totals are sent to the map.
    return row && row->flag(QStringLiteral("UPDATEMAP"));
}

// nullopt means that the run has no row yet, and waitForHandOff looks again on it. A row with an
// absent or unreadable CALCTIME is still returned, with calcTime unset; the validation stage then
// skips the calculation instead of waiting.
std::optional<HandOff> readHandOff(db::Connection& work, const QString& runId) {
    const std::optional<db::Row> row =
        work.firstRow({"SELECT STARTOREND, CALCTIME, FLEETKIND, BELLTIME, PICKUP, VEHCAPACITY FROM StartEnd "
                       "WHERE TRIM(RUN) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1",
                       {runId.trimmed()}});
    if (!row) {
        return std::nullopt;
    }
    HandOff handOff;
    handOff.startOrEnd = row->text(QStringLiteral("STARTOREND"));
    handOff.calcTime = timeOf(row->value(QStringLiteral("CALCTIME")));
    handOff.fleetKind = row->text(QStringLiteral("FLEETKIND"));
    handOff.bellTime = timeOf(row->value(QStringLiteral("BELLTIME")));
    handOff.pickup = row->flag(QStringLiteral("PICKUP"));
    handOff.vehCapacity = static_cast<int>(row->integer(QStringLiteral("VEHCAPACITY")));
    return handOff;
}

void writeDirectionLines(db::Connection& work, const std::vector<DirectionLine>& lines,
                         const PipelineLog& log) {
    // The delete and the inserts share one transaction, so a reader that polls the table from
    // another connection does not see it half filled.
    db::Transaction tx(work);
    work.execute("DELETE FROM TempRunDir");
    for (const DirectionLine& line : lines) {
        log.write(QStringLiteral("In Tracecheck - Writing Directions, Stop Time :%1  Stop Distance: %2")
                      .arg(text::singleText(line.lineTime), text::singleText(line.lineDist)));
        work.execute(
            {"INSERT INTO TempRunDir (LineType, LineText1, LineText2, RunId, STOPID, LineDist, LineTime, "
             "StopTurn, ShortText, ShortDist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {blankIfEmpty(line.lineType), blankIfEmpty(line.lineText1), blankIfEmpty(line.lineText2),
              blankIfEmpty(line.runId), blankIfEmpty(line.stopId), line.lineDist, line.lineTime,
              blankIfEmpty(line.stopTurn), blankIfEmpty(line.shortText), blankIfEmpty(line.shortDist)}});
    }
    tx.commit();
}

std::vector<DirectionLine> readDirectionLines(db::Connection& work) {
    std::vector<DirectionLine> lines;
    // The rowid order is the order of the inserts, and so the order of the directions.
    work.forEach("SELECT * FROM TempRunDir ORDER BY rowid", [&](const db::Row& row) {
        // Texts keep what was stored; a blank stands for "never filled".
        auto textOf = [&](const char* column) {
            const QString value = row.text(QString::fromLatin1(column));
            // Only exactly one blank counts as never filled; longer runs of spaces are kept. The
            // line type is trimmed as well, the other texts are not.
            return value == QStringLiteral(" ") ? QString() : value;
        };
        DirectionLine line;
        line.lineType = textOf("LineType").trimmed();
        line.lineText1 = textOf("LineText1");
        line.lineText2 = textOf("LineText2");
        line.runId = textOf("RunId");
        line.stopId = textOf("STOPID");
        line.lineDist = row.real(QStringLiteral("LineDist"));
        line.lineTime = row.real(QStringLiteral("LineTime"));
        line.stopTurn = textOf("StopTurn");
        line.shortText = textOf("ShortText");
        line.shortDist = textOf("ShortDist");
        lines.push_back(std::move(line));
    });
    return lines;
}

std::vector<qint64> writeTracedStops(db::Connection& work, const std::vector<TracedStop>& rows,
                                     const PipelineLog& log) {
    std::vector<qint64> ids;
    db::Transaction tx(work);
    work.execute("DELETE FROM Temp_Stop_Ridekind");
    for (const TracedStop& row : rows) {
        if (!row.directional) {
            log.write(QStringLiteral("About to Write rsStopRidekind."));
        }
        work.execute(
            {"INSERT INTO Temp_Stop_Ridekind (RUN, STOPID, INT_STOPID, ADDR1, RUNSEQ, RIDEKIND, TIME_TOSTOP, "
             "DIST_TOSTOP, CUM_TIME, CUM_MILES, NUM_STUDENTS, LOAD_TIME, XPOS, YPOS, STOPTYPE, PICKUPSIDE, "
             "UPDATE_TIME, TIME_AT_STOP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {row.run, row.stopId, row.intStopId, row.addr1, row.runSeq, row.rideKind, row.timeToStop,
              row.distToStop, row.cumTime ? QVariant(*row.cumTime) : QVariant(),
              row.cumMiles ? QVariant(*row.cumMiles) : QVariant(), row.numStudents, row.loadTime, row.xPos,
              row.yPos, row.stopType, row.pickupSide ? QVariant(*row.pickupSide) : QVariant(),
              row.updateTime ? 1 : 0, storedTime(row.timeAtStop)}});
        // Must directly follow the insert, before another one changes the last ID. One ID per row,
        // in the order of `rows`.
        ids.push_back(work.lastInsertId());
    }
    tx.commit();
    return ids;
}

void writeStopTimes(db::Connection& work, const std::vector<qint64>& rowIds,
                    const std::vector<TracedStop>& rows) {
    db::Transaction tx(work);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows without a time are passed over and keep what the table holds. The index still
        // counts them, so rowIds must have an entry for each row up to the last one with a time.
        if (rows[i].timeAtStop) {
            work.execute({"UPDATE Temp_Stop_Ridekind SET TIME_AT_STOP = ? WHERE rowid = ?",
                          {storedTime(rows[i].timeAtStop), rowIds.at(i)}});
        }
    }
    tx.commit();
}

std::vector<TracedStop> readTracedStops(db::Connection& work) {
    std::vector<TracedStop> rows;
    // Rows with the same RUNSEQ keep the order in which they were written. The result can
    // therefore be ordered differently from the rows given to writeTracedStops, and its rowids
    // must not be paired with this list by index.
    work.forEach("SELECT * FROM Temp_Stop_Ridekind ORDER BY RUNSEQ, rowid", [&](const db::Row& r) {
        TracedStop row;
        row.run = r.text(QStringLiteral("RUN"));
        row.stopId = r.text(QStringLiteral("STOPID"));
        row.intStopId = static_cast<int>(r.integer(QStringLiteral("INT_STOPID")));
        row.addr1 = r.text(QStringLiteral("ADDR1"));
        row.runSeq = static_cast<int>(r.integer(QStringLiteral("RUNSEQ")));
        row.rideKind = r.text(QStringLiteral("RIDEKIND"));
        row.timeToStop = r.real(QStringLiteral("TIME_TOSTOP"));
        row.distToStop = r.real(QStringLiteral("DIST_TOSTOP"));
        // Null stays unset here, so a missing figure is not taken for 0.
        if (!r.isNull(QStringLiteral("CUM_TIME"))) {
            row.cumTime = r.real(QStringLiteral("CUM_TIME"));
        }
        if (!r.isNull(QStringLiteral("CUM_MILES"))) {
            row.cumMiles = r.real(QStringLiteral("CUM_MILES"));
        }
        row.numStudents = static_cast<int>(r.integer(QStringLiteral("NUM_STUDENTS")));
        row.loadTime = r.real(QStringLiteral("LOAD_TIME"));
        row.xPos = r.real(QStringLiteral("XPOS"));
        row.yPos = r.real(QStringLiteral("YPOS"));
        row.stopType = r.text(QStringLiteral("STOPTYPE"));
        if (!r.isNull(QStringLiteral("PICKUPSIDE"))) {
            row.pickupSide = r.text(QStringLiteral("PICKUPSIDE"));
        }
        row.updateTime = r.flag(QStringLiteral("UPDATE_TIME"));
        row.timeAtStop = timeOf(r.value(QStringLiteral("TIME_AT_STOP")));
        // The table has no column for this flag as written here, so it is worked out again from
        // the stop type.
        row.directional = runs::isDirectionalType(row.stopType);
        rows.push_back(std::move(row));
    });
    return rows;
}

void clearWarnings(db::Connection& work) {
    work.execute("DELETE FROM TEMP_RUNWARNING");
}

void storeCheck(db::Connection& work, const std::vector<qint64>& rowIds, const std::vector<TracedStop>& rows,
                const runs::CheckReport& report, const QDateTime& now) {
    db::Transaction tx(work);
    // Clears the marks of the previous check first, so HASERROR describes one check at a time.
    // With rowids 5, 6, 7 and stops 0 and 2 flagged, rows 5 and 7 end up marked.
    work.execute("UPDATE Temp_Stop_Ridekind SET HASERROR = 0");
    for (const std::size_t stop : report.flaggedStops()) {
        work.execute({"UPDATE Temp_Stop_Ridekind SET HASERROR = 1 WHERE rowid = ?", {rowIds.at(stop)}});
    }
    // Each warning takes its run from the row it points to, and all warnings of one check carry
    // the same time stamp.
    for (const runs::RunWarning& warning : report.warnings) {
        work.execute(
            {"INSERT INTO TEMP_RUNWARNING (RUN, WARNINGTYPE, WARNINGDATETIME, WARNINGTEXT) "
             "VALUES (?, ?, ?, ?)",
             {rows.at(warning.stop).run, warning.type, text::isoStamp(now), warning.text}});
    }
    tx.commit();
}

}  // namespace zv::runwork
