/*
 * Turns database rows into LoadedList values that a combo or list can show. A loader is one entry
 * in a static table, and load() finds it by enum value, copies its column layout and runs its
 * query, passing each row to the entry's cells function. An entry without SQL yields its fixed
 * rows instead. The queries run here go through underTrap, which decides whether an error is
 * handled or reaches the caller. userFieldValues and sortChoices stay outside the table because
 * their content depends on an argument. No control is touched here: control name and refill mode
 * are only carried as data.
 */
#include "foundation/lookups/loaders.h"

#include <functional>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"

namespace zv::lookups {
namespace {

// --- the cells of a row -------------------------------------------------------------------------

QStringList noNullCells(const db::Row& row) {
    // The cells follow the order of the SELECT list, so a query's columns must stand in the same
    // order as the captions of its definition. A column that is kept out of sight, such as the
    // internal stop id of cmbGarage, still gets its cell here.
    QStringList cells;
    cells.reserve(row.size());
    for (int i = 0; i < row.size(); ++i) {
        cells.push_back(NoNullString(row.at(i)));
    }
    return cells;
}

// EMPNUM, LASTNAME, FIRSTNAME: the trimmed number, and "LAST, FIRST" with an empty part as one blank.
QStringList employeeCells(const db::Row& row) {
    // Trimming comes before NoNullString, so a name made only of blanks counts as empty and
    // becomes one blank.
    const auto part = [&](int i) { return NoNullString(row.at(i).toString().trimmed()); };
    // The number does not pass through NoNullString, so an empty one stays empty. Row (" 12 ",
    // "SMITH", "JOHN") gives {"12", "SMITH, JOHN"}; with an empty first name the second cell is
    // "SMITH, " followed by one more blank.
    return {row.at(0).toString().trimmed(), part(1) + QStringLiteral(", ") + part(2)};
}

// The code and description, then whole numbers.
QStringList codeThenNumbers(const db::Row& row) {
    QStringList cells{NoNullString(row.at(0)), NoNullString(row.at(1))};
    // Starts at the third column because the first two are text. For the eight columns of
    // cmbFleetkind this converts the six capacity and overfill values.
    for (int i = 2; i < row.size(); ++i) {
        cells.push_back(QString::number(NoNullInteger(row.at(i))));
    }
    return cells;
}

// Fixes the element type as Column, so the plain brace lists and string literals in the table
// below convert to it.
std::vector<Column> columns(std::initializer_list<Column> given) {
    return given;
}

// Works on its own copy and returns it. Wrapping an entry this way sets refill without spelling
// out valueColumn and separator, which come before it in the aggregate.
LoaderDefinition appending(LoaderDefinition definition) {
    definition.refill = Refill::Append;
    return definition;
}

// Sets the last field of the aggregate, which an entry could otherwise reach only by listing all
// the defaulted fields before it.
LoaderDefinition headingOnlyWithRows(LoaderDefinition definition) {
    definition.columnsOnlyWithRows = true;
    return definition;
}

// The three sort combos differ only in id, name and control. The values are positional, so their
// order must follow the fields of LoaderDefinition; the fields left out keep their defaults, which
// makes SORTFIELD, column 0, the value of the control.
LoaderDefinition sortBy(Loader id, const char* name, const char* control) {
    return {id,
            name,
            control,
            Database::Work,
            "SELECT SORTFIELD, DESCRIPTION FROM RUNSORTLIST ORDER BY SORTFIELD",
            {{QStringLiteral("Sort Field"), 1500}, {QStringLiteral("Description"), 3000}},
            noNullCells};
}

// The null query makes load() return the fixed rows without opening a connection, so the database
// and noNullCells given here go unused and only fill their positions. The rows must therefore be
// written as finished cells, in the order of the captions.
LoaderDefinition orderBy(Loader id, const char* name, const char* control) {
    return {id,
            name,
            control,
            Database::Work,
            nullptr,
            {{QStringLiteral("Order By"), 1500}, {QStringLiteral("Description"), 3000}},
            noNullCells,
            0,
            {},
            Refill::Replace,
            {{QStringLiteral("Ascending"), QStringLiteral("Sort in Ascending Order (A-Z, 1-9)")},
             {QStringLiteral("Descending"), QStringLiteral("Sort in Descending Order (Z-A, 9-1)")}}};
}

// Shared by the driver and aide combos, which offer the same employees. The query must keep
// number, last name, first name in this order because employeeCells reads them by position. The
// separator makes itemText() join both cells, as in "12:SMITH, JOHN".
LoaderDefinition employees(Loader id, const char* name, const char* control) {
    return {id,
            name,
            control,
            Database::Trip,
            "SELECT EMPNUM, LASTNAME, FIRSTNAME FROM EMPLOYEE ORDER BY LASTNAME, FIRSTNAME",
            {{QStringLiteral("Employee Number"), 1500}, {QStringLiteral("Employee Name"), 3000}},
            employeeCells,
            0,
            QStringLiteral(":")};
}

// Active means ACTIVE is true; "every" loaders read inactive rows too.
// clang-format off
const std::vector<LoaderDefinition> definitions = {
    {Loader::cmbAREAMARK, "Load_cmbAREAMARK", "cmbAREAMARK", Database::Zivavid,
     "SELECT AREAMARK, DESCRIPTION FROM AREAMARK WHERE ACTIVE <> 0 ORDER BY AREAMARK",
     columns({{"Location Code", 1500}, {"Description", 3000}}), noNullCells},
    {Loader::cmbRUN, "Load_cmbRUN", "cmbRUN", Database::Zivavid,
     "SELECT RUN, DESCRIPTION FROM RUN WHERE ACTIVE <> 0 ORDER BY RUN",
     columns({{"Run", 1500}, {"Description", 3000}}), noNullCells},
    {Loader::cmbSTOPTYPE, "Load_cmbSTOPTYPE", "cmbSTOPTYPE", Database::Zivavid,
     "SELECT STOPTYPE, DESCRIPTION FROM STOPTYPE WHERE ACTIVE <> 0 ORDER BY STOPTYPE",
     columns({{"Stoptype", 1500}, {"Description", 3000}}), noNullCells},
    headingOnlyWithRows({Loader::lstRidekind, "Load_lstRidekind", "lstRidekind", Database::Zivavid,
     "SELECT RIDEKIND, DESCRIPTION FROM RIDEKIND WHERE ACTIVE <> 0 ORDER BY RIDEKIND",
     columns({{"Ridekind", 2500}, {"Description", 3000}}), noNullCells}),
    {Loader::lstSchool, "Load_lstSchool", "lstSchool", Database::Zivavid,
     "SELECT SCHOOL, SCHOOLNAME FROM SCHOOL WHERE ACTIVE <> 0 ORDER BY SCHOOLNAME",
     columns({{"School", 1500}, {"School Name", 3000}}), noNullCells},
    {Loader::lstSchool_With_Campuskind, "Load_lstSchool_With_Campuskind", "lstSchool", Database::Zivavid,
     "SELECT SCHOOL, SCHOOLNAME, CAMPUSKIND FROM SCHOOL WHERE ACTIVE <> 0 ORDER BY SCHOOLNAME",
     columns({{"School", 1500}, {"School Name", 3000}, {"School Type", 3000}}), noNullCells},
    {Loader::cmbCAMPUSKIND, "Load_cmbCAMPUSKIND", "cmbCAMPUSKIND", Database::Zivavid,
     "SELECT CAMPUSKIND, DESCRIPTION FROM CAMPUSKIND WHERE ACTIVE <> 0 ORDER BY CAMPUSKIND",
     columns({{"School Type", 1500}, {"Description", 3000}}), noNullCells},
    employees(Loader::cmbEmployee, "Load_cmbEmployee", "cmbEmployee"),
    employees(Loader::cmbAid, "Load_cmbAid", "cmbAid"),
    {Loader::cmbVehicle, "Load_cmbVehicle", "cmbVehicle", Database::Trip,
     "SELECT VEHICLE, VEHDESC FROM VEHICLE ORDER BY VEHICLE",
     columns({{"Vehicle #", 1500}, {"Description", 3000}}), noNullCells, 0, QStringLiteral(": ")},
    {Loader::cmbRoute, "Load_cmbRoute", "cmbRoute", Database::Zivavid,
     "SELECT ROUTEID, ROUTENAME FROM ROUTE ORDER BY ROUTEID, ROUTENAME",
     columns({{"Route #", 1500}, {"Name", 3000}}), noNullCells},
    {Loader::cmbSchool, "Load_cmbSchool", "cmbSchool", Database::Zivavid,
     "SELECT SCHOOL, SCHOOLNAME FROM SCHOOL WHERE ACTIVE <> 0 ORDER BY SCHOOLNAME",
     columns({{"School", 1500}, {"School Name", 3000}}), noNullCells},
    {Loader::cmbRIDEKIND, "Load_cmbRIDEKIND", "cmbRidekind", Database::Zivavid,
     "SELECT RIDEKIND, DESCRIPTION FROM RIDEKIND WHERE ACTIVE <> 0 ORDER BY RIDEKIND",
     columns({{"Trip Type", 1500}, {"Description", 3000}}), noNullCells},
    {Loader::cmbLegclan, "Load_cmbLegclan", "cmbLegclan", Database::Zivavid,
     "SELECT LEGCLAN, DESCRIPTION FROM LEGCLAN ORDER BY LEGCLAN",
     columns({{"Run Family", 1500}, {"Description", 3000}}), noNullCells},
    {Loader::cmbFleetkind, "Load_cmbFleetkind", "cmbFLEETKIND", Database::Trip,
     "SELECT FLEETKIND, VTYPDESC, HIGH, MEDIUM, LOW, HIGHOVERFILL, MEDIUMOVERFILL, LOWOVERFILL "
     "FROM FLEETKIND WHERE ACTIVE <> 0 ORDER BY FLEETKIND",
     columns({{"Vehicle Type", 2000}, {"Description", 3000},
              {"High Capacity", 1400}, {"Med Capacity", 1400}, {"Low Capacity", 1400},
              {"High OverFill", 1400}, {"Med OverFill", 1400}, {"Low OverFill", 1400}}),
     codeThenNumbers},
    {Loader::cmbPathclan, "Load_cmbPathclan", "cmbPathclan", Database::Zivavid,
     "SELECT PATHCLAN, DESCRIPTION FROM PATHCLAN ORDER BY PATHCLAN",
     columns({{"Route Family", 2000}, {"Description", 3000}}), noNullCells},
    {Loader::cmbGarage, "Load_cmbGarage", "CmbGarage", Database::Zivavid,
     "SELECT STOPID, DESCRIPTION, INT_STOPID FROM STOP WHERE STOPTYPE = 'GARAGE' AND ACTIVE <> 0 ORDER BY STOPID",
     columns({{"STOP", 1500}, {"Description", 3000}, {"Int. Stop ID", 1}}), noNullCells},
    sortBy(Loader::cmbSortBy1, "Load_cmbSortBy1", "cmbSortBy1"),
    sortBy(Loader::cmbSortBy2, "Load_cmbSortBy2", "cmbSortBy2"),
    sortBy(Loader::cmbSortBy3, "Load_cmbSortBy3", "cmbSortBy3"),
    orderBy(Loader::cmbOrder1, "Load_cmbOrder1", "cmbOrder1"),
    orderBy(Loader::cmbOrder2, "Load_cmbOrder2", "cmbOrder2"),
    orderBy(Loader::cmbOrder3, "Load_cmbOrder3", "cmbOrder3"),
    // The two address types that every student has are not offered.
    appending({Loader::cmbPlacekind, "Load_cmbPlacekind", "cmbPLACEKIND", Database::Zivavid,
     "SELECT PLACEKIND, DESCRIPTION FROM PLACEKIND "
     "WHERE ACTIVE <> 0 AND PLACEKIND NOT IN ('DOWNLOAD', 'ELIGIBLE') ORDER BY PLACEKIND",
     columns({{"", 1500}, {"", 3000}}), noNullCells}),
    headingOnlyWithRows({Loader::lstSpecNeeds, "Load_lstSpecNeeds", "lstCAREFLAG", Database::Zivavid,
     "SELECT CAREFLAG_CODE, DESCRIPTION FROM CAREFLAG WHERE ACTIVE <> 0 ORDER BY CAREFLAG_CODE",
     columns({{"CAREFLAG", 1500}, {"Description", 3000}}), noNullCells}),
    {Loader::cmbELIGIBILITY, "Load_cmbELIGIBILITY", "cmbELIGIBILITY", Database::Zivavid,
     "SELECT ELIGIBILITY, DESCRIPTION FROM ELIGIBILITY WHERE ACTIVE <> 0 ORDER BY ELIGIBILITY",
     columns({{"Eligibility", 1500}, {"Description", 3000}}), noNullCells},
    {Loader::cmbGrade, "Load_cmbGrade", "cmbGRADE", Database::Zivavid,
     "SELECT GRADE, DESCRIPTION, AGETIER FROM GRADE WHERE ACTIVE <> 0 ORDER BY GRADE",
     columns({{"Grade", 1500}, {"Description", 3000}, {"Agetier", 1500}}), noNullCells},
    appending({Loader::cmbAGETIER, "Load_cmbAGETIER", "cmbAGETIER", Database::Zivavid,
     "SELECT AGETIER, DESCRIPTION FROM AGETIER WHERE ACTIVE <> 0 ORDER BY AGETIER",
     columns({{"", 1500}, {"", 3000}}), noNullCells}),
    {Loader::cmbEmpType, "Load_cmbEmpType", "CmbEmpType", Database::Trip,
     "SELECT EMPTYPE, ETYPEDESC FROM EMPTYPE ORDER BY EMPTYPE",
     columns({{"Employee Type", 2000}, {"Description", 3000}}), noNullCells},
};
// clang-format on

QString procedureText(const char* loader) {
    return QString::fromLatin1(loader) + QStringLiteral(" of Module: mdlLOAD_lstcmb.");
}

// The switch is read at each call. With it off, the body runs bare and an exception leaves through
// the calling loader. The bodies write to the caller's list by reference, so rows added before a
// failure remain in it if trap() returns.
void underTrap(AppContext& ctx, const char* loader, const std::function<void()>& body) {
    if (ctx.errorHandlingOn) {
        trap(ctx, procedureText(loader), body);
    } else {
        body();
    }
}

}  // namespace

QString LoadedList::itemText(int row) const {
    // The row must lie in 0 to rows.size() - 1. Anything else throws std::out_of_range, a negative
    // row too, since the cast turns it into a huge index.
    const QStringList& cells = rows.at(static_cast<size_t>(row));
    // With the separator ": " the cells {"14", "VAN"} read "14: VAN"; without one only the value
    // cell is returned, or an empty text if the row has no such cell.
    return separator.isEmpty() ? cells.value(valueColumn) : cells.join(separator);
}

// The table is filled during static initialization, so a static initializer in another source file
// must not rely on it being ready.
const std::vector<LoaderDefinition>& loaderDefinitions() {
    return definitions;
}

const LoaderDefinition& definition(Loader which) {
    // The table lists the definitions in the order of the enumeration.
    const LoaderDefinition& found = definitions.at(static_cast<size_t>(which));
    // Guards the position-based look-up: a new loader needs its enumerator and its table entry at
    // the same position. The check exists only in builds with assertions; without them a shifted
    // entry would silently load another loader's rows.
    Q_ASSERT(found.id == which);
    return found;
}

// Inside this body `definition` is the parameter and hides the look-up function of the same name.
// The list receives copies of the layout, so changing it leaves the table as it was.
LoadedList load(AppContext& ctx, const LoaderDefinition& definition) {
    LoadedList list{definition.columns, {}, definition.valueColumn, definition.separator};
    // Fixed rows return here, before the trap and before the heading rule below.
    if (!definition.sql) {
        list.rows = definition.fixedRows;
        return list;
    }
    underTrap(ctx, definition.name, [&] {
        // Rows are converted to text inside the callback, so the finished list holds no reference
        // to a db::Row.
        ctx.connection(definition.database)
            .forEach(QString::fromLatin1(definition.sql),
                     [&](const db::Row& row) { list.rows.push_back(definition.cells(row)); });
    });
    // Must follow the query, since only then is it known whether rows came. A trapped failure that
    // delivered no rows also ends here with the heading removed.
    if (definition.columnsOnlyWithRows && list.rows.empty()) {
        list.columns.clear();
    }
    return list;
}

LoadedList load(AppContext& ctx, Loader which) {
    return load(ctx, definition(which));
}

namespace {

// Serves both as the list of column names userFieldValues may put into SQL and as the order of the
// last seven rows of sortChoices.
const char* const userFields[] = {"USER1", "USER2", "USER3", "USER4", "USER5", "USERDT1", "USERDT2"};

}  // namespace

// Compares the name trimmed and without regard to case, so " user3 " selects USER3, and the one
// arg() call fills all three %1 places. The names in the list differ, so at most one query runs;
// an unlisted name returns the single column with no rows.
LoadedList userFieldValues(AppContext& ctx, const QString& userField) {
    LoadedList list{{{QString(), 1500}}, {}, 0, {}};
    for (const char* field : userFields) {
        if (userField.trimmed().compare(QLatin1String(field), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The column comes from this list, never from the caller's text.
        const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM STUDENT WHERE %1 IS NOT NULL ORDER BY %1")
                                .arg(QLatin1String(field));
        underTrap(ctx, "Load_cmbUSER", [&] {
            ctx.connection(Database::Zivavid).forEach(sql, [&](const db::Row& row) {
                // The query has already dropped NULLs. The text is taken as stored, so an empty
                // value stays empty here instead of becoming one blank as in noNullCells.
                list.rows.push_back({row.at(0).toString()});
            });
        });
    }
    return list;
}

// The sort field column is 15 twips wide, one pixel, so it stays out of sight while its cell
// remains readable in the row. Column 0, the description, is the value column.
LoadedList sortChoices(AppContext& ctx, const QString& kind) {
    LoadedList list{{{QStringLiteral("Description"), 3000}, {QStringLiteral("Sort Field"), 15}}, {}, 0, {}};
    // This branch needs no database access, since its captions are all fixed.
    if (kind.trimmed().compare(QLatin1String("RIDEKIND"), Qt::CaseInsensitive) == 0) {
        list.rows = {{"Ridekind", "STU_ADDR_RIDEKIND.RIDEKIND"},
                     {"Stop", "STOP.STOPID"},
                     {"Time", "QRY_STOPRUNROUTE.TIME_AT_STOP"},
                     {"Vehicle", "QRY_STOPRUNROUTE.VEHICLE"},
                     {"Run", "QRY_STOPRUNROUTE.RUN"}};
        return list;
    }
    // Twelve fixed choices; the loop below adds one for each of the seven user fields, which makes
    // 19.
    list.rows = {{"ID", "STUDENT.STUID"},
                 {"Last Name", "STUDENT.LASTNAME"},
                 {"First Name", "STUDENT.FIRSTNAME"},
                 {"Elig Addr", "STUDENT.ADDR1"},
                 {"Eligibility", "STUDENT.ELIGIBILITY"},
                 {"School", "STUDENT.SCHOOL"},
                 {"Grade", "STUDENT.GRADE"},
                 {"Dist to School", "STUDENT.DISTSCHOOL"},
                 {"OK to Leave", "STUDENT.LEAVE_UNATTENDED"},
                 {"Special Needs", "STUDENT.SPECIAL_NEEDS"},
                 {"Curb-Curb", "STUDENT.HOME_STOP"},
                 {"Gender", "STUDENT.GENDER"}};
    for (const char* field : userFields) {
        // The caption is looked up separately for each field. If the district stores "Club" for
        // USER2, the row is {"Club", "STUDENT.USER2"}; a field without a caption still gets its
        // row, with an empty description.
        list.rows.push_back({GETUSERCAPT(ctx, QLatin1String(field)), QStringLiteral("STUDENT.") + field});
    }
    return list;
}

}  // namespace zv::lookups
