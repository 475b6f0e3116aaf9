/*
 * Checks the look-up getters against the small set of rows in LookupFiles. A table of cases pairs
 * one getter call with its expected answer, and one test runs them all on a shared context. The
 * later tests each take a fresh LookupFiles, because they delete rows, drop tables or switch error
 * handling off. Together they pin down three ways of meeting a failed query: trapped and reported,
 * passed on to the caller, or answered as if nothing was found. The last test guards the table of
 * getter definitions, which must follow its enumeration.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "platform/system/error.h"
#include "tests/foundation/lookups_fixture.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::lookups;

namespace {

// One getter call and the answer it must give. The getters differ in their parameters and result
// types, so each call is wrapped in a lambda that takes only the context and returns a QVariant.
struct GetterCase {
    // Printed when the comparison fails; the loop gives no other hint of which case it was.
    const char* what;
    std::function<QVariant(AppContext&)> call;
    // The type stored here picks the comparison: 7.5 is compared as a double, 2 as an integer,
    // false as a boolean and a literal as text. Write 0.0, not 0, for a getter that returns a
    // double.
    QVariant expected;
};

// clang-format off
const GetterCase getterCases[] = {
    {"run found",                  [](AppContext& c) { return GetRun(c, "R1"); }, "Morning run"},
    {"run code trimmed, any case", [](AppContext& c) { return GetRun(c, "  r1 "); }, "Morning run"},
    {"inactive run still found",   [](AppContext& c) { return GetRun(c, "R0"); }, "Old run"},
    {"run with Null description",  [](AppContext& c) { return GetRun(c, "R2"); }, " "},
    {"run not found",              [](AppContext& c) { return GetRun(c, "R9"); }, "NOT FOUND"},
    {"blank run id",               [](AppContext& c) { return GetRun(c, "  "); }, "NOT FOUND"},
    {"school with a quote",        [](AppContext& c) { return GetSchool(c, "o'hara "); }, "O'Hara Elementary"},
    {"quote that would end SQL",   [](AppContext& c) { return GetSchool(c, "X' OR '1'='1"); }, "NOT FOUND"},
    {"trip type",                  [](AppContext& c) { return GetRidekind(c, "AM"); }, "Morning pick-up"},
    {"run family, inactive",       [](AppContext& c) { return GetLegclan(c, "EAST"); }, "East runs"},
    {"route family, empty desc",   [](AppContext& c) { return GetPathclan(c, "P1"); }, " "},
    {"address type",               [](AppContext& c) { return GetPlacekind(c, "SITTER"); }, "Sitter"},
    {"location, inactive",         [](AppContext& c) { return GetAreamark(c, "OLD"); }, "Old area"},
    {"special need",               [](AppContext& c) { return GetCareflag(c, "OX"); }, "Oxygen"},
    {"eligibility",                [](AppContext& c) { return GetEligibility(c, "WALKZONE"); }, "Walk zone"},
    {"school type",                [](AppContext& c) { return GetCampuskind(c, "ELEM"); }, "Elementary"},
    {"grade",                      [](AppContext& c) { return GetGrade(c, "01"); }, "First"},
    {"grade group",                [](AppContext& c) { return GetAgetier(c, "K5"); }, "Kindergarten to 5"},
    {"employee type",              [](AppContext& c) { return GetEmpType(c, "aide"); }, "Aide"},
    {"vehicle type",               [](AppContext& c) { return GetFleetkind(c, " LB"); }, "Large bus"},
    {"vehicle",                    [](AppContext& c) { return GetVehicle(c, "101"); }, "Blue bus"},
    {"vehicle, Null description",  [](AppContext& c) { return GetVehicle(c, "099"); }, " "},
    {"vehicle not found",          [](AppContext& c) { return GetVehicle(c, "99"); }, "NOT FOUND"},
    {"vehicle's type",             [](AppContext& c) { return GetVehicle_Fleetkind(c, "101"); }, "LB"},
    {"vehicle's type is Null",     [](AppContext& c) { return GetVehicle_Fleetkind(c, "099"); }, " "},
    {"vehicle's type, no vehicle", [](AppContext& c) { return GetVehicle_Fleetkind(c, "7"); }, "NOT FOUND"},
    {"route name",                 [](AppContext& c) { return GetRoute(c, "rt1"); }, "North loop"},
    {"route not found",            [](AppContext& c) { return GetRoute(c, "RT9"); }, "NOT FOUND"},
    {"employee",                   [](AppContext& c) { return GetEmployee(c, " 12 "); }, "SMITH, JOHN"},
    {"employee, Null first name",  [](AppContext& c) { return GetEmployee(c, "7"); }, "DOE,  "},
    {"employee not found",         [](AppContext& c) { return GetEmployee(c, "8"); }, "NOT FOUND"},
    {"employee number not a number", [](AppContext& c) { return GetEmployee(c, "SMITH"); }, "NOT FOUND"},
    {"grade's group",              [](AppContext& c) { return GetAgetier_fromGrade(c, "01"); }, "K5"},
    {"grade without a group",      [](AppContext& c) { return GetAgetier_fromGrade(c, "09"); }, " "},
    {"grade not found",            [](AppContext& c) { return GetAgetier_fromGrade(c, "13"); }, "NOT FOUND"},
    {"school's grade group",       [](AppContext& c) { return GetSchool_Agetier(c, "LINC", " hs"); }, "HS"},
    {"school's grade group, none", [](AppContext& c) { return GetSchool_Agetier(c, "LINC", "K5"); }, "NOT FOUND"},
    {"school's trip type",         [](AppContext& c) { return GetSchool_Agetier_Ridekind(c, "LINC", "HS", "AM"); }, "AM"},
    {"school's trip type, none",   [](AppContext& c) { return GetSchool_Agetier_Ridekind(c, "LINC", "HS", "PM"); }, "NOT FOUND"},
    {"group's trip type",          [](AppContext& c) { return GetAgetier_Ridekind(c, "K5", "PM"); }, "PM"},
    {"group's trip type, none",    [](AppContext& c) { return GetAgetier_Ridekind(c, "HS", "PM"); }, "NOT FOUND"},
    {"need capacity",              [](AppContext& c) { return GetFleetkind_Careflag(c, "LB", "WC"); }, "2"},
    {"need capacity Null",         [](AppContext& c) { return GetFleetkind_Careflag(c, "LB", "OX"); }, "0"},
    {"need not carried",           [](AppContext& c) { return GetFleetkind_Careflag(c, "VAN", "WC"); }, "NOT FOUND"},

    {"capacity High",              [](AppContext& c) { return GetFleetkind_Capacity(c, "LB", "High"); }, "72"},
    {"capacity Medium",            [](AppContext& c) { return GetFleetkind_Capacity(c, "LB", "Medium"); }, "60"},
    {"capacity any other level",   [](AppContext& c) { return GetFleetkind_Capacity(c, "LB", ""); }, "48"},
    {"capacity level any case",    [](AppContext& c) { return GetFleetkind_Capacity(c, "LB", "high "); }, "72"},
    {"capacity Null",              [](AppContext& c) { return GetFleetkind_Capacity(c, "VAN", "High"); }, "0"},
    {"capacity, no such type",     [](AppContext& c) { return GetFleetkind_Capacity(c, "BUS", "High"); }, "0"},
    {"route number",               [](AppContext& c) { return GetRouteIntNum(c, "RT2"); }, 2},
    {"route number, no route",     [](AppContext& c) { return GetRouteIntNum(c, "RT9"); }, 0},
    {"stop number",                [](AppContext& c) { return GetStopIntId(c, " s2"); }, 2},
    {"stop number, no stop",       [](AppContext& c) { return GetStopIntId(c, "S9"); }, 0},
    {"student number",             [](AppContext& c) { return GetStuIntId(c, "1002"); }, 2},
    {"student number, none",       [](AppContext& c) { return GetStuIntId(c, "9999"); }, 0},
    {"main address",               [](AppContext& c) { return GetEligAddrid(c, 1); }, 2},
    {"main address, none",         [](AppContext& c) { return GetEligAddrid(c, 2); }, 0},
    {"address x",                  [](AppContext& c) { return GetStuAddrXPOS(c, 1, 2); }, 7.5},
    {"address y Null",             [](AppContext& c) { return GetStuAddrYPOS(c, 1, 2); }, 0.0},
    {"address x, no address",      [](AppContext& c) { return GetStuAddrXPOS(c, 1, 3); }, 0.0},
    {"group's search distance",    [](AppContext& c) { return GetDIST(c, "K5"); }, 1200.0},
    {"search distance Null",       [](AppContext& c) { return GetDIST(c, "HS"); }, 0.0},
    {"district load time",         [](AppContext& c) { return GetLoadTime(c); }, 1.5},
    {"trip locked",                [](AppContext& c) { return GetUpdateStop(c, 1, 2, "AM"); }, false},
    {"no trip row may update",     [](AppContext& c) { return GetUpdateStop(c, 1, 2, "PM"); }, true},
    {"dead head to rebuild",       [](AppContext& c) { return GetDeadHeadNeedRebuild(c); }, true},

    {"visible stop id",            [](AppContext& c) { return GetStopId(c, 1); }, "S1"},
    {"visible stop id, none",      [](AppContext& c) { return GetStopId(c, 99); }, ""},
    {"stop id with name",          [](AppContext& c) { return GetStopId_WithName(c, 1); }, "S1,Main and 1st"},
    {"stop id with Null name",     [](AppContext& c) { return GetStopId_WithName(c, 2); }, "S2, "},
    {"stop id with name, none",    [](AppContext& c) { return GetStopId_WithName(c, 99); }, ""},
    {"group's closed streets",     [](AppContext& c) { return GetGGClosedStreet(c, "K5"); }, "closed.shp"},
    {"group's closed streets Null", [](AppContext& c) { return GetGGClosedStreet(c, "HS"); }, ""},
    {"district name",              [](AppContext& c) { return GetDistrictName(c); }, "Lakeside Unified"},
    {"district closed streets Null", [](AppContext& c) { return GetDistrictClosedStreet(c); }, " "},
    {"map request switch trimmed", [](AppContext& c) { return GetDistrictSENDQORAP(c); }, "n"},
    {"user caption as stored",     [](AppContext& c) { return GETUSERCAPT(c, "USER1"); }, "Bus Pass "},
    {"user caption blank",         [](AppContext& c) { return GETUSERCAPT(c, "USER2"); }, ""},
    {"user date caption",          [](AppContext& c) { return GETUSERCAPT(c, "userdt1"); }, "Enrolled"},
    {"not a user field",           [](AppContext& c) { return GETUSERCAPT(c, "LASTNAME"); }, ""},
};
// clang-format on

}  // namespace

// A row that exists but holds Null must not be mistaken for a missing row: run R2 reads as one
// blank, run R9 as NOT FOUND. Number getters give 0 in both situations, so their callers cannot
// tell the two apart. For an employee without a first name the blank follows the comma and its
// space, which is why DOE is followed by a comma and two blanks.
TEST(LookupGetters, AnswerFromTheirRowOrTheirAnswerForNone) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    // All cases share one context, so a case must only read. A getter that changed a row would
    // alter the answers of the cases after it.
    for (const GetterCase& c : getterCases) {
        const QVariant got = c.call(files.ctx);
        // Both sides are converted to the expected type before they are compared, so this checks
        // the value and not the exact type that a getter returns.
        if (c.expected.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << c.what;
        } else if (c.expected.typeId() == QMetaType::Bool) {
            EXPECT_EQ(got.toBool(), c.expected.toBool()) << c.what;
        } else if (c.expected.typeId() == QMetaType::Int) {
            // Compared as 64-bit numbers, so a getter may return a wider integer than the int
            // written in the table.
            EXPECT_EQ(got.toLongLong(), c.expected.toLongLong()) << c.what;
        } else {
            // In Qt a null string equals an empty one, so an expected empty text accepts both. A
            // single blank is a different answer and fails against it.
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.what;
        }
    }
    // Finding nothing is an ordinary answer, not an error. Even an employee number that is not a
    // number must pass without a message.
    EXPECT_TRUE(messages.shown().empty());
}

// Routes are looked up here by their internal number, not by the visible code: 1 is RT1 and 2 is
// RT2. An empty field of an existing route reads as one blank, while a missing route leaves the
// other texts truly empty.
TEST(LookupGetters, RouteInfoGivesFiveTexts) {
    test::LookupFiles files;
    const RouteInfo north = GetRouteInfo(files.ctx, 1);
    EXPECT_TRUE(north.found());
    EXPECT_EQ(north.routeId, "RT1");
    EXPECT_EQ(north.routeName, "North loop");
    EXPECT_EQ(north.empNum, "12");
    EXPECT_EQ(north.vehicle, "101");
    EXPECT_EQ(north.aidEmpNum, " ");  // no aide

    const RouteInfo bare = GetRouteInfo(files.ctx, 2);
    EXPECT_EQ(bare.routeId, "RT2");
    EXPECT_EQ(bare.routeName, " ");

    // The second value is an invalid QVariant, which must lead to the same answer as an unknown
    // number and not to an error.
    for (const QVariant& missing : {QVariant(99), QVariant()}) {  // no such route; a run on no route
        const RouteInfo none = GetRouteInfo(files.ctx, missing);
        EXPECT_FALSE(none.found());
        // The marker stands only in routeId. Callers should ask found() rather than test another
        // text, since those are just empty.
        EXPECT_EQ(none.routeId, "NOT FOUND");
        EXPECT_EQ(none.routeName, "");
        EXPECT_EQ(none.aidEmpNum, "");
    }
}

// The first half reads the existing row, the second half repeats the getters after the rows are
// gone. The stored spelling weight is 70 and the default 80, so the two halves show which source
// was used.
TEST(LookupGetters, DistrictGettersCopeWithNoRow) {
    test::LookupFiles files;
    EXPECT_EQ(GetDistrictGEOCODE_PARAMS(files.ctx).byParcel, true);
    EXPECT_EQ(GetDistrictGEOCODE_PARAMS(files.ctx).spellWeight, 70);
    EXPECT_EQ(GetDistrictGEOCODE_PARAMS(files.ctx).minMatchScore, 60);      // Null keeps the default
    EXPECT_EQ(GetDistrictGEOCODE_PARAMS(files.ctx).minCandidateScore, 30);  // no such column

    // The tables are emptied, not dropped. The queries still succeed and return no row, which is a
    // different path from a failing query.
    files.ctx.zivavid->execute("DELETE FROM DISTRICT");
    files.ctx.zivavid->execute("DELETE FROM SYSTEM");
    EXPECT_EQ(GetDistrictName(files.ctx), "");
    // With a row whose value is Null this getter answers one blank; without a row it answers an
    // empty text.
    EXPECT_EQ(GetDistrictClosedStreet(files.ctx), "");
    EXPECT_EQ(GetDistrictSENDQORAP(files.ctx), "");
    EXPECT_EQ(GETUSERCAPT(files.ctx, "USER1"), "");
    // The same getter gives 1.5 while the row exists, so the 0 here comes from the missing row.
    EXPECT_DOUBLE_EQ(GetLoadTime(files.ctx), 0);
    EXPECT_FALSE(GetDeadHeadNeedRebuild(files.ctx));
    const GeocodeParams defaults = GetDistrictGEOCODE_PARAMS(files.ctx);
    // The stored row said true, so false can only be the default.
    EXPECT_FALSE(defaults.byParcel);
    EXPECT_EQ(defaults.spellWeight, 80);
}

// Dropping the table makes the query itself fail. The getter's trap then records the operation,
// shows one message and asks for the program to end; the fixture notes the exit code instead of
// ending the test.
TEST(LookupGetters, AFailingQueryFollowsTheErrorConvention) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    files.ctx.zivavid->execute("DROP TABLE RUN");

    EXPECT_EQ(GetRun(files.ctx, "R1"), "NOT FOUND");  // what a caller sees when the program is not ended
    EXPECT_EQ(files.shutDownCode, 1);
    // The whole text is compared, so the getter's name and the module name belong to the expected
    // behaviour. Renaming either in the definitions breaks this line.
    EXPECT_EQ(files.ctx.errorHandler->CurrentOperation, "GetRun of Module: mdlGetItems.");
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST(LookupGetters, WithErrorHandlingOffTheCallerSeesTheError) {
    test::LookupFiles files;
    // With the switch off the trap steps aside and the exception reaches the caller. The flag
    // belongs to this test's own context, so it need not be set back.
    files.ctx.errorHandlingOn = false;
    files.ctx.zivavid->execute("DROP TABLE STOP");
    EXPECT_THROW(GetStopIntId(files.ctx, "S1"), Error);
}

// These two getters have no trap of their own. The error reaches the caller although error
// handling has not been switched off, so code that calls them must be ready for an exception.
TEST(LookupGetters, GettersWithoutTrapsPassTheErrorOn) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    files.ctx.zivavid->execute("DROP TABLE DISTRICT");
    files.ctx.zivavid->execute("DROP TABLE PATHCLAN");
    EXPECT_THROW(GetDistrictClosedStreet(files.ctx), Error);
    EXPECT_THROW(GetPathclan(files.ctx, "P1"), Error);
    // Still the starting value of the fixture, which shows that nothing asked for the program to
    // end.
    EXPECT_EQ(files.shutDownCode, -1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST(LookupGetters, EmployeeLookUpFailureReadsNotFoundWhateverTheSwitch) {
    test::LookupFiles files;
    test::ScriptedMessages messages;
    // Employees are read from the trip file, so the table is dropped there and not through the
    // routing connection used in the other tests.
    files.ctx.trip->execute("DROP TABLE EMPLOYEE");
    // Both positions of the switch must give the same answer. GetEmployee keeps the failure to
    // itself, unlike GetRun, which reports it, and GetStopIntId, which throws when the switch is
    // off. A caller cannot tell a lost table from an unknown employee.
    for (const bool on : {true, false}) {
        files.ctx.errorHandlingOn = on;
        EXPECT_EQ(GetEmployee(files.ctx, "12"), "NOT FOUND");
    }
    EXPECT_EQ(files.shutDownCode, -1);
    EXPECT_TRUE(messages.shown().empty());
}

// A getter's definition must stand at the position given by its enumeration value. A new getter
// therefore needs its row at the same place in the table as in the enumeration.
TEST(LookupGetters, TheTableHoldsEveryOneInTheOrderOfTheEnumeration) {
    const auto& all = getterDefinitions();
    // USERCAPT is taken as the last enumerator, so the size must be its value plus one. An
    // enumerator added after it means changing this line. The assertion stops the test here,
    // because a wrong size makes the comparisons below meaningless.
    ASSERT_EQ(all.size(), static_cast<size_t>(Getter::USERCAPT) + 1);
    QSet<QString> names;
    for (size_t i = 0; i < all.size(); ++i) {
        // Two rows that changed places are reported at both positions, each with its name.
        EXPECT_EQ(static_cast<size_t>(all[i].id), i) << all[i].name;
        names.insert(QString::fromLatin1(all[i].name));
    }
    // A set keeps one copy of equal names, so a name copied from another row makes it smaller than
    // the table.
    EXPECT_EQ(names.size(), static_cast<int>(all.size()));
}
