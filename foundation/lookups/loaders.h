#pragma once
// List and combo loaders: each fills one named control of a window with the rows of one table.
// Every loader is a line of the table in loaders.cpp (its control, database, query, columns and the
// column whose code the control's text becomes), and one body runs them all:
//
//     Load_cmbRUN(ctx, *this);         // finds "cmbRUN" on the window and fills it
//     const LoadedList runs = load(ctx, Loader::cmbRUN);   // the same rows, without a control
//
// Cells are no-null texts (an empty description shows one blank). A failing query follows the error
// convention with "<loader> of Module: mdlLOAD_lstcmb.".

#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/context.h"

class QWidget;

namespace zv::ui {
class MultiColumnCombo;
}

namespace zv::lookups {

enum class Loader {
    cmbAREAMARK,
    cmbRUN,
    cmbSTOPTYPE,
    lstRidekind,
    lstSchool,
    lstSchool_With_Campuskind,
    cmbCAMPUSKIND,
    cmbEmployee,
    cmbAid,
    cmbVehicle,
    cmbRoute,
    cmbSchool,
    cmbRIDEKIND,
    cmbLegclan,
    cmbFleetkind,
    cmbPathclan,
    cmbGarage,
    cmbSortBy1,
    cmbSortBy2,
    cmbSortBy3,
    cmbOrder1,
    cmbOrder2,
    cmbOrder3,
    cmbPlacekind,
    lstSpecNeeds,
    cmbELIGIBILITY,
    cmbGrade,
    cmbAGETIER,
    cmbEmpType,
};

struct Column {
    QString caption;
    int twips = 0;  // up to one pixel (15 twips): a value kept out of sight
    bool operator==(const Column&) const = default;
};

struct LoadedList {
    std::vector<Column> columns;
    std::vector<QStringList> rows;
    int valueColumn = 0;  // the column whose cell the control's text yields
    QString separator;    // how a row reads as one item text, where it has one

    // "12:SMITH, JOHN": the cells joined by the separator; without one, the value cell.
    QString itemText(int row) const;
};

enum class Refill {
    Replace,  // empties the control (rows and columns) first
    Append,   // adds rows to what the control holds; columns only when it has none
};

struct LoaderDefinition {
    Loader id;
    const char* name;     // "Load_cmbRUN"
    const char* control;  // the control's object name, found without regard to case
    Database database;
    const char* sql;  // nullptr: the fixed rows
    std::vector<Column> columns;
    QStringList (*cells)(const db::Row& row);
    int valueColumn = 0;
    QString separator;
    Refill refill = Refill::Replace;
    std::vector<QStringList> fixedRows = {};
    bool columnsOnlyWithRows = false;  // no rows: no columns, so the list shows no heading either
};

const LoaderDefinition& definition(Loader which);
const std::vector<LoaderDefinition>& loaderDefinitions();

// The rows of a loader, as its control would show them.
LoadedList load(AppContext& ctx, Loader which);
LoadedList load(AppContext& ctx, const LoaderDefinition& definition);

// Finds the loader's control on the window and fills it: a multi-column combo or list.
void fill(AppContext& ctx, QWidget& window, Loader which);

// --- the loaders as the windows call them -------------------------------------------------------

// clang-format off
inline void Load_cmbAREAMARK(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbAREAMARK); }
inline void Load_cmbRUN(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbRUN); }
inline void Load_cmbSTOPTYPE(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbSTOPTYPE); }
inline void Load_lstRidekind(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::lstRidekind); }
inline void Load_lstSchool(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::lstSchool); }
inline void Load_lstSchool_With_Campuskind(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::lstSchool_With_Campuskind); }
inline void Load_cmbCAMPUSKIND(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbCAMPUSKIND); }
inline void Load_cmbEmployee(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbEmployee); }
inline void Load_cmbAid(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbAid); }
inline void Load_cmbVehicle(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbVehicle); }
inline void Load_cmbRoute(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbRoute); }
inline void Load_cmbSchool(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbSchool); }
inline void Load_cmbRIDEKIND(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbRIDEKIND); }
inline void Load_cmbLegclan(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbLegclan); }
inline void Load_cmbFleetkind(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbFleetkind); }
inline void Load_cmbPathclan(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbPathclan); }
inline void Load_cmbGarage(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbGarage); }
inline void Load_cmbSortBy1(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbSortBy1); }
inline void Load_cmbSortBy2(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbSortBy2); }
inline void Load_cmbSortBy3(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbSortBy3); }
inline void Load_cmbOrder1(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbOrder1); }
inline void Load_cmbOrder2(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbOrder2); }
inline void Load_cmbOrder3(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbOrder3); }
inline void Load_cmbPlacekind(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbPlacekind); }
inline void Load_lstSpecNeeds(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::lstSpecNeeds); }
inline void Load_cmbELIGIBILITY(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbELIGIBILITY); }
inline void Load_cmbGrade(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbGrade); }
inline void Load_cmbAGETIER(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbAGETIER); }
inline void Load_cmbEmpType(AppContext& ctx, QWidget& w) { fill(ctx, w, Loader::cmbEmpType); }
// clang-format on

// --- loaders that fill a given combo ------------------------------------------------------------

// The distinct values of a student user field ("USER1" … "USER5", "USERDT1", "USERDT2"), in order,
// under one column without a caption; no rows for any other name.
LoadedList userFieldValues(AppContext& ctx, const QString& userField);
void Load_cmbUSER(AppContext& ctx, const QString& userField, ui::MultiColumnCombo& combo);

// The sort choices of the student search, ("Description", "Sort Field"): the 19 student rows for
// any kind but "RIDEKIND", the five trip rows for "RIDEKIND". The description is the combo's text;
// the sort field is the second cell of its row.
LoadedList sortChoices(AppContext& ctx, const QString& kind);
// "RIDEKIND" appends the trip rows to the sort combo; any other kind replaces its rows. The order
// combo gets "Ascending" and "Descending" and shows "Ascending"; a sort combo named cmbSORT1 shows
// "Last Name", one named cmbSORT2 "First Name".
void Load_cmbSORT(AppContext& ctx, const QString& kind, ui::MultiColumnCombo& sortCombo,
                  ui::MultiColumnCombo& orderCombo);

}  // namespace zv::lookups
