#pragma once
// frmStuStop, "Student's Stop ": one trip of a student, new or as the trip list shows it: its trip
// type, address, stop (typed, picked in the stop search or found on the map), the update flag, the
// weekdays, the dates and a comment. OK stores the trip and the counts of the stops it leaves and
// takes in one transaction, then checks the run of the stop it took.

#include <QDialog>

#include "students/map/assign_request.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_store.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class DateEdit;
class MultiColumnCombo;
}  // namespace zv::ui

namespace zv::students {

class StudentTripWindow final : public QDialog {
    Q_OBJECT
public:
    StudentTripWindow(AppContext& ctx, const StudentOnWindow& student,
                      const std::optional<StudentTripRow>& trip, QWidget* parent = nullptr);

    // False when the trip to edit no longer exists (nothing to show).
    bool loaded() const { return m_loaded; }
    // A trip was written (by OK, Remove Stop or a successful Auto Assign Stop).
    bool stored() const { return m_stored; }
    // The stop the save would store (txtINT_STOPID), 0 for none.
    qint64 stopToStore() const { return m_intStopId; }

    void cmdOK_Click();
    void cmdAutoAssignStop_Click();
    void cmdManualAssignStop_Click();
    void cmdRemove_Click();
    void cmdExit_Click();
    // The stop check of the stop box: false when it refused the stop (and said why).
    bool txtStopID_LostFocus();

private:
    void buildControls();
    void Form_Load(const std::optional<StudentTripRow>& trip);
    bool checkStop();
    void clearStopFields();
    // Shows the stop the trip holds, without the check's messages or its effect on the update box.
    void showStoredStop(qint64 stop);
    QString tripType() const;
    std::optional<qint64> chosenAddress() const;
    bool datesReadable();
    void save();
    void offerAssignment(const TripKey& key);
    StopAssignment assignmentOf(const TripKey& key) const;
    void tellAddressNotOnMap();

    AppContext& m_ctx;
    StudentOnWindow m_student;
    bool m_new = true;  // chkNEW
    TripKey m_key;      // an existing trip's
    bool m_loaded = false;
    bool m_stored = false;

    qint64 m_intStopId = 0;  // txtINT_STOPID
    bool m_autoAssigned = false;
    bool m_manualSearchOpen = false;
    bool m_startDtChanged = false;
    bool m_endDtChanged = false;
    // The stop box as last checked, and whether that check refused it: OK stores no refused stop.
    QString m_checkedStopText;
    QString m_checkedTripType;
    bool m_stopRefused = false;
    bool m_inStopCheck = false;
    int m_stopChecks = 0;
    bool m_lastCheckAccepted = true;

    ui::MultiColumnCombo *lstRidekind = nullptr, *cmbGEOSTU_ADDR = nullptr;
    QLineEdit *txtSTOPID = nullptr, *txtSTOPDESC = nullptr, *txtRun = nullptr, *txtSTOPTIME = nullptr;
    ui::CheckBox* chkUpdate_Stop = nullptr;
    ui::CheckBox* chkDays[5] = {};
    ui::DateEdit *StartDt = nullptr, *EndDt = nullptr;
    QPlainTextEdit* txtCOMMENT = nullptr;
    QPushButton *cmdOK = nullptr, *cmdAutoAssignStop = nullptr, *cmdManualAssignStop = nullptr,
                *cmdRemove = nullptr, *cmdExit = nullptr;
};

}  // namespace zv::students
