/*
 * Fills the work table TEMP_STUSTOP with the student trips of a run and then adds the counts of
 * those rows to the stop rows in TEMP_RUNSTOPS. Both statements run on the work connection and
 * read or write whole sets of rows inside SQLite, the routing tables being reached through the
 * schema name that routingSchema gives. The run's stop rows must stand in TEMP_RUNSTOPS before its
 * students are selected, because the school stop is looked up there. The counting comes last and
 * once, after the students of every run, since it takes in the whole of TEMP_STUSTOP. The weekday
 * letters are built both in SQL and in C++, and the two forms must agree.
 */
#include "foundation/small_routines.h"
#include "reports/preparation/run_preparation.h"
#include "reports/preparation/work_sql.h"

namespace zv::reports {

namespace {

// Every trip whose stop and trip type are an entry of the run, in the order of the run's entries. The
// joins are inner: a trip whose student, address, trip type or school is missing is not reported.
// SCHOOLSTOP is the last school stop row of the run for the student's school (SCHOOLSTOPS, below).
// ?1 is the trimmed run.
QString tripsSql(const QString& routing) {
    // The text is a subquery for insertStudentsSql and cannot run alone: SCHOOLSTOPS exists only
    // in that statement's WITH clause. The seven flags fill %1 to %7 and the schema name every %8.
    // ORDER1 to ORDER3 are selected only so that the outer statement can still sort by them after
    // it has doubled the rows.
    return QStringLiteral(
               R"(SELECT trim(ifnull(STUDENT.FIRSTNAME, '')) || ' ' || ifnull(STUDENT.LASTNAME, '') AS DISPNAME,
       STUDENT.INT_STUID, STUDENT.STUID, STUDENT.SCHOOL, STUDENT.GRADE, STUDENT.SPECIAL_NEEDS, STUDENT.PHOTO,
       STUDENT.USER1, STUDENT.USER2, STUDENT.USER3, STUDENT.USER4, STUDENT.USER5, STUDENT.USERDT1,
       STUDENT.USERDT2, STUDENT.COMMENT, STUDENT.SPECNEEDSCOMMENT, STUDENT.LEAVE_UNATTENDED, STUDENT.PARENT,
       STUDENT.EMERGPHONE, STUDENT.PHONE, STUDENT.ADDR1, STUDENT.ADDR2, STUDENT.CITY, STUDENT.STATE,
       STUDENT.ZIP, SCHOOL.SCHOOLNAME, STU_ADDR_RIDEKIND.INT_STOPID AS TRIPSTOP,
       STU_ADDR_RIDEKIND.RIDEKIND AS TRIPRIDEKIND, STU_ADDR.ADDR1 AS TRIPADDR1, STU_ADDR.ADDR2 AS TRIPADDR2,
       STU_ADDR.CITY AS TRIPCITY, STU_ADDR.STATE AS TRIPSTATE, STU_ADDR.ZIP AS TRIPZIP,
       STU_ADDR.COMMENT AS TRIPCOMMENT, %1 AS D1, %2 AS D2, %3 AS D3, %4 AS D4, %5 AS D5, %6 AS D6, %7 AS D7,
       STU_ADDR_RIDEKIND.STARTDT, STU_ADDR_RIDEKIND.ENDDT, RIDEKIND.CATEGORY,
       SCHOOLSTOPS.SCHOOLSTOP,
       STOP_RIDEKIND.RUNSEQ AS ORDER1, STOP_RIDEKIND.ID AS ORDER2, STU_ADDR_RIDEKIND.rowid AS ORDER3
FROM %8.STOP_RIDEKIND
     INNER JOIN %8.STU_ADDR_RIDEKIND ON STU_ADDR_RIDEKIND.INT_STOPID = STOP_RIDEKIND.INT_STOPID
                                    AND STU_ADDR_RIDEKIND.RIDEKIND = STOP_RIDEKIND.RIDEKIND
     INNER JOIN %8.STUDENT ON STUDENT.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID
     INNER JOIN %8.STU_ADDR ON STU_ADDR.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID
                           AND STU_ADDR.ADDRESSID = STU_ADDR_RIDEKIND.ADDRESSID
     INNER JOIN %8.RIDEKIND ON RIDEKIND.RIDEKIND = STU_ADDR_RIDEKIND.RIDEKIND
     INNER JOIN %8.SCHOOL ON SCHOOL.SCHOOL = STUDENT.SCHOOL
     LEFT JOIN SCHOOLSTOPS ON SCHOOLSTOPS.SCHOOLCODE = ifnull(STUDENT.SCHOOL, '') COLLATE BINARY
WHERE STOP_RIDEKIND.RUN = ?1)")
        .arg(sqlFlag("STU_ADDR_RIDEKIND.MONDAY"), sqlFlag("STU_ADDR_RIDEKIND.TUESDAY"),
             sqlFlag("STU_ADDR_RIDEKIND.WEDNESDAY"), sqlFlag("STU_ADDR_RIDEKIND.THURSDAY"),
             sqlFlag("STU_ADDR_RIDEKIND.FRIDAY"), sqlFlag("STU_ADDR_RIDEKIND.SATURDAY"),
             sqlFlag("STU_ADDR_RIDEKIND.SUNDAY"), routing);
}

// A row for each trip at its own stop and, for pick-ups, unloads and transfers on, one at the
// school stop of the student's school, right after it. ?2 is the run as the caller named it.
QString insertStudentsSql(const QString& routing) {
    // The address of the trip for pick-ups and unloads, the student's own for transfers.
    auto address = [](const QString& trip, const QString& own, bool plain) {
        // With plain set, a Null stays Null, as for the first address line; otherwise Null or
        // white space becomes one blank. A category outside 0 to 3 matches neither branch and
        // gives Null, because the CASE has no ELSE.
        return QStringLiteral("CASE WHEN CATEGORY IN (0, 1) THEN %1 WHEN CATEGORY IN (2, 3) THEN %2 END")
            .arg(plain ? trip : sqlNoNullString(trip), plain ? own : sqlNoNullString(own));
    };
    // Builds one SQL expression that joins seven CASE terms with ||. A trip on D1, D3 and D5 gives
    // 'M' || '' || 'W' || '' || 'F' || '' || '', which is 'MWF'. A trip without days gives '',
    // which the nullif and ifnull around it below turn into one blank.
    QString frequency;
    // Thursday and Sunday take two letters to stay apart from Tuesday and Saturday. The list must
    // match the one in weekdayLetters, or the same days would read differently in the table and in
    // C++.
    const char* const letters[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
    for (int i = 0; i < 7; ++i)
        frequency += QStringLiteral("%1CASE WHEN D%2 THEN '%3' ELSE '' END")
                         .arg(i == 0 ? QString() : QStringLiteral(" || "))
                         .arg(i + 1)
                         .arg(QLatin1String(letters[i]));
    // The values are matched to the column list of the INSERT by position alone, so a value added,
    // removed or moved here needs the same change there. The action depends on the category and
    // the part: category 0 gives 'P' at the trip's own stop and 'U' at the school, category 1
    // gives 'U' and then 'P', and category 2 gives 'XO' at both. Category 3 gives 'XU' at its own
    // stop only, as the join on PARTS admits no second row for it.
    const QStringList values{
        QStringLiteral("INT_STUID"),
        QStringLiteral("STUID"),
        QStringLiteral("DISPNAME"),
        address("TRIPADDR1", "ADDR1", true),
        address("TRIPADDR2", "ADDR2", false),
        address("TRIPCITY", "CITY", false),
        address("TRIPSTATE", "STATE", false),
        address("TRIPZIP", "ZIP", false),
        sqlNoNullString("PHONE"),
        QStringLiteral(
            "CASE WHEN PART = 0 THEN (CASE CATEGORY WHEN 0 THEN 'P' WHEN 1 THEN 'U' WHEN 2 THEN 'XO' "
            "WHEN 3 THEN 'XU' END) ELSE (CASE CATEGORY WHEN 0 THEN 'U' WHEN 1 THEN 'P' WHEN 2 THEN "
            "'XO' END) END"),
        sqlTrimmed("SCHOOL"),
        QStringLiteral("SCHOOLNAME"),
        QStringLiteral("GRADE"),
        sqlFlag("SPECIAL_NEEDS"),
        QStringLiteral("PHOTO"),
        sqlNoNullString("USER1"),
        sqlNoNullString("USER2"),
        sqlNoNullString("USER3"),
        sqlNoNullString("USER4"),
        sqlNoNullString("USER5"),
        QStringLiteral("USERDT1"),
        QStringLiteral("USERDT2"),
        QStringLiteral("COMMENT"),
        QStringLiteral("SPECNEEDSCOMMENT"),
        sqlFlag("LEAVE_UNATTENDED"),
        QStringLiteral("PARENT"),
        QStringLiteral("EMERGPHONE"),
        QStringLiteral("D1"),
        QStringLiteral("D2"),
        QStringLiteral("D3"),
        QStringLiteral("D4"),
        QStringLiteral("D5"),
        QStringLiteral("D6"),
        QStringLiteral("D7"),
        sqlNoNullString("TRIPCOMMENT"),
        QStringLiteral("STARTDT"),
        QStringLiteral("ENDDT"),
        QStringLiteral("ifnull(nullif(%1, ''), ' ')").arg(frequency),
        QStringLiteral("TRIPRIDEKIND"),
        QStringLiteral("CASE WHEN PART = 0 THEN TRIPSTOP ELSE SCHOOLSTOP END"),
        QStringLiteral("?2")};
    // The run's last school stop row of each school, the school matched exactly.
    return QStringLiteral(
               R"(WITH SCHOOLSTOPS AS MATERIALIZED (
    SELECT School COLLATE BINARY AS SCHOOLCODE, Int_STOPID AS SCHOOLSTOP FROM main.TEMP_RUNSTOPS AS LAST
    WHERE Stoptype = 'SCHOOL' AND Run = ?1
      AND rowid = (SELECT max(rowid) FROM main.TEMP_RUNSTOPS WHERE Stoptype = 'SCHOOL' AND Run = ?1
                   AND School = LAST.School COLLATE BINARY))
INSERT INTO TEMP_STUSTOP (INT_STUID, StuID, StudName, Addr1, Addr2, City, state,
       Zip, phone, Action, School, SchoolName, Grade, special_needs, photo, USER1, USER2, USER3, USER4, USER5,
       USERDT1, USERDT2, Comment, specneedscomment, LEAVE_UNATTENDED, Parent, emergphone, monday, tuesday,
       wednesday, thursday, friday, saturday, sunday, addrcomment, Startdt, EndDt, Frequency, Ridekind,
       Int_STOPID, Run)
SELECT %1
FROM (%2) AS TRIP
     INNER JOIN (SELECT 0 AS PART UNION ALL SELECT 1 AS PART) AS PARTS
             ON PART = 0 OR (SCHOOLSTOP IS NOT NULL AND CATEGORY IN (0, 1, 2))
ORDER BY ORDER1, ORDER2, ORDER3, PART)")
        .arg(values.join(QStringLiteral(", ")), tripsSql(routing));
}

}  // namespace

// Element 0 is Monday. A shorter span is read as far as it goes, and elements past the seventh are
// ignored. With the first, third and fifth set the result is "MWF"; with none set it is empty.
QString weekdayLetters(std::span<const bool> days) {
    static const char* const Letters[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
    QString letters;
    for (size_t i = 0; i < days.size() && i < 7; ++i) {
        if (days[i])
            letters += QLatin1String(Letters[i]);
    }
    return letters;
}

// Gives one blank instead of an empty text when no day is set, the same result as the Frequency
// column written by insertStudentsSql.
QString tripFrequency(const bool (&days)[7]) {
    const QString letters = weekdayLetters(days);
    return letters.isEmpty() ? QStringLiteral(" ") : letters;
}

void Prep_Students(AppContext& ctx, const PrepStudentsArgs& args, StatusWindow* status) {
    // Within a loop only the text changes; the step bar goes back to zero for a single run alone.
    // A null status or the mode None shows nothing.
    if (status && args.mode != StatusMode::None) {
        status->setStatusText(QStringLiteral("Selecting Students Assigned to Run..."));
        if (args.mode == StatusMode::SingleRun)
            status->setStepProgress(0);
    }
    // This must come before the transaction below, since it may have to attach the routing file.
    // When prepareSelection calls with its own transaction open, it has already asked for the
    // schema, so the file is found here and nothing is attached.
    const QString routing = routingSchema(ctx);
    db::Connection& work = ctx.connection(Database::Work);
    // Without clearFirst the new rows join those of the runs prepared before. prepareSelection
    // sets it for its first run only, so that the table ends up with the students of all its runs.
    if (args.clearFirst)
        work.execute("DELETE FROM TEMP_STUSTOP");
    db::Transaction transaction(work);
    // The trimmed code finds the run's entries and stops, while the code as given is stored in the
    // Run column. Given " 101", the query looks for "101" and writes " 101"; Update_StopCounts
    // trims the column again before it compares.
    const int written =
        work.execute(db::Sql(insertStudentsSql(routing), {args.runCode.trimmed(), args.runCode}));
    transaction.commit();
    if (status && args.mode != StatusMode::None && args.studentCount > 0 && written > 0)
        status->setStepProgress(100.0);
}

// Adds to the counts already in the stop rows instead of setting them, so a second call on the
// same rows would count each student twice. The stop rows have to be freshly prepared before it
// runs.
void Update_StopCounts(AppContext& ctx, StatusMode mode, StatusWindow* status) {
    if (status && mode != StatusMode::None) {
        status->setStatusText(
            QStringLiteral("Totaling Students to be Picked Up / Dropped Off / Transfered for each stop..."),
            TotalingColour);
        status->setStepProgress(0);
    }
    // The students of a stop and run, counted per action, all count on the stop's first row of the
    // run, even when the run visits it twice.
    const QString update = QStringLiteral(
                               R"(UPDATE TEMP_RUNSTOPS
SET totalstus = ifnull(totalstus, 0) + COUNTS.TOTAL,
    Pickup = CASE WHEN COUNTS.PICKUPS IS NULL THEN Pickup ELSE ifnull(Pickup, 0) + COUNTS.PICKUPS END,
    Unload = CASE WHEN COUNTS.UNLOADS IS NULL THEN Unload ELSE ifnull(Unload, 0) + COUNTS.UNLOADS END,
    TransferOn = CASE WHEN COUNTS.TRANSFERS IS NULL THEN TransferOn
                      ELSE ifnull(TransferOn, 0) + COUNTS.TRANSFERS END
FROM (SELECT TARGET, SUM(STUDENTS) AS TOTAL,
             SUM(CASE WHEN ACTION = 'P' COLLATE BINARY THEN STUDENTS END) AS PICKUPS,
             SUM(CASE WHEN ACTION IN ('U', 'XU') COLLATE BINARY THEN STUDENTS END) AS UNLOADS,
             SUM(CASE WHEN ACTION = 'XO' COLLATE BINARY THEN STUDENTS END) AS TRANSFERS
      FROM (SELECT (SELECT rowid FROM TEMP_RUNSTOPS AS R
                    WHERE R.Int_STOPID = GROUPS.STOP AND R.Run = GROUPS.RUN ORDER BY rowid LIMIT 1) AS TARGET,
                   ACTION, STUDENTS
            FROM (SELECT Int_STOPID AS STOP, %1 AS RUN, ifnull(Action, '') AS ACTION, COUNT(INT_STUID) AS STUDENTS
                  FROM TEMP_STUSTOP GROUP BY Int_STOPID, Run, Action) AS GROUPS)
      WHERE TARGET IS NOT NULL
      GROUP BY TARGET) AS COUNTS
WHERE TEMP_RUNSTOPS.rowid = COUNTS.TARGET)")
                               .arg(sqlTrimmed("Run"));
    // Three rows with action P and one with U at a stop add 4 to totalstus, 3 to Pickup and 1 to
    // Unload. TransferOn keeps its value, even Null, because a SUM without a matching row is Null.
    // XU counts as an unload, and a row with another or no action enters the total only. A group
    // whose stop is not among the stop rows of its run gets no TARGET and is left out.
    db::Connection& work = ctx.connection(Database::Work);
    db::Transaction transaction(work);
    work.execute(update);
    transaction.commit();
    if (status && mode != StatusMode::None)
        status->setStepProgress(100.0);
}

}  // namespace zv::reports
