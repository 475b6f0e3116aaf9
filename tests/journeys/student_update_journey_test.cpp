// A week's student download, from the district's export to the student tables. The installer, run
// as a program, makes the demo district and its export a week later; the converter and the update
// program each start as a process and open their window on it. Then the converter's window converts
// the fixed-width export and imports it, the update program's window merges it, and the files show
// exactly the moved, new and gone students, the new students' trips and the reports laid out.
// The delimited export gives the same table. A week whose export holds blank lines only, or the
// student ids only (what a wrong delimiter or wrong settings give), loses nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

#include "foundation/startup.h"
#include "installation/layout.h"
#include "platform/db/database.h"
#include "platform/system/files.h"
#include "studentimport/converter/converter_window.h"
#include "studentimport/converter/feedmorph_program.h"
#include "studentimport/update/pupilsync_program.h"
#include "studentimport/update/update_window.h"
#include "tests/journeys/in_process_program.h"
#include "tests/support/programs.h"
#include "tests/support/queries.h"
#include "tests/support/seams.h"
#include "tests/support/widget_driving.h"

namespace zv {
namespace {

using Program = test::InProcessProgram;

// STUID -> first address line of each line of the delimited export.
QHash<QString, QString> exportedAddresses(const QString& csv) {
    QHash<QString, QString> addresses;
    QFile file(csv);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() > 4) {
            addresses.insert(QString::fromLatin1(fields[0]), QString::fromLatin1(fields[4]));
        }
    }
    return addresses;
}

QStringList pupilsyncRows(const QString& database) {
    auto db = db::Connection::open(database);
    return test::rowTexts(*db, "SELECT * FROM PUPILSYNC ORDER BY STUID");
}

// The demo district of `students`, made by the installer run as a program, which names the export
// folder it wrote; empty when it failed.
QString installedDistrict(const QTemporaryDir& tmp, int students) {
    const QString dir = tmp.filePath("district");
    const test::ProgramRun run = test::runProgram(
        "zivavid-install", {"--dir", dir, "--demo", "--students", QString::number(students)}, dir);
    const bool made = run.finished && run.exitCode == 0 && run.output.contains("district-export");
    EXPECT_TRUE(made) << run.output.toStdString();
    return made ? dir : QString();
}

struct SelectedInstallation {
    explicit SelectedInstallation(const QString& root) { qputenv("ZIVAVID_CONFIG_DIR", root.toUtf8()); }
    ~SelectedInstallation() { qunsetenv("ZIVAVID_CONFIG_DIR"); }
};

