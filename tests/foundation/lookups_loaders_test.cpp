/*
 * Checks what the look-up loaders read, without any control: load() returns a LoadedList with
 * rows, columns and the text of each item. One table-driven test compares the rows and their
 * order, and the others look at columns, user fields, sort choices and a failing query. Each test
 * has its own LookupFiles, so dropping a table or updating rows in one does not reach the next.
 * The last test keeps the table of loader definitions in step with its enumeration.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "tests/foundation/lookups_fixture.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::lookups;

namespace {

// A loader and the rows it must return from the fixture's data. The case needs no label, because
// definition() supplies the name for a failure message.
struct LoaderCase {
    Loader which;
    // Compared as a whole, so the number of rows, their order and each cell count. A Null text is
    // expected as one blank, as for run R2.
    std::vector<QStringList> rows;
};

// clang-format off
const LoaderCase loaderCases[] = {
    // active rows only, by code
    {Loader::cmbAREAMARK,   {{"EAST", "East side"}, {"NORTH", "North side"}}},
    {Loader::cmbRUN,        {{"R1", "Morning run"}, {"R2", " "}}},
    {Loader::cmbSTOPTYPE,   {{"GARAGE", "Garage"}, {"REGULAR", "Student Stop"}}},
    {Loader::lstRidekind,   {{"AM", "Morning pick-up"}, {"PM", "Afternoon drop-off"}}},
    {Loader::cmbRIDEKIND,   {{"AM", "Morning pick-up"}, {"PM", "Afternoon drop-off"}}},
    {Loader::cmbCAMPUSKIND, {{"ELEM", "Elementary"}, {"HIGH", "High school"}}},
    {Loader::lstSpecNeeds,  {{"WC", "Wheelchair"}}},
    {Loader::cmbELIGIBILITY, {{"ELIGIBLE", "May ride"}, {"WALKZONE", "Walk zone"}}},
    {Loader::cmbGrade,      {{"01", "First", "K5"}, {"09", "Ninth", " "}}},
    {Loader::cmbAGETIER,    {{"HS", "High school"}, {"K5", "Kindergarten to 5"}}},
    // active schools by name
    {Loader::lstSchool,     {{"LINC", "Lincoln High"}, {"O'HARA", "O'Hara Elementary"}}},
    {Loader::cmbSchool,     {{"LINC", "Lincoln High"}, {"O'HARA", "O'Hara Elementary"}}},
    {Loader::lstSchool_With_Campuskind, {{"LINC", "Lincoln High", "HIGH"}, {"O'HARA", "O'Hara Elementary", "ELEM"}}},
    // every row, active or not
    {Loader::cmbLegclan,    {{"EAST", "East runs"}, {"WEST", "West runs"}}},
    {Loader::cmbPathclan,   {{"P1", " "}}},
    {Loader::cmbRoute,      {{"RT1", "North loop"}, {"RT2", " "}}},
    {Loader::cmbEmpType,    {{"AIDE", "Aide"}, {"DRIVER", "Driver"}}},
    {Loader::cmbVehicle,    {{"099", " "}, {"101", "Blue bus"}}},
    // by last and first name; the number trimmed, an empty part as one blank
    {Loader::cmbEmployee,   {{"31", "ADAMS, AL"}, {"30", "ADAMS, ANN"}, {"7", "DOE,  "}, {"12", "SMITH, JOHN"}}},
    {Loader::cmbAid,        {{"31", "ADAMS, AL"}, {"30", "ADAMS, ANN"}, {"7", "DOE,  "}, {"12", "SMITH, JOHN"}}},
    // active vehicle types, the numbers whole, none read as 0
    {Loader::cmbFleetkind,  {{"LB", "Large bus", "72", "60", "48", "4", "3", "0"},
                             {"VAN", "Van", "0", "8", "6", "0", "0", "0"}}},
    // active garages only, with the internal stop id
    {Loader::cmbGarage,     {{"G1", "East garage", "4"}, {"G2", "West garage", "3"}}},
    // the address types other than the two every student has
    {Loader::cmbPlacekind,  {{"SITTER", "Sitter"}}},
    {Loader::cmbSortBy2,    {{"BellTime", "Bell Time"}, {"Run", "Run ID"}, {"StartTime", "Start Time"}}},
    {Loader::cmbOrder3,     {{"Ascending", "Sort in Ascending Order (A-Z, 1-9)"},
                             {"Descending", "Sort in Descending Order (Z-A, 9-1)"}}},
};
// clang-format on

}  // namespace

TEST(LookupLoaders, ReadTheirRowsInTheirOrder) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    for (const LoaderCase& c : loaderCases) {
        const LoadedList list = load(files.ctx, c.which);
        EXPECT_EQ(list.rows, c.rows) << definition(c.which).name;
        // A row with more or fewer cells than there are columns would put values under the wrong
        // heading. The loaders for vehicle types and garages show why this matters: they have
        // eight and three columns.
        for (const QStringList& row : list.rows) {
            EXPECT_EQ(row.size(), static_cast<int>(list.columns.size())) << definition(c.which).name;
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

// Apart from headings and widths, this covers the text of one item, which joins cells in a way
// that depends on the loader. It also covers the definition fields that say how and where a list
// is filled.
TEST(LookupLoaders, ColumnsAndTheValueColumn) {
    test::LookupFiles files;
    const LoadedList areas = load(files.ctx, Loader::cmbAREAMARK);
    EXPECT_EQ(areas.columns, (std::vector<Column>{{"Location Code", 1500}, {"Description", 3000}}));
    EXPECT_EQ(areas.valueColumn, 0);
    EXPECT_EQ(areas.itemText(1), "NORTH");

    const LoadedList drivers = load(files.ctx, Loader::cmbEmployee);
    EXPECT_EQ(drivers.columns, (std::vector<Column>{{"Employee Number", 1500}, {"Employee Name", 3000}}));
    // Item 3 is the fourth employee by name. Here the colon is followed directly by the name,
    // while the vehicle item below has a blank after its colon, so the separator belongs to the
    // single loader.
    EXPECT_EQ(drivers.itemText(3), "12:SMITH, JOHN");
    EXPECT_EQ(load(files.ctx, Loader::cmbVehicle).itemText(1), "101: Blue bus");

    const LoadedList garages = load(files.ctx, Loader::cmbGarage);
    // This is the column that the combo hides. It carries the internal stop id for the program,
    // not for the user.
    EXPECT_EQ(garages.columns.back(), (Column{"Int. Stop ID", 1}));
    EXPECT_EQ(load(files.ctx, Loader::cmbFleetkind).columns.size(), 8u);
    EXPECT_EQ(load(files.ctx, Loader::lstRidekind).columns.front(), (Column{"Ridekind", 2500}));

    // With every trip type inactive both loaders find no rows. They then differ: the list loader
    // gives no columns either, while the combo loader keeps its two.
    files.ctx.zivavid->execute("UPDATE RIDEKIND SET ACTIVE = 0");
    EXPECT_TRUE(load(files.ctx, Loader::lstRidekind).columns.empty());  // no heading over no rows
    EXPECT_EQ(load(files.ctx, Loader::cmbRIDEKIND).columns.size(), 2u);

    // Append means that loading twice doubles the rows, so a caller who wants a fresh list has to
    // clear the control first. Replace needs no such step.
    EXPECT_EQ(definition(Loader::cmbPlacekind).refill, Refill::Append);
    EXPECT_EQ(definition(Loader::cmbAGETIER).refill, Refill::Append);
    EXPECT_EQ(definition(Loader::cmbRUN).refill, Refill::Replace);
    // The control's name can differ from the loader's, so it has to be taken from the definition.
    EXPECT_STREQ(definition(Loader::lstSpecNeeds).control, "lstCAREFLAG");
}

TEST(LookupLoaders, UserFieldValuesAreDistinctAndOnlyOfUserFields) {
    test::LookupFiles files;
    // The field name is accepted in lower case. The result has one column, with each stored value
    // once.
    EXPECT_EQ(userFieldValues(files.ctx, "user1").rows, (std::vector<QStringList>{{"Band"}, {"choir"}}));
    EXPECT_EQ(userFieldValues(files.ctx, "USERDT1").rows, std::vector<QStringList>{});
    EXPECT_TRUE(userFieldValues(files.ctx, "LASTNAME").rows.empty());
    // SQL cannot take a column name as a bound value, so the name has to be checked as a whole.
    // Text that merely begins with a user field gives no rows.
    EXPECT_TRUE(userFieldValues(files.ctx, "USER1 FROM STUDENT; --").rows.empty());
}

// The captions of the user fields come from the district's data, while the sort field beside each
// caption is fixed. The caption is what the user sees, the second cell what the sort uses.
TEST(LookupLoaders, SortChoicesCarryTheDistrictCaptions) {
    test::LookupFiles files;
    const LoadedList students = sortChoices(files.ctx, "STUDENT");
    ASSERT_EQ(students.rows.size(), 19u);
    EXPECT_EQ(students.rows[1], (QStringList{"Last Name", "STUDENT.LASTNAME"}));
    // The trailing blank is kept as stored; the caption is not trimmed on its way into the list.
    EXPECT_EQ(students.rows[12], (QStringList{"Bus Pass ", "STUDENT.USER1"}));
    // A user field without a caption keeps its place with an empty text. Leaving it out would
    // shift the rows after it and change the count of 19.
    EXPECT_EQ(students.rows[13], (QStringList{"", "STUDENT.USER2"}));
    EXPECT_EQ(students.rows[17], (QStringList{"Enrolled", "STUDENT.USERDT1"}));
    EXPECT_EQ(students.columns, (std::vector<Column>{{"Description", 3000}, {"Sort Field", 15}}));
    const LoadedList trips = sortChoices(files.ctx, "RIDEKIND");
    ASSERT_EQ(trips.rows.size(), 5u);
    EXPECT_EQ(trips.rows[2], (QStringList{"Time", "QRY_STOPRUNROUTE.TIME_AT_STOP"}));
}

TEST(LookupLoaders, AFailingQueryFollowsTheErrorConvention) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    files.ctx.zivavid->execute("DROP TABLE RUN");
    // When the program is not really ended, the caller gets a list without rows, not an exception.
    EXPECT_TRUE(load(files.ctx, Loader::cmbRUN).rows.empty());
    EXPECT_EQ(files.shutDownCode, 1);
    EXPECT_EQ(files.ctx.errorHandler->CurrentOperation, "Load_cmbRUN of Module: mdlLOAD_lstcmb.");
}

TEST(LookupLoaders, TheTableHoldsEveryOneInTheOrderOfTheEnumeration) {
    const auto& all = loaderDefinitions();
    // cmbEmpType is taken as the last enumerator. Adding a loader after it means changing this
    // line as well as the table.
    ASSERT_EQ(all.size(), static_cast<size_t>(Loader::cmbEmpType) + 1);
    QSet<QString> names;
    for (size_t i = 0; i < all.size(); ++i) {
        // definition() is asked by enumerator throughout these tests, so a row out of place could
        // describe another loader.
        EXPECT_EQ(static_cast<size_t>(all[i].id), i) << all[i].name;
        names.insert(QString::fromLatin1(all[i].name));
    }
    EXPECT_EQ(names.size(), static_cast<int>(all.size()));
}
