// The student report processor: what each alias prepares and returns, and the ordering the search
// window's sort choices give the transportation report.

#include <gtest/gtest.h>

#include "reports/students/student_report_processor.h"
#include "reports/students/student_work_tables.h"
#include "tests/reports/student_district.h"

namespace zv::test {
namespace {

using reports::StudentReportProcessor;
using reports::StudentReportSorts;

struct Processor : StudentDistrict {
    StudentReportProcessor make(const QString& alias) {
        StudentReportProcessor p(ctx);
        p.RptAlias = alias;
        p.selection = [this] { return selection; };
        p.sorts = [this] { return sorts; };
        return p;
    }
    QString students() {
        return work()
            .scalar("SELECT group_concat(INT_STUID) FROM (SELECT INT_STUID FROM TempSelStus ORDER BY rowid)")
            .toString();
    }
    // The students in the order the returned query gives them.
    QString order(const QString& sql) {
        QStringList ids;
        for (const db::Row& r : work().rows(db::Sql(sql)))
            ids << r.text("INT_STUID");
        return ids.join(',');
    }
    db::Sql selection = selectionOf({alpha, bea, cid});
    StudentReportSorts sorts{{"Last Name", "First Name", ""}, {"Descending", "Ascending", ""}, {}};
};

class Recorder final : public reports::StatusWindow {
public:
    void setStatusText(const QString& t, const QColor&) override { text = t; }
    void setOverallProgress(double p) override { overall = p; }
    void setStepProgress(double p) override { step = p; }
    void setBarsVisible(bool, bool) override {}
    QString text;
    double overall = -1, step = -1;
};

TEST(StudentReportProcessor, EachAliasReturnsItsQueryAndOnlyTheTransportationReportsPrepare) {
    Processor p;
    const QString ids = QStringLiteral("%1,%2,%3").arg(p.alpha).arg(p.bea).arg(p.cid);
    struct Case {
        const char* alias;
        bool prepares;
        QString query;  // the whole text, or its start for the bus ordering
    };
    const Case cases[] = {
        {"Student1Line", false, p.selection.render()},
        {"Student2Line", false, p.selection.render()},
        {"StudentTrans1", false, p.selection.render()},
        {"StuTrans", true,
         "SELECT TempSelStus.* FROM TempSelStus ORDER By TempSelStus.LASTNAME DESC, "
         "TempSelStus.FIRSTNAME"},
        {"StuTransbySchoolGrade", true,
         "SELECT TempSelStus.* FROM TempSelStus Order by TempSelstus.School, TempSelStus.Grade, "
         "TempSelStus.LastName"},
        {"StuTransbyBus", true, "SELECT TempSelStus.* FROM TempSelStus Order by "},
        {"stutrans", false, ""},  // the alias is compared with its case
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        reports::Prep_TempSelStus(p.ctx, p.selectionOf({p.bea}));  // what an earlier report left
        const QString sql = p.make(c.alias).Process_Reports();
        if (QByteArray(c.alias) == "StuTransbyBus") {
            EXPECT_TRUE(sql.startsWith(c.query)) << sql.toStdString();
        } else {
            EXPECT_EQ(sql, c.query);
        }
        EXPECT_EQ(p.students(), c.prepares ? ids : QString::number(p.bea));
        if (c.prepares) {
            EXPECT_NO_THROW(p.work().rows(db::Sql(sql))) << "runs on the work database";
        }
    }
}

TEST(StudentReportProcessor, TheBusReportOrdersByEachStudentsLowestPickupVehicle) {
    Processor p;
    const qint64 other = p.addPupil("AARDVARK", "Al", "E002");
    p.routing().execute(
        "UPDATE ROUTE SET VEHICLE = '0001' WHERE INT_ROUTEID = (SELECT max(INT_ROUTEID) FROM ROUTE)");
    p.addRun("ZR3", true, "E002");
    p.routing().execute(
        "UPDATE RUN SET INT_ROUTEID = (SELECT max(INT_ROUTEID) FROM ROUTE) WHERE RUN = 'ZR3'");
    const qint64 stop = p.addStop("ZS3");
    p.addEntry("ZR3", stop, "AM", 1);
    p.addTrip(other, "AM", stop, "M");
    p.selection = p.selectionOf({p.alpha, p.bea, p.cid, other});
    const QString sql = p.make("StuTransbyBus").Process_Reports();
    // AARDVARK rides 0001; ALPHA and CID the run's vehicle, then by name; BEA has no bus and comes last.
    EXPECT_EQ(p.order(sql), QStringLiteral("%1,%2,%3,%4").arg(other).arg(p.alpha).arg(p.cid).arg(p.bea));
}

TEST(StudentReportProcessor, TheSortChoicesGiveTheOrderByOverTheWorkTable) {
    Processor p;
    p.routing().execute("UPDATE DISTRICT SET USERCAPT1 = 'Bus Pass'");
    struct Case {
        StudentReportSorts sorts;
        const char* clause;
    };
    const Case cases[] = {
        {{{"", "First Name", "Grade"}, {"", "", ""}, {}}, ""},  // no first level: no ordering
        {{{"Last Name", "", "Grade"}, {"Ascending", "", "Descending"}, {}}, " ORDER By TempSelStus.LASTNAME"},
        {{{"School", "Grade", "Last Name"}, {"Descending", "Ascending", "Descending"}, {}},
         " ORDER By TempSelStus.SCHOOL DESC, TempSelStus.GRADE, TempSelStus.LASTNAME DESC"},
        // A field of the trips, which the work table lacks, is left out.
        {{{"Stop", "Last Name", ""}, {"Ascending", "Ascending", ""}, {"STOP.STOPID", "", ""}},
         " ORDER By TempSelStus.LASTNAME"},
        // The district's caption of a user field names it.
        {{{"Bus Pass", "", ""}, {"descending", "", ""}, {}}, " ORDER By TempSelStus.USER1"},
    };
    for (const Case& c : cases) {
        p.sorts = c.sorts;
        EXPECT_EQ(p.make("StuTrans").GetOrderSQL_TempSelStus(), c.clause);
    }
    // The student search orders by the same choices over its own tables.
    EXPECT_EQ(reports::studentSortClause(p.ctx, cases[2].sorts),
              " ORDER By STUDENT.SCHOOL DESC, STUDENT.GRADE, STUDENT.LASTNAME DESC");
}

TEST(StudentReportProcessor, ThePreparationShowsItsProgress) {
    Processor p;
    Recorder status;
    p.make("StuTrans").Process_Reports(&status);
    EXPECT_EQ(status.text,
              "Retrieving Student Information for Report...Processing Student #:  3 of  3 selected.");
    EXPECT_EQ(status.overall, 100);
    EXPECT_EQ(status.step, 100);
}

}  // namespace
}  // namespace zv::test
