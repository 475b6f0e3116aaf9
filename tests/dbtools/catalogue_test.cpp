// The catalogue members of the database class: what a file holds, by name and in lists.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dbtools/database/catalogue.h"
#include "dbtools/database/db_file.h"
#include "tests/dbtools/dbtools_fixture.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::dbtools;
namespace fixture = zv::dbtools::test;

namespace {

// Builds a small database with tables, indexes, a view and one foreign key, opens it through
// DbFile and lets the tests compare counts and name lists with that script. The columns cover many
// declared types, and MSysObjects stands for a table of the file's own. Messages are caught in the
// messages member, where tests look for the title and text of a report. The members depend on
// their order: path is derived from dir, and file is destroyed before the messages and the folder.
class CatalogueTest : public ::testing::Test {
public:
    void SetUp() override {
        fixture::makeDatabase(path, QStringLiteral(R"(
CREATE TABLE RUN (RUN TEXT PRIMARY KEY COLLATE NOCASE, DESCRIPTION TEXT, PICKUP BOOLEAN, DEPART DATETIME);
CREATE INDEX RUN_DESCRIPTION ON RUN (DESCRIPTION);
CREATE TABLE STOP_RIDEKIND (Id INTEGER PRIMARY KEY, Code TEXT, RUN TEXT REFERENCES RUN (RUN), MILES REAL,
                            SEATS SMALLINT, NOTE MEMO, SHAPE BLOB);
CREATE INDEX SR_RUN ON STOP_RIDEKIND (RUN);
CREATE INDEX SR_CODE ON STOP_RIDEKIND (Code, RUN);
CREATE TABLE MSysObjects (Id INTEGER PRIMARY KEY, Name TEXT);
CREATE INDEX MSYS_NAME ON MSysObjects (Name);
CREATE VIEW QRY_RUNS AS SELECT RUN, DESCRIPTION FROM RUN;
)"));
        ASSERT_TRUE(file.OpenDB(path, false, true));
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zivavid.mdb"));
    zv::test::ScriptedMessages messages;
    DbFile file;
};

}  // namespace

TEST_F(CatalogueTest, CountsTablesViewsIndexesAndRelations) {
    // RUN, STOP_RIDEKIND and MSysObjects. The view is not among them; it counts as a query.
    EXPECT_EQ(file.GetTableCount(), 3);  // the file's own tables too
    EXPECT_EQ(file.GetQueryCount(), 1);
    EXPECT_EQ(file.GetRelationCount(), 1);
    // PrimaryKey and RUN_DESCRIPTION, PrimaryKey, SR_RUN and SR_CODE; not those of MSysObjects.
    EXPECT_EQ(file.GetDatabaseIndexCount(), 5);
    // The name is given in lower case, so tables are found without regard to case. The three are
    // the primary key, SR_RUN and SR_CODE.
    EXPECT_EQ(file.GetTableIndexCount(QStringLiteral("stop_ridekind")), 3);
    // Three tables, one query and one relation make five; indexes are not counted as objects.
    EXPECT_EQ(file.GetObjectCount(), 5);
    EXPECT_EQ(file.GetFormCount() + file.GetReportCount() + file.GetMacroCount() + file.GetModuleCount(), 0);
    EXPECT_EQ(file.GetQueryType(QStringLiteral("qry_runs")), "Select");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CatalogueTest, NameListsFillArraysAndAppendToTexts) {
    QString text;
    EXPECT_EQ(file.TableFieldsToString(QStringLiteral("RUN"), text, QStringLiteral(", ")), 4);
    EXPECT_EQ(text, "RUN, DESCRIPTION, PICKUP, DEPART");
    EXPECT_EQ(file.TableFieldsToString(QStringLiteral("RUN"), text, QStringLiteral(", ")), 4);
    // A second call adds to the text and puts no separator before its first name, hence DEPARTRUN.
    // A caller that wants a fresh list must clear the text first, as is done further down.
    EXPECT_EQ(text, "RUN, DESCRIPTION, PICKUP, DEPARTRUN, DESCRIPTION, PICKUP, DEPART");

    QStringList names{"old"};
    // Arrays are replaced where texts are added to: "old" is gone afterwards. The third argument
    // puts the type code after each name, so NOTE, declared MEMO, becomes "NOTE (12)".
    EXPECT_EQ(file.TableFieldsToArray(QStringLiteral("STOP_RIDEKIND"), names, true), 7);
    EXPECT_EQ(names, QStringList({"Id (4)", "Code (10)", "RUN (10)", "MILES (7)", "SEATS (3)", "NOTE (12)",
                                  "SHAPE (11)"}));
    EXPECT_EQ(file.TableIndexesToArray(QStringLiteral("STOP_RIDEKIND"), names), 3);
    // SR_CODE comes before SR_RUN although it was created after it, so the list doesn't follow the
    // order of creation.
    EXPECT_EQ(names, QStringList({"PrimaryKey", "SR_CODE", "SR_RUN"}));
    EXPECT_EQ(file.IndexFieldsToArray(QStringLiteral("STOP_RIDEKIND"), QStringLiteral("SR_CODE"), names), 2);
    EXPECT_EQ(names, QStringList({"Code", "RUN"}));
    // The script gives the key of RUN no name; it is reached as PrimaryKey, in RUN as in
    // STOP_RIDEKIND.
    EXPECT_EQ(file.IndexFieldsToArray(QStringLiteral("RUN"), QStringLiteral("PrimaryKey"), names), 1);
    EXPECT_EQ(names, QStringList({"RUN"}));
    EXPECT_EQ(file.QueryFieldsToArray(QStringLiteral("QRY_RUNS"), names), 2);
    EXPECT_EQ(file.QueryParametersToArray(QStringLiteral("QRY_RUNS"), names), 0);
    EXPECT_EQ(names, QStringList({"RUN", "DESCRIPTION"}));  // left as it was
    EXPECT_EQ(file.ObjectsToArray(Relation, names), 1);
    EXPECT_EQ(file.RelationFieldsToArray(names.front(), names), 1);
    EXPECT_EQ(names, QStringList({"RUN"}));
    text.clear();
    EXPECT_EQ(file.ObjectsToString(Table, text, QStringLiteral(";")), 3);
    EXPECT_EQ(text, "RUN;STOP_RIDEKIND;MSysObjects");
    EXPECT_EQ(file.ObjectsToArray(Form, names), 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CatalogueTest, NamesTheFileDoesNotHoldAreReportedUnderTheMembersName) {
    // Both start with a content of their own, so that the checks below can tell an output left
    // alone from one that was emptied on failure.
    QStringList names{"kept"};
    QString text = QStringLiteral("kept");
    EXPECT_EQ(file.TableFieldsToArray(QStringLiteral("NOPE"), names), 0);
    EXPECT_EQ(messages.shown().back().title, "TableFieldsToArray");
    EXPECT_EQ(
        file.IndexFieldsToString(QStringLiteral("RUN"), QStringLiteral("NOPE"), text, QStringLiteral(",")),
        0);
    EXPECT_EQ(messages.shown().back().title, "IndexFieldsToString");
    EXPECT_EQ(file.GetQueryType(QStringLiteral("RUN")), "");  // a table is no query
    EXPECT_EQ(file.ObjectsToArray(9, names), 0);
    EXPECT_EQ(messages.shown().back().title, "ObjectsToArray");
    EXPECT_EQ(names, QStringList{"kept"});
    EXPECT_EQ(text, "kept");

    // Cleared so that the next five lines can show silence: a name that isn't there is a plain
    // false for ObjectExists, while an object type it doesn't know is reported.
    messages.clear();
    EXPECT_TRUE(file.ObjectExists(Table, QStringLiteral("run")));
    EXPECT_TRUE(file.ObjectExists(Query, QStringLiteral("QRY_RUNS")));
    EXPECT_FALSE(file.ObjectExists(Table, QStringLiteral("QRY_RUNS")));
    EXPECT_FALSE(file.ObjectExists(Form, QStringLiteral("RUN")));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(file.ObjectExists(9, QStringLiteral("RUN")));
    EXPECT_EQ(messages.shown().back().text, "Error: -2147221503. Invalid object type.");
    EXPECT_EQ(messages.shown().back().title, "ObjectExists");

    // With the file closed, questions still get an answer, false or 0, and the count is reported
    // under the name of the member called.
    file.CloseDB();
    EXPECT_FALSE(file.ObjectExists(Table, QStringLiteral("RUN")));
    EXPECT_EQ(file.GetTableCount(), 0);
    EXPECT_EQ(messages.shown().back().title, "GetTableCount");
}

TEST(CatalogueRules, ObjectNamesAndTypeCodes) {
    // 64 characters is the longest name allowed, and one more is refused. A space is refused at
    // the start but accepted inside a name and at its end.
    const QString longest(64, QLatin1Char('a'));
    const std::pair<QString, bool> names[] = {
        {longest, true},    {longest + "a", false}, {"", false},     {"=A", false},          {" A", false},
        {"My Table", true}, {"Trailing ", true},    {"a.b", false},  {"a!b", false},         {"a`b", false},
        {"a[b", false},     {"a]b", false},         {"a\tb", false}, {"Runs & Stops", true},
    };
    for (const auto& [name, valid] : names) {
        EXPECT_EQ(DbFile::IsValidObjectName(name), valid) << qPrintable(name);
    }
    // Declared types on the left, codes on the right. VARCHAR(20) gives the code of TEXT, so the
    // length in brackets plays no part, and a column declared without a type counts as text too.
    const std::pair<const char*, int> types[] = {
        {"BOOLEAN", 1},      {"SMALLINT", 3}, {"INTEGER", 4}, {"INT", 4},      {"SINGLE", 6},
        {"REAL", 7},         {"DOUBLE", 7},   {"DATE", 8},    {"DATETIME", 8}, {"TEXT", 10},
        {"VARCHAR(20)", 10}, {"", 10},        {"MEMO", 12},   {"BLOB", 11}};
    for (const auto& [declared, code] : types) {
        EXPECT_EQ(fieldTypeCode(QString::fromLatin1(declared)), code) << declared;
    }
    EXPECT_EQ(queryTypeName(128), "Union");
    // 144 is 128 + 16, yet it isn't called a Union: the code is matched as a whole and not by its
    // bits, and one that isn't known still gets a name.
    EXPECT_EQ(queryTypeName(144), "Undefined");
}
