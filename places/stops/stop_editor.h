#pragma once
// The stop editor "Stop Maintenance" (frmStops): one stop, new, copied or stored. OK checks and
// saves it in one transaction and keeps the window open; a moved stop is then located on the map,
// or takes the position picked there; the stop gets its default trip types and lists them with
// their runs.

#include <QDialog>
#include <QPointF>
#include <optional>

#include "foundation/context.h"
#include "places/stops/stop_record.h"
#include "platform/system/seams.h"
#include "students/map/record_activity.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class StatusLine;
class Tabs;
}  // namespace zv::ui

namespace zv::students {
class AddressBlock;
}

namespace zv::places {

enum class StopEditorMode { New, Edit, Copy };

class StopEditor final : public QDialog {
    Q_OBJECT
public:
    // Edit and Copy open the stop with that number; when it is gone the window holds no stop and
    // refuses OK.
    StopEditor(AppContext& ctx, StopEditorMode mode, const QString& stopId, QWidget* parent = nullptr);
    ~StopEditor() override;

    // The window holds a stop not yet saved (chkNEW).
    bool isNew() const { return m_intStopId == 0; }
    // INT_STOPID of the stop as saved; 0 while it is new.
    qint64 savedIntStopId() const { return m_intStopId; }
    bool saving() const { return m_saving; }
    StopRecord shownStop() const;

    void cmdOK_Click();
    void cmdGeocode_Click();
    void cmdNEW_Click();
    void cmdExit_Click();
    void btnFindAddr_Click();
    void Clip_Click();
    // The trip-type tab.
    void Load_lstSTOP_RIDEKIND(qint64 intStopId);
    void Enable_lstButtons(bool blnEnable);
    void cmdNewStopRidekind_Click();
    void cmdEditStopRidekind_Click();
    void cmdDeleteStopRidekind_Click();

Q_SIGNALS:
    // After every save: the stop's number and whether it was new.
    void saved(const QString& stopId, bool wasNew);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void loadLookups();
    void startNew();
    void load(const StopRecord& stop);
    void showStoredPosition();
    bool save();
    void afterSave(bool wasNew, bool pickStored);
    void geocode();
    void addDefaults();
    void showProblem(const QString& text, const QString& title, QWidget* control);
    void describe(ui::MultiColumnCombo* combo, QLineEdit* box);
    QString trapName(const char* procedure) const;

    AppContext& m_ctx;
    qint64 m_intStopId = 0;
    QString m_savedStopId;  // the number as saved or loaded
    bool m_holdsStop = false;
    // ACTIVE as last saved or loaded; none for a stop not yet saved, whose first save writes it.
    std::optional<bool> m_lastSavedActive;
    bool m_saving = false;
    students::AddressBlock* m_address;  // the address lines, the pasted pick and the typed-address mark
    students::RecordActivityRows m_activity;
    std::optional<QPointF> m_copyPosition;  // a copy's source position, stored by its first save

    ui::Tabs* StopTab = nullptr;
    QLineEdit* txtSTOPID = nullptr;
    QLineEdit* txtDESCRIPTION = nullptr;
    ui::MultiColumnCombo *cmbSCHOOL = nullptr, *cmbSTOPTYPE = nullptr, *cmbAREAMARK = nullptr;
    QLineEdit *txtSCHOOLNAME = nullptr, *txtSTOPTYPEDESC = nullptr, *txtAREAMARKDESC = nullptr;
    ui::CheckBox* chkRIGHTSIDE = nullptr;
    QPlainTextEdit* memCOMMENT = nullptr;
    ui::MultiColumnList* lstSTOP_RIDEKIND = nullptr;
    QPushButton *cmdNewStopRidekind = nullptr, *cmdEditStopRidekind = nullptr,
                *cmdDeleteStopRidekind = nullptr;
    ui::CheckBox* chkACTIVE = nullptr;
    QLineEdit *txtINT_STOPID = nullptr, *Xpos = nullptr, *YPos = nullptr;
    QPushButton *cmdOK = nullptr, *cmdGeocode = nullptr, *cmdNEW = nullptr, *cmdExit = nullptr;
    ui::StatusLine* lblStatus = nullptr;
};

}  // namespace zv::places
