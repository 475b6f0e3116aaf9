/*
 * Creates the input controls for a stop search, fills their lists, resets them and reads them into
 * a StopCriteria value. The controls have to sit in a form before use, as the list loaders are
 * handed that form and not the single controls. Small helpers for tab order, selected list rows
 * and captions complete it.
 */
#include "runs/stops/stop_criteria_controls.h"

#include <QLabel>
#include <QLineEdit>

#include "foundation/lookups/loaders.h"
#include "platform/ui/controls.h"
#include "platform/ui/multi_column_list.h"

namespace zv::runs {

// No parent is passed to the controls made with new, so they belong to no window until the form's
// layout takes them in.
StopCriteriaControls::StopCriteriaControls()
    : txtStopID(ui::textBox(QStringLiteral("txtStopID"), 20)),
      txtStopDesc(ui::textBox(QStringLiteral("txtStopDesc"), 100)),
      txtADDR1(ui::textBox(QStringLiteral("txtADDR1"), 100)),
      txtZIP(ui::textBox(QStringLiteral("txtZIP"), 10)),
      cmbAREAMARK(new ui::MultiColumnCombo(QStringLiteral("cmbAREAMARK"))),
      cmbSTOPTYPE(new ui::MultiColumnCombo(QStringLiteral("cmbSTOPTYPE"))),
      lstSchool(new ui::MultiColumnList(QStringLiteral("lstSchool"))),
      lstRidekind(new ui::MultiColumnList(QStringLiteral("lstRidekind"))),
      chkActive(new ui::CheckBox(QStringLiteral("chkActive"), QStringLiteral("Active Only:"))),
      chkInactive(new ui::CheckBox(QStringLiteral("chkInactive"), QStringLiteral("Inactive Only:"))),
      chkGeocode(new ui::CheckBox(QStringLiteral("chkGeocode"), QStringLiteral("Only Show Stops on Map"))),
      chkNoGeocode(
          new ui::CheckBox(QStringLiteral("chkNoGeocode"), QStringLiteral("Only Show Stops Not on Map"))),
      chkGarage(new ui::CheckBox(QStringLiteral("chkGarage"), QStringLiteral("Show all Garage Stops:"))),
      chkSchool(new ui::CheckBox(QStringLiteral("chkSchool"), QStringLiteral("Show all School Stops:"))),
      chkNOSTUDENTS(new ui::CheckBox(QStringLiteral("chkNOSTUDENTS"), QStringLiteral("Stops w/o Students"))) {
    lstSchool->setMultiSelect(true);
    lstRidekind->setMultiSelect(true);
}

void StopCriteriaControls::loadLists(AppContext& ctx, QWidget& form) const {
    lookups::Load_lstSchool(ctx, form);
    lookups::Load_cmbAREAMARK(ctx, form);
    lookups::Load_lstRidekind(ctx, form);
    lookups::Load_cmbSTOPTYPE(ctx, form);
}

// Goes back to a search for active stops: that box is ticked, not cleared. The two multi-select
// lists are loaded again, while the combos just lose their text, so a reset also runs two lookups
// and needs the context and the form.
void StopCriteriaControls::reset(AppContext& ctx, QWidget& form) const {
    for (QLineEdit* box : {txtStopID, txtStopDesc, txtADDR1, txtZIP}) {
        box->clear();
    }
    cmbAREAMARK->clearText();
    chkActive->setTickedByCode(true);
    chkGarage->setTickedByCode(false);
    chkSchool->setTickedByCode(false);
    chkNoGeocode->setTickedByCode(false);
    cmbSTOPTYPE->clearText();
    lookups::Load_lstRidekind(ctx, form);
    chkNOSTUDENTS->setTickedByCode(false);
    lookups::Load_lstSchool(ctx, form);
}

// Copies the texts as typed, without trimming or checking them.
StopCriteria StopCriteriaControls::read() const {
    StopCriteria c;
    c.stopId = txtStopID->text();
    c.description = txtStopDesc->text();
    c.address = txtADDR1->text();
    c.zip = txtZIP->text();
    c.areamark = cmbAREAMARK->text();
    c.schools = selectedCodes(*lstSchool);
    // The combo's value wins; its text is used when the value is empty, so an entry that yields no
    // value still reaches the search.
    c.stopType = cmbSTOPTYPE->value().isEmpty() ? cmbSTOPTYPE->text() : cmbSTOPTYPE->value();
    c.activeOnly = chkActive->isTicked();
    c.inactiveOnly = chkInactive->isTicked();
    c.onMap = chkGeocode->isTicked();
    c.notOnMap = chkNoGeocode->isTicked();
    c.ridekinds = selectedCodes(*lstRidekind);
    c.noStudents = chkNOSTUDENTS->isTicked();
    c.allSchoolStops = chkSchool->isTicked();
    c.allGarageStops = chkGarage->isTicked();
    return c;
}

// Links neighbours in pairs: A, B, C gives A to B, then B to C. Qt expects both widgets of a pair
// in the same window, so call this once the controls are placed.
void setTabChain(std::initializer_list<QWidget*> controls) {
    QWidget* before = nullptr;
    for (QWidget* control : controls) {
        if (before) {
            QWidget::setTabOrder(before, control);
        }
        before = control;
    }
    // An empty list has no first element to dereference. A single control gets the focus although
    // no pair was linked.
    if (controls.size() > 0) {
        (*controls.begin())->setFocus();
    }
}

// Codes come in the order selectedRows() gives them; no selection gives an empty list.
QStringList selectedCodes(const ui::MultiColumnList& list) {
    QStringList codes;
    for (const int row : list.selectedRows()) {
        codes << list.text(row);
    }
    return codes;
}

// The buddy lets a shortcut marked with & in the text move the focus to that control. The label
// has no parent yet, so the caller must place it in a layout or own it.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace zv::runs
