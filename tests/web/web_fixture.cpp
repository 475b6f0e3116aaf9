/*
 * Gives each web test its own demo installation, a geocoder prepared on that installation's
 * streets, and a student row to look up. SetUp has to run first, because the folder helpers and
 * routing() all dereference m_demo, which is null until then. The two helpers report problems as
 * non-fatal test failures and still return an object, so a test body carries on after one.
 */
#include "tests/web/web_fixture.h"

#include "tests/support/queries.h"

namespace zv::test {

void WebDemo::SetUp() {
    m_demo = TempInstallation::demo(300);
    m_demo->select();
}

web::clsNetseek WebDemo::preparedNetseek() const {
    web::clsNetseek n;
    n.ShapefileDirectory = mapFolder();
    n.ShapefileName = "streets";
    // The sub-folder is appended as it stands, so programFolder() has to end in a separator.
    n.ESRIGeoPath = programFolder() + "geocoding/";
    n.FromLeft = "LFROMADD";
    n.ToLeft = "LTOADD";
    n.FromRight = "RFROMADD";
    n.ToRight = "RTOADD";
    n.LeftZone = "ZIPL";
    n.RightZone = "ZIPR";
    n.StreetName = "FULLNAME";
    n.UseZip = "N";
    n.MinScore = "60";
    n.Spelling = "80";
    n.Offset = "0";
    n.Squeeze = "0";
    n.ShowStopDescAddrBoth = "0";
    // Preparation comes last because it works from the fields set above. EXPECT is used because
    // the ASSERT macros return void and do not compile in a function that returns a value.
    EXPECT_EQ(n.PrepareGeocoder(), "NA");
    return n;
}

RidingStudent WebDemo::ridingStudent() const {
    // The distance tests form a box, not a circle: a stop 0.0014 off in both XPOS and YPOS still
    // counts. A stop's SCHOOL must be blank or the student's own. Ordering by INT_STUID makes the
    // same data give the same student each time.
    auto db = routing();
    // Regular stops of both trip types, each placed on a run, near the home.
    const auto rows = db->rows(db::Sql(
        "SELECT sa.ADDR1, s.GRADE, s.SCHOOL, sc.SCHOOLNAME, sa.XPOS, sa.YPOS, am.DESCRIPTION, pm.DESCRIPTION "
        "FROM STUDENT s JOIN STU_ADDR sa ON sa.INT_STUID = s.INT_STUID JOIN SCHOOL sc ON sc.SCHOOL = "
        "s.SCHOOL "
        "JOIN STU_ADDR_RIDEKIND ra ON ra.INT_STUID = s.INT_STUID AND ra.ADDRESSID = sa.ADDRESSID AND "
        "ra.RIDEKIND = 'AM' "
        "JOIN STOP am ON am.INT_STOPID = ra.INT_STOPID "
        "JOIN STU_ADDR_RIDEKIND rp ON rp.INT_STUID = s.INT_STUID AND rp.ADDRESSID = sa.ADDRESSID AND "
        "rp.RIDEKIND = 'PM' "
        "JOIN STOP pm ON pm.INT_STOPID = rp.INT_STOPID "
        "WHERE am.STOPTYPE = 'REGULAR' AND pm.STOPTYPE = 'REGULAR' "
        "AND coalesce(trim(am.SCHOOL), '') IN ('', s.SCHOOL) AND coalesce(trim(pm.SCHOOL), '') IN ('', "
        "s.SCHOOL) "
        "AND am.DESCRIPTION NOT LIKE '% ID#%' "
        "AND abs(am.XPOS - sa.XPOS) < 0.0015 AND abs(am.YPOS - sa.YPOS) < 0.0015 "
        "AND abs(pm.XPOS - sa.XPOS) < 0.0015 AND abs(pm.YPOS - sa.YPOS) < 0.0015 "
        "AND EXISTS (SELECT 1 FROM STOP_RIDEKIND k WHERE k.INT_STOPID = am.INT_STOPID AND k.RIDEKIND = 'AM' "
        "AND k.RUN IN (SELECT RUN FROM RUN)) "
        "AND EXISTS (SELECT 1 FROM STOP_RIDEKIND k WHERE k.INT_STOPID = pm.INT_STOPID AND k.RIDEKIND = 'PM' "
        "AND k.RUN IN (SELECT RUN FROM RUN)) "
        "ORDER BY s.INT_STUID LIMIT 1"));
    EXPECT_FALSE(rows.empty()) << "the demo district has no student riding from stops near home";
    RidingStudent student;
    // Without this return, front() on an empty result would be undefined; the caller gets blank
    // texts and zero coordinates instead.
    if (rows.empty())
        return student;
    const db::Row& r = rows.front();
    student.address = r.text(QStringLiteral("ADDR1")).toStdString();
    student.grade = r.text(QStringLiteral("GRADE")).toStdString();
    student.school = r.text(QStringLiteral("SCHOOL")).toStdString();
    student.schoolName = r.text(QStringLiteral("SCHOOLNAME")).toStdString();
    student.x = r.at(4).toDouble();
    student.y = r.at(5).toDouble();
    // Both stop columns are called DESCRIPTION, so only their positions tell them apart: 6 is the
    // AM stop, 7 the PM stop.
    student.pickUpStop = r.at(6).toString().toStdString();
    student.dropOffStop = r.at(7).toString().toStdString();
    return student;
}

}  // namespace zv::test
