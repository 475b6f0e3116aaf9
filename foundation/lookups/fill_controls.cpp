// The fill step of the loaders: finds the named control on a window and gives it the rows.

#include <QWidget>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/error.h"

#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/twips.h"

namespace zv::lookups {
namespace {

constexpr int ErrObjectRequired = 424;

// The names of the controls differ in case from window to window ("cmbSchool", "cmbSCHOOL").
QWidget* findControl(QWidget& window, const QString& name) {
    // The exact name is tried first, so it wins when two controls differ only in case. Both
    // searches go down through nested children, not just the direct ones.
    if (auto* exact = window.findChild<QWidget*>(name)) {
        return exact;
    }
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return child;
        }
    }
    return nullptr;
}

[[noreturn]] void notFillable(const QWidget& window, const QString& control) {
    throw Error(
        ErrObjectRequired,
        QStringLiteral("The window %1 has no list or combo named %2.").arg(window.objectName(), control));
}

ui::ListColumns listColumns(const std::vector<Column>& columns) {
    ui::ListColumns converted;
    for (const Column& column : columns) {
        // The last field is true for a column no wider than one pixel, such as one given 0 twips.
        converted.push_back({column.caption, column.twips, Qt::AlignLeft, column.twips <= ui::TwipsPerPixel});
    }
    return converted;
}

template <class Control>
void put(Control& control, LoadedList list, Refill refill) {
    // A control without columns gets them even when rows are only appended, since the first loader
    // to reach it has to define them. Later appends keep the columns that are there.
    const bool replace = refill == Refill::Replace || control.columnCount() == 0;
    if (replace) {
        control.setColumns(listColumns(list.columns));
    }
    if (refill == Refill::Replace) {
        control.setRows(std::move(list.rows));
        return;
    }
    // Appended rows go below those already in the control, so calling an appending loader twice
    // gives its rows twice.
    for (QStringList& row : list.rows) {
        control.addRow(std::move(row));
    }
}

void put(QWidget& window, QWidget& control, const QString& name, LoadedList list, Refill refill) {
    if (auto* combo = qobject_cast<ui::MultiColumnCombo*>(&control)) {
        // The same condition as for the columns in the template above: the value column is an
        // index into them, so the two have to change together.
        if (refill == Refill::Replace || combo->columnCount() == 0) {
            combo->setValueColumn(list.valueColumn);
        }
        put(*combo, std::move(list), refill);
    } else if (auto* view = qobject_cast<ui::MultiColumnList*>(&control)) {
        if (refill == Refill::Replace) {
            view->clear();
            view->setTextColumn(list.valueColumn);
        }
        put(*view, std::move(list), refill);
        // After a fill no row of the list is selected, whether the rows were replaced or appended.
        view->clearSelection();
    } else {
        notFillable(window, name);
    }
}

}  // namespace

void fill(AppContext& ctx, QWidget& window, Loader which) {
    const LoaderDefinition& loader = definition(which);
    const QString name = QString::fromLatin1(loader.control);
    // The control is looked up before the query runs, so a missing one fails without touching the
    // database. Both steps are inside the body, so that with error handling on either failure is
    // reported under the loader's name; with it off the exception reaches the caller.
    const auto body = [&] {
        QWidget* control = findControl(window, name);
        if (!control) {
            notFillable(window, name);
        }
        put(window, *control, name, load(ctx, loader), loader.refill);
    };
    if (ctx.errorHandlingOn) {
        trap(ctx, QString::fromLatin1(loader.name) + QStringLiteral(" of Module: mdlLOAD_lstcmb."), body);
    } else {
        body();
    }
}

void Load_cmbUSER(AppContext& ctx, const QString& userField, ui::MultiColumnCombo& combo) {
    LoadedList values = userFieldValues(ctx, userField);
    combo.setColumns(listColumns(values.columns));
    combo.setValueColumn(0);
    combo.setRows(std::move(values.rows));
}

void Load_cmbSORT(AppContext& ctx, const QString& kind, ui::MultiColumnCombo& sortCombo,
                  ui::MultiColumnCombo& orderCombo) {
    LoadedList choices = sortChoices(ctx, kind);
    ui::ListRows rows;
    // For RIDEKIND the rows already in the combo are kept and the new choices follow them; any
    // other kind starts from an empty list. The old rows are copied out here because setRows below
    // replaces the whole content.
    if (kind.trimmed().compare(QLatin1String("RIDEKIND"), Qt::CaseInsensitive) == 0) {
        for (int row = 0; row < sortCombo.rowCount(); ++row) {
            rows.push_back(sortCombo.listModel().rowCells(row));
        }
    }
    rows.insert(rows.end(), choices.rows.begin(), choices.rows.end());
    sortCombo.setColumns(listColumns(choices.columns));
    sortCombo.setValueColumn(choices.valueColumn);
    sortCombo.setRows(std::move(rows));

    // Columns set up earlier by the window are kept; a bare combo gets one column of 1500 twips
    // without a caption.
    if (orderCombo.columnCount() == 0) {
        orderCombo.setColumns({{QString(), 1500}});
    }
    orderCombo.setRows({{QStringLiteral("Ascending")}, {QStringLiteral("Descending")}});
    orderCombo.setText(QStringLiteral("Ascending"));
    // The presets depend on the name of the combo, not on the kind: cmbSORT1 starts with the last
    // name and cmbSORT2 with the first name. They come after setRows, when the choices are in
    // place.
    if (sortCombo.objectName().compare(QLatin1String("cmbSORT1"), Qt::CaseInsensitive) == 0) {
        sortCombo.setText(QStringLiteral("Last Name"));
    } else if (sortCombo.objectName().compare(QLatin1String("cmbSORT2"), Qt::CaseInsensitive) == 0) {
        sortCombo.setText(QStringLiteral("First Name"));
    }
}

}  // namespace zv::lookups
