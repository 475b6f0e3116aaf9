#pragma once
// frmStopRidekind, "Stop Trip Type": one stop served for one trip type, its passengers, totals and
// audit columns; its save and the recalculation of the run's times from this stop.

#include <QDialog>
#include <optional>

#include "runs/stops/stops_windows.h"
#include "runs/store/stop_ridekind_store.h"

class QLineEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class Tabs;
class TimeEdit;
}  // namespace zv::ui

namespace zv::runs {

class StopTripTypeWindow final : public QDialog {
    Q_OBJECT
public:
    StopTripTypeWindow(AppContext& ctx, RunEditorRole* editor, const StopTripTypeRow& row,
                       const StopTripTypeOptions& options, QWidget* parent = nullptr);

    // False when the row is gone (the window then says so and should not be shown).
    bool loaded() const { return m_loaded; }
    bool saved() const { return m_saved; }

    void cmdOK_Click();
    void CalcTimes_Click();
    void cmdDelete_Click();
    void cmdDeleteAll_Click();
    void LOAD_lstPassengers();

private:
    void buildControls();
    void Form_Load();
    // Saves the row; false when nothing could be saved (the window then stays open).
    bool save();

    AppContext& m_ctx;
    RunEditorRole* m_editor;
    StopTripTypeRow m_row;
    StopTripTypeOptions m_options;
    std::optional<bool> m_loadedActive;  // the stored ACTIVE; none for a new row, which always writes it
    bool m_loaded = false;
    bool m_saved = false;
    std::vector<PassengerLine> m_passengers;

    QLineEdit *txtStopID2 = nullptr, *txtStopDesc2 = nullptr;
    ui::Tabs* StopRidekindTab = nullptr;
    QLineEdit *txtStopID = nullptr, *txtADDR1 = nullptr, *txtStopDesc = nullptr;
    ui::MultiColumnCombo* lstRidekind = nullptr;
    QLineEdit *txtRun = nullptr, *txtRunDesc = nullptr, *txtRunSeq = nullptr, *LoadTime = nullptr;
    ui::TimeEdit* ArriveTime = nullptr;
    ui::CheckBox* AllowRecalc = nullptr;
    QPushButton* CalcTimes = nullptr;
    QLineEdit *txtRoute = nullptr, *txtVehicle = nullptr;
    QWidget *Frame2 = nullptr, *Frame3 = nullptr;  // the row's run and times; its route
    ui::MultiColumnList* lstPassengers = nullptr;
    QPushButton *cmdDelete = nullptr, *cmdDeleteAll = nullptr;
    QLineEdit *txtNUM_STUDENTS = nullptr, *txtCUM_TIME = nullptr, *txtCUM_MILES = nullptr;
    ui::CheckBox* chkActive = nullptr;
    QLineEdit *txtSTATUSCHGDT = nullptr, *txtCREATEDBY = nullptr, *txtCREATEDDT = nullptr,
              *txtCHANGEDBY = nullptr, *txtCHANGEDDT = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace zv::runs