TEST(StudentUpdateJourney, TheDistrictsExportIsConvertedImportedAndMerged) {
    QTemporaryDir tmp;
    const QString dir = installedDistrict(tmp, 400);
    ASSERT_FALSE(dir.isEmpty());
    for (const char* program : {"Feedmorph", "Pupilsync"}) {
        const test::ProgramRun run = test::runProgram(program, {}, dir, {"ZIVAVID_REPORT_FIRST_WINDOW=1"});
        EXPECT_TRUE(run.finished && run.exitCode == 0 && run.output.contains("first-window"))
            << program << ": " << run.output.toStdString();
    }
    const install::Layout layout(dir);
    const QString exportFolder = dir + "/district-export/";
    const QString pupilsync = layout.database(install::DatabaseFile::StudentUpdate);
    const SelectedInstallation selected(dir);
    test::ScriptedMessages messages;
    test::ChosenFiles files;

    // The converter: both exports through their settings give the same table.
    Program converter(studentimport::feedmorphStartOptions());
    ASSERT_TRUE(converter.ready);
    studentimport::ConverterWindow convert(converter.ctx);
    files.answer(exportFolder + "students-csv.con");
    convert.openSettings();
    convert.configureAndImport();
    ASSERT_TRUE(test::eventually([&] { return !convert.working(); }));
    const QStringList fromCsv = pupilsyncRows(pupilsync);
    files.answer(exportFolder + "students-fixed.con");
    convert.openSettings();
    EXPECT_TRUE(test::ticked(&convert, "optFixed"));
    convert.configureAndImport();
    ASSERT_TRUE(test::eventually([&] { return !convert.working(); }));
    EXPECT_TRUE(messages.sawText("You are now ready to run the student update utility."));
    const QStringList fromFixed = pupilsyncRows(pupilsync);
    const QHash<QString, QString> exported = exportedAddresses(exportFolder + "students.csv");
    ASSERT_EQ(fromFixed.size(), exported.size());
    EXPECT_EQ(fromFixed, fromCsv);

    // What the export says, against the district before the update.
    auto routing = db::Connection::open(layout.database(install::DatabaseFile::Routing));
    QSet<QString> moved, added, gone;
    QHash<QString, QString> before;
    for (const QString& row : test::rowTexts(*routing, "SELECT STUID, ADDR1 FROM STUDENT")) {
        const QStringList cells = row.split('|');
        before.insert(cells[0], cells[1]);
        if (!exported.contains(cells[0])) {
            gone.insert(cells[0]);
        } else if (exported[cells[0]].compare(cells[1], Qt::CaseInsensitive) != 0) {
            moved.insert(cells[0]);
        }
    }
    for (auto it = exported.begin(); it != exported.end(); ++it) {
        if (!before.contains(it.key())) {
            added.insert(it.key());
        }
    }
    ASSERT_FALSE(moved.isEmpty());
    ASSERT_FALSE(added.isEmpty());
    ASSERT_FALSE(gone.isEmpty());

    // The update: addresses always, students not in the download inactive, the reports after it.
    Program update(studentimport::pupilsyncStartOptions());
    ASSERT_TRUE(update.ready);
    studentimport::UpdateWindow window(update.ctx);
    std::vector<report::Document> reports;
    window.showReport = [&](report::Document pages) { reports.push_back(std::move(pages)); };
    test::click(&window, "optAlways");
    test::click(&window, "optSetInactive");
    for (const char* box : {"chkStuInfoRpt", "chkNewStuRpt", "chkDelStuRpt"}) {
        test::click(&window, box);
    }
    window.cmdUpdate_Click();
    EXPECT_EQ(update.endedWith, -1);

    auto set = [&](const QString& sql) {
        const QStringList list = test::rowTexts(*routing, sql);
        return QSet<QString>(list.begin(), list.end());
    };
    EXPECT_EQ(set("SELECT STUID FROM STUDENT WHERE ACTIVE = 0"), gone);
    EXPECT_EQ(set("SELECT STUID FROM STUDENT WHERE PUPILSYNC_STATUS = 'N'"), added);
    QSet<QString> changedAddress;
    for (const QString& row :
         test::rowTexts(*routing, "SELECT STUID, ADDR1 FROM STUDENT WHERE PUPILSYNC_STATUS = ''")) {
        const QStringList cells = row.split('|');
        if (before.value(cells[0]).compare(cells[1], Qt::CaseInsensitive) != 0) {
            changedAddress.insert(cells[0]);
        }
    }
    EXPECT_EQ(changedAddress, moved);
    // The moved students' eligibility addresses wait to be located again; nobody else's does.
    EXPECT_EQ(set("SELECT s.STUID FROM STUDENT s JOIN STU_ADDR a ON a.INT_STUID = s.INT_STUID "
                  "AND a.PLACEKIND = 'ELIGIBLE' WHERE a.XPOS IS NULL AND s.PUPILSYNC_STATUS = ''"),
              moved);
    // Each new student rides its grade group's default trips from its eligibility address, no stop yet.
    EXPECT_EQ(test::count(*routing,
                          "SELECT COUNT(*) FROM STUDENT s WHERE s.PUPILSYNC_STATUS = 'N' AND "
                          "(SELECT COUNT(*) FROM STU_ADDR_RIDEKIND t WHERE t.INT_STUID = s.INT_STUID AND "
                          "t.ADDRESSID = 2 AND t.INT_STOPID IS NULL) = 0"),
              0);
    EXPECT_EQ(test::count(*routing,
                          "SELECT COUNT(*) FROM STU_ADDR_RIDEKIND t JOIN STUDENT s USING (INT_STUID) "
                          "WHERE s.PUPILSYNC_STATUS = 'N' AND t.RIDEKIND NOT IN (SELECT r.RIDEKIND FROM "
                          "GRADE g JOIN SCHOOL_AGETIER_RIDEKIND r ON r.AGETIER = g.AGETIER AND r.SCHOOL = "
                          "s.SCHOOL WHERE g.GRADE = s.GRADE UNION SELECT r.RIDEKIND FROM GRADE g JOIN "
                          "AGETIER_RIDEKIND r ON r.AGETIER = g.AGETIER WHERE g.GRADE = s.GRADE)"),
              0);

    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].title, "Updated Student List");
    EXPECT_EQ(reports[1].title, "New Student List");
    EXPECT_EQ(reports[2].title, "Missing Student List");
    QSet<QString> listed;
    for (const auto& page : reports[1].pages) {
        for (const auto& item : page.items) {
            if (const auto* t = std::get_if<report::TextItem>(&item)) {
                listed.insert(t->text);
            }
        }
    }
    for (const QString& stuid : added) {
        EXPECT_TRUE(listed.contains(stuid)) << stuid.toStdString();
    }
}

