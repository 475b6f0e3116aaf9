#pragma once
// The search controls that the stop search and the work-with-stops window share: made once with their
// names, their lists loaded and reset alike, and read into StopCriteria. Each window lays them out in its
// own way and adds its own controls (run, trip-type box, whole address).

#include <QString>
#include <QStringList>
#include <initializer_list>

#include "runs/store/stop_search_query.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace zv {
class AppContext;
}

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
}  // namespace zv::ui

namespace zv::runs {

struct StopCriteriaControls {
    // Makes the controls without a parent: the window's layouts adopt them, so that the tab order follows
    // its own layout. The window ticks "Active Only:" once its interlocks are connected.
    StopCriteriaControls();

    // Form_Load: the school, location, trip type and stop type lists. The loaders find the lists in
    // `form` by name.
    void loadLists(AppContext& ctx, QWidget& form) const;
    // Reset: blank boxes, nothing selected, "Active Only:" ticked, garage, school, off-map and
    // no-students boxes cleared, the school and trip type lists loaded again.
    void reset(AppContext& ctx, QWidget& form) const;
    // The shared fields; a window adds its own.
    StopCriteria read() const;

    QLineEdit *txtStopID, *txtStopDesc, *txtADDR1, *txtZIP;
    ui::MultiColumnCombo *cmbAREAMARK, *cmbSTOPTYPE;
    ui::MultiColumnList *lstSchool, *lstRidekind;
    ui::CheckBox *chkActive, *chkInactive, *chkGeocode, *chkNoGeocode, *chkGarage, *chkSchool, *chkNOSTUDENTS;
};

// Tab moves through `controls` in the order given; the first one has the focus when the window opens.
void setTabChain(std::initializer_list<QWidget*> controls);

// The codes of the selected rows, in list order.
QStringList selectedCodes(const ui::MultiColumnList& list);
// A label whose mnemonic moves to `buddy`.
QLabel* caption(const QString& text, QWidget* buddy);

}  // namespace zv::runs
