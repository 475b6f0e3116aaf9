#include <vector>

#include "foundation/small_routines.h"
#include "reports/preparation/run_preparation.h"

namespace zv::reports {

namespace {

// Every trip whose stop and trip type are an entry of the run. The joins are inner: a trip whose
// student, address, trip type or school is missing is not reported.
const char* const TripQuery =
    R"(SELECT trim(ifnull(STUDENT.FIRSTNAME, '')) || ' ' || ifnull(STUDENT.LASTNAME, '') AS DISPNAME,
       STUDENT.INT_STUID, STUDENT.STUID, STUDENT.SCHOOL, STUDENT.GRADE, STUDENT.SPECIAL_NEEDS, STUDENT.PHOTO,
       STUDENT.USER1, STUDENT.USER2, STUDENT.USER3, STUDENT.USER4, STUDENT.USER5, STUDENT.USERDT1,
       STUDENT.USERDT2, STUDENT.COMMENT, STUDENT.SPECNEEDSCOMMENT, STUDENT.LEAVE_UNATTENDED, STUDENT.PARENT,
       STUDENT.EMERGPHONE, STUDENT.PHONE, STUDENT.ADDR1, STUDENT.ADDR2, STUDENT.CITY, STUDENT.STATE,
       STUDENT.ZIP, SCHOOL.SCHOOLNAME, STU_ADDR_RIDEKIND.INT_STOPID AS TRIPSTOP,
       STU_ADDR_RIDEKIND.RIDEKIND AS TRIPRIDEKIND, STOP_RIDEKIND.RUN AS STOPRUN,
       STU_ADDR.ADDR1 AS TRIPADDR1, STU_ADDR.ADDR2 AS TRIPADDR2, STU_ADDR.CITY AS TRIPCITY,
       STU_ADDR.STATE AS TRIPSTATE, STU_ADDR.ZIP AS TRIPZIP, STU_ADDR.COMMENT AS TRIPCOMMENT,
       STU_ADDR_RIDEKIND.MONDAY AS D1, STU_ADDR_RIDEKIND.TUESDAY AS D2, STU_ADDR_RIDEKIND.WEDNESDAY AS D3,
       STU_ADDR_RIDEKIND.THURSDAY AS D4, STU_ADDR_RIDEKIND.FRIDAY AS D5, STU_ADDR_RIDEKIND.SATURDAY AS D6,
       STU_ADDR_RIDEKIND.SUNDAY AS D7, STU_ADDR_RIDEKIND.STARTDT, STU_ADDR_RIDEKIND.ENDDT, RIDEKIND.CATEGORY
FROM STOP_RIDEKIND
     INNER JOIN STU_ADDR_RIDEKIND ON STU_ADDR_RIDEKIND.INT_STOPID = STOP_RIDEKIND.INT_STOPID
                                 AND STU_ADDR_RIDEKIND.RIDEKIND = STOP_RIDEKIND.RIDEKIND
     INNER JOIN STUDENT ON STUDENT.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID
     INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID
                        AND STU_ADDR.ADDRESSID = STU_ADDR_RIDEKIND.ADDRESSID
     INNER JOIN RIDEKIND ON RIDEKIND.RIDEKIND = STU_ADDR_RIDEKIND.RIDEKIND
     INNER JOIN SCHOOL ON SCHOOL.SCHOOL = STUDENT.SCHOOL
WHERE STOP_RIDEKIND.RUN = ?)";

const char* const InsertStudent =
    R"(INSERT INTO TEMP_STUSTOP (INT_STUID, StuID, StudName, Addr1, Addr2, City, state,
       Zip, phone, Action, School, SchoolName, Grade, special_needs, photo, USER1, USER2, USER3, USER4, USER5,
       USERDT1, USERDT2, Comment, specneedscomment, LEAVE_UNATTENDED, Parent, emergphone, monday, tuesday,
       wednesday, thursday, friday, saturday, sunday, addrcomment, Startdt, EndDt, Frequency, Ridekind,
       Int_STOPID, Run)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,
        ?, ?, ?, ?, ?))";