TEST(StudentUpdateJourney, ABlankOrIdOnlyExportLosesNothing) {
    QTemporaryDir tmp;
    const QString dir = installedDistrict(tmp, 400);
    ASSERT_FALSE(dir.isEmpty());
    const install::Layout layout(dir);
    const QString exportFolder = dir + "/district-export/";
    const QString pupilsync = layout.database(install::DatabaseFile::StudentUpdate);
    const SelectedInstallation selected(dir);
    test::ScriptedMessages messages;
    test::ChosenFiles files;

    // The week's export, converted and imported: PUPILSYNC holds the district's students.
    Program converter(studentimport::feedmorphStartOptions());
    ASSERT_TRUE(converter.ready);
    studentimport::ConverterWindow convert(converter.ctx);
    const auto convertWith = [&](const QString& source) {
        messages.clear();
        files.answer(exportFolder + "students-csv.con");
        convert.openSettings();
        test::type(&convert, "txtSourceFile", source);
        files.answer(exportFolder + "students-this-week.con");
        convert.saveSettingsAs();
        convert.configureAndImport();
        return test::eventually([&] { return !convert.working(); });
    };
    ASSERT_TRUE(convertWith(exportFolder + "students.csv"));
    ASSERT_TRUE(messages.sawText("You are now ready to run the student update utility."));
    const QStringList week = pupilsyncRows(pupilsync);

    // An export of blank lines is refused, and the week's download stays.
    QByteArray blank;
    for (int i = 0; i < 1000; ++i) {
        blank += i % 3 == 0 ? QByteArray("   ,  ,\r\n") : QByteArray("\r\n");
    }
    sys::writeFileAtomically(exportFolder + "blank.csv", blank);
    ASSERT_TRUE(convertWith(exportFolder + "blank.csv"));
    EXPECT_TRUE(messages.sawText("holds no students: none of its 1000 lines has a student id"))
        << (messages.shown().empty() ? std::string() : messages.shown().back().text.toStdString());
    EXPECT_FALSE(messages.sawText("You are now ready"));
    EXPECT_EQ(pupilsyncRows(pupilsync), week);

    // An export whose lines hold only the student id is converted and imported as it is.
    QByteArray ids;
    for (const QString& row : week) {
        ids += row.section('|', 0, 0).toLatin1() + "\r\n";
    }
    sys::writeFileAtomically(exportFolder + "ids.csv", ids);
    ASSERT_TRUE(convertWith(exportFolder + "ids.csv"));
    ASSERT_TRUE(messages.sawText("You are now ready to run the student update utility."));

    // The update with the window's choices refuses it, with the counts; nothing changes.
    auto routing = db::Connection::open(layout.database(install::DatabaseFile::Routing));
    // Every student's fields, addresses and trips (the active flags apart).
    const auto district = [&] {
        return test::rowTexts(
                   *routing,
                   "SELECT STUID, LASTNAME, FIRSTNAME, MIDDLENAME, SCHOOL, GRADE, ADDR1, CITY, ZIP, "
                   "PHONE, PARENT, EMERGCONTACT, EMERGPHONE, BIRTHDATE, ELIGIBILITY FROM STUDENT "
                   "ORDER BY INT_STUID") +
               test::rowTexts(*routing, "SELECT * FROM STU_ADDR ORDER BY INT_STUID, ADDRESSID") +
               test::rowTexts(*routing, "SELECT * FROM STU_ADDR_RIDEKIND ORDER BY INT_STUID, RIDEKIND");
    };
    const auto inactive = [&] {
        const QStringList list = test::rowTexts(*routing, "SELECT STUID FROM STUDENT WHERE ACTIVE = 0");
        return QSet<QString>(list.begin(), list.end());
    };
    const QStringList before = district();
    ASSERT_TRUE(inactive().isEmpty());
    Program update(studentimport::pupilsyncStartOptions());
    ASSERT_TRUE(update.ready);
    studentimport::UpdateWindow window(update.ctx);
    window.showReport = [](report::Document) {};
    test::click(&window, "optSetInactive");
    messages.clear();
    window.cmdUpdate_Click();
    ASSERT_FALSE(messages.shown().empty());
    const sys::Message refusal = messages.shown().back();
    EXPECT_EQ(refusal.title, "Student Download Refused");
    const int students = static_cast<int>(week.size());
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("most of its %1 students").arg(students)) &&
                refusal.text.contains(QStringLiteral("%1 have no name").arg(students)) &&
                refusal.text.contains(QStringLiteral("%1 no school").arg(students)))
        << refusal.text.toStdString();
    EXPECT_EQ(district(), before);
    EXPECT_TRUE(inactive().isEmpty());

    // With the boxes it names cleared, the update runs: the students the export no longer brings
    // become inactive, and every student keeps every field.
    for (const char* box : {"chkUpdNAME", "chkUpdGRADE", "chkUpdSCHOOL", "chkUpdDWNLDADDR", "chkUpdPHONE",
                            "chkUpdPARENT", "chkUpdEMERGCONTACT", "chkUpdEMERGPHONE", "chkImport"}) {
        test::click(&window, box);
    }
    messages.clear();
    window.cmdUpdate_Click();
    EXPECT_FALSE(messages.sawText("Student Download Refused"));
    EXPECT_EQ(update.endedWith, -1);
    QSet<QString> inWeek;
    for (const QString& row : week) {
        inWeek.insert(row.section('|', 0, 0));
    }
    QSet<QString> gone;
    for (const QString& stuid : test::rowTexts(*routing, "SELECT STUID FROM STUDENT")) {
        if (!inWeek.contains(stuid)) {
            gone.insert(stuid);
        }
    }
    ASSERT_FALSE(gone.isEmpty());
    EXPECT_EQ(inactive(), gone);
    EXPECT_EQ(district(), before);
}

}  // namespace
}  // namespace zv