struct SchoolStop {
    QString school;
    qint64 stop;
};

QVariant flagValue(const QVariant& value) {
    return value.isNull() ? 0 : (value.toLongLong() != 0 ? 1 : 0);
}

}  // namespace

QString weekdayLetters(std::span<const bool> days) {
    static const char* const Letters[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
    QString letters;
    for (size_t i = 0; i < days.size() && i < 7; ++i) {
        if (days[i])
            letters += QLatin1String(Letters[i]);
    }
    return letters;
}

QString tripFrequency(const bool (&days)[7]) {
    const QString letters = weekdayLetters(days);
    return letters.isEmpty() ? QStringLiteral(" ") : letters;
}

void Prep_Students(AppContext& ctx, const PrepStudentsArgs& args, StatusWindow* status) {
    if (status && args.mode != StatusMode::None) {
        status->setStatusText(QStringLiteral("Selecting Students Assigned to Run..."));
        if (args.mode == StatusMode::SingleRun)
            status->setStepProgress(0);
    }
    db::Connection& work = ctx.connection(Database::Work);
    if (args.clearFirst)
        work.execute("DELETE FROM TEMP_STUSTOP");
    const QString runCode = args.runCode.trimmed();

    // The run's school stops, in the order written; as many as the run has.
    std::vector<SchoolStop> schoolStops;
    work.forEach(db::Sql("SELECT School, Int_STOPID FROM TEMP_RUNSTOPS WHERE Stoptype = 'SCHOOL' AND Run = ? "
                         "ORDER BY rowid",
                         {runCode}),
                 [&](const db::Row& row) {
                     schoolStops.push_back({row.text("School"), row.integer("Int_STOPID")});
                 });

    const db::Rows trips = ctx.connection(Database::Zivavid).rows(db::Sql(TripQuery, {runCode}));
    // One transaction a run: the rows are the same as when each is saved alone, and a large report
    // does not wait on the disk for every row.
    db::Transaction transaction(work);
    qint64 count = 0;
    for (const db::Row& trip : trips) {
        ++count;
        if (status && args.mode != StatusMode::None && args.studentCount > 0 && args.studentCount >= count)
            status->setStepProgress(static_cast<double>(count) / static_cast<double>(args.studentCount) *
                                    100.0);

        const QVariant categoryValue = trip.value("CATEGORY");
        const qint64 category = categoryValue.isNull() ? -1 : categoryValue.toLongLong();
        QVariant addr1, addr2, city, state, zip, ownAction, schoolAction;
        if (category == 0 || category == 1) {
            addr1 = trip.value("TRIPADDR1");
            addr2 = NoNullString(trip.value("TRIPADDR2"));
            city = NoNullString(trip.value("TRIPCITY"));
            state = NoNullString(trip.value("TRIPSTATE"));
            zip = NoNullString(trip.value("TRIPZIP"));
        } else if (category == 2 || category == 3) {
            addr1 = trip.value("ADDR1");
            addr2 = NoNullString(trip.value("ADDR2"));
            city = NoNullString(trip.value("CITY"));
            state = NoNullString(trip.value("STATE"));
            zip = NoNullString(trip.value("ZIP"));
        }
        switch (category) {
            case 0:
                ownAction = QStringLiteral("P");
                schoolAction = QStringLiteral("U");
                break;
            case 1:
                ownAction = QStringLiteral("U");
                schoolAction = QStringLiteral("P");
                break;
            case 2:
                ownAction = QStringLiteral("XO");
                schoolAction = QStringLiteral("XO");
                break;
            case 3:
                ownAction = QStringLiteral("XU");
                break;
            default:
                break;
        }
        bool days[7];
        QVariantList dayValues;
        for (int i = 0; i < 7; ++i) {
            const QVariant day = trip.value(QStringLiteral("D%1").arg(i + 1));
            days[i] = !day.isNull() && day.toLongLong() != 0;
            dayValues << flagValue(day);
        }

        QVariantList row{trip.value("INT_STUID"),
                         trip.value("STUID"),
                         trip.value("DISPNAME"),
                         addr1,
                         addr2,
                         city,
                         state,
                         zip,
                         NoNullString(trip.value("PHONE")),
                         ownAction,
                         trip.text("SCHOOL").trimmed(),
                         trip.value("SCHOOLNAME"),
                         trip.value("GRADE"),
                         flagValue(trip.value("SPECIAL_NEEDS")),
                         trip.value("PHOTO"),
                         NoNullString(trip.value("USER1")),
                         NoNullString(trip.value("USER2")),
                         NoNullString(trip.value("USER3")),
                         NoNullString(trip.value("USER4")),
                         NoNullString(trip.value("USER5")),
                         trip.value("USERDT1"),
                         trip.value("USERDT2"),
                         trip.value("COMMENT"),
                         trip.value("SPECNEEDSCOMMENT"),
                         flagValue(trip.value("LEAVE_UNATTENDED")),
                         trip.value("PARENT"),
                         trip.value("EMERGPHONE")};
        row << dayValues;
        row << NoNullString(trip.value("TRIPCOMMENT")) << trip.value("STARTDT") << trip.value("ENDDT")
            << tripFrequency(days) << trip.value("TRIPRIDEKIND") << trip.value("TRIPSTOP") << args.runCode;
        work.execute(db::Sql(InsertStudent, row));

        // The school stop of the student's school: the last one the run has.
        const QString school = trip.text("SCHOOL");
        const SchoolStop* found = nullptr;
        for (const SchoolStop& candidate : schoolStops) {
            if (candidate.school == school)
                found = &candidate;
        }
        if (found && category >= 0 && category < 3) {
            row[9] = schoolAction;
            row[row.size() - 2] = found->stop;
            work.execute(db::Sql(InsertStudent, row));
        }
    }
    transaction.commit();
}

void Update_StopCounts(AppContext& ctx, StatusMode mode, StatusWindow* status) {
    if (status && mode != StatusMode::None) {
        status->setStatusText(
            QStringLiteral("Totaling Students to be Picked Up / Dropped Off / Transfered for each stop..."),
            TotalingColour);
        status->setStepProgress(0);
    }
    db::Connection& work = ctx.connection(Database::Work);
    db::Transaction transaction(work);
    const db::Rows groups = work.rows(
        "SELECT Int_STOPID, Run, Action, COUNT(INT_STUID) AS TOTPASS FROM TEMP_STUSTOP GROUP BY Int_STOPID, "
        "Run, "
        "Action");
    const qint64 total = static_cast<qint64>(groups.size());
    qint64 count = 0;
    for (const db::Row& group : groups) {
        ++count;
        if (status && mode != StatusMode::None)
            status->setStepProgress(static_cast<double>(count) / static_cast<double>(total) * 100.0);
        const QString action = group.text("Action");
        const char* counter = action == QLatin1String("P")                                    ? "Pickup"
                              : action == QLatin1String("U") || action == QLatin1String("XU") ? "Unload"
                              : action == QLatin1String("XO")                                 ? "TransferOn"
                                                                                              : nullptr;
        const qint64 students = group.integer("TOTPASS");
        // All students of a stop and run count on its first row, even when the run visits it twice.
        QString update = QStringLiteral("UPDATE TEMP_RUNSTOPS SET totalstus = ifnull(totalstus, 0) + ?");
        if (counter)
            update += QStringLiteral(", %1 = ifnull(%1, 0) + ?").arg(QLatin1String(counter));
        update += QStringLiteral(
            " WHERE rowid = (SELECT rowid FROM TEMP_RUNSTOPS WHERE Int_STOPID = ? AND Run = ? ORDER BY rowid "
            "LIMIT 1)");
        QVariantList params{students};
        if (counter)
            params << students;
        params << group.value("Int_STOPID") << group.text("Run").trimmed();
        work.execute(db::Sql(update, params));
    }
    transaction.commit();
}

}  // namespace zv::reports
