#pragma once
// The student window itself (frmStudent). Its code is split by job: the frame, the load and the
// buttons below the tabs (student_window.cpp), the OK (student_window_save.cpp), the map buttons
// (student_window_map.cpp) and one file a tab.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/context.h"
#include "students/map/address_block.h"
#include "students/map/record_activity.h"
#include "students/trips/student_trips.h"
#include "students/window/student_record.h"
#include "students/window/student_save_chain.h"
#include "students/window/student_window.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zv::maplink {
class MapChain;
class MapLink;
}  // namespace zv::maplink

namespace zv::ui {
class CheckBox;
class DateEdit;
class MaskedEdit;
class MultiColumnCombo;
class MultiColumnList;
class StatusLine;
class Tabs;
}  // namespace zv::ui

namespace zv::students {

class StudentWindow final : public QDialog {
    Q_OBJECT
public:
    StudentWindow(AppContext& ctx, StudentSearchRole& search, const StudentWindowOpen& open,
                  QWidget* parent = nullptr);
    ~StudentWindow() override;

    AppContext& context() const { return m_ctx; }
    // The student was found (or the window is new); a vanished student gives an empty window.
    bool holdsStudent() const { return m_holdsStudent; }
    bool isNew() const { return m_isNew; }
    qint64 intStuId() const { return m_intStuId; }
    bool busy() const { return m_busy; }
    bool addrChanged() const { return m_address->addressChanged(); }
    int activeAtLoad() const { return m_activeAtLoad; }
    const std::optional<MapPick>& pick() const { return m_address->pick(); }

    // What the trip window, the home stop and the save read of the window.
    StudentOnWindow studentOnWindow() const;
    StudentRecord typedStudent() const;

    // Below the tabs.
    void cmdOK_Click();
    void cmdExit_Click();
    void cmdShow_Click();
    void cmdGeocode_Click();
    void cmdEligibility_Click();
    void cmdUpdate_Click();
    void Print_Click();
    // General tab.
    void btnFindAddr_Click();
    void Clip_Click();
    void cmdAddPhoto_Click();
    // Addit Address tab.
    void cmdAddAddress_Click();
    void cmdEditAddress_Click();
    void lstSTU_ADDR_DblClick();
    void cmdDeleteAddress_Click();
    // Contacts tab.
    void cmdAddContact_Click();
    void cmdEditContact_Click();
    void lstSTU_CONTACTS_DblClick();
    void cmdDeleteContact_Click();
    // Stops tab.
    void cmdAddStop_Click();
    void cmdEditStop_Click();
    void lstSTU_ADDR_RIDEKIND_DblClick();
    void cmdDeleteStop_Click();
    void cmdSuggestRun_Click();
    // Special Needs tab.
    void chkSPECIAL_NEEDS_Click();
    void cmdAddSpecNeeds_Click();
    void cmdDeleteSpecNeeds_Click();

    void Enable_lstButtons(bool blnEnable);
    void Load_lstSTU_ADDR_RIDEKIND();
    void Load_lstSTU_CONTACTS();
    void Load_lstSTU_CAREFLAG();
    void Load_lstSTU_ADDR();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildGeneralTab();
    QWidget* buildAddressTab();
    QWidget* buildContactsTab();
    QWidget* buildStopsTab();
    QWidget* buildSpecialNeedsTab();
    QWidget* buildOtherTab();
    void Form_Load(const StudentWindowOpen& open);
    void loadLookups();
    void SetupUSERCAPT();
    void loadNew();
    void loadStudent(const StudentRecord& s);
    void showRecordActivity(const StudentRecord& s);
    void showCodes();
    void describeSchool();
    // The bodies of Edit, shared with the list's double-click, which traps under its own name.
    void editAddress();
    void editContact();
    void editStop();
    void saveClick();
    void applyChainOutcome(const SaveChainOutcome& out);
    void setBusy(bool busy);
    SaveChainHooks chainHooks();
    std::optional<StudentTripRow> selectedTrip() const;
    QString trapName(const char* procedure) const;
    db::Connection& routing() const;

    AppContext& m_ctx;
    StudentSearchRole& m_search;
    std::unique_ptr<maplink::MapLink> m_link;
    QPointer<maplink::MapChain> m_showStudent;  // "Show Student" while it waits
    // The General tab's address lines, "Located on Map", the map pick (Xpos, YPos) and AddrChanged.
    AddressBlock* m_address = nullptr;

    // What the hidden controls carried.
    bool m_holdsStudent = false;
    bool m_isNew = true;       // chkNEW
    qint64 m_intStuId = 0;     // txtINT_STUID
    int m_activeAtLoad = 100;  // ActiveAtLoad
    bool m_specNeedsTripsAdded = false;
    bool m_homeStopCreated = false;
    qint64 m_eligAddrId = 0;  // EligAddrId
    bool m_loading = false;
    bool m_busy = false;
    std::vector<StudentTripRow> m_trips;  // the rows of lstSTU_ADDR_RIDEKIND, in its order
    std::array<bool, UserFieldCount> m_userShown{};
    std::array<bool, UserDateCount> m_userDateShown{};

    // Frame.
    QLabel* lblTitle = nullptr;
    ui::StatusLine* lblStatus = nullptr;
    ui::Tabs* StuTab = nullptr;
    QPushButton *cmdOK = nullptr, *cmdShow = nullptr, *cmdGeocode = nullptr, *cmdEligibility = nullptr,
                *Print = nullptr, *cmdEXIT = nullptr;
    // General.
    QLineEdit *txtSTUID = nullptr, *txtFIRSTNAME = nullptr, *txtMIDDLENAME = nullptr, *txtLASTNAME = nullptr;
    ui::DateEdit* BIRTHDATE = nullptr;
    ui::MultiColumnCombo* cmbGRADE = nullptr;
    ui::MaskedEdit* Phone = nullptr;
    ui::MultiColumnCombo *cmbSCHOOL = nullptr, *cmbELIGIBILITY = nullptr;
    QLineEdit* txtSchoolname = nullptr;
    QLineEdit *txtEthnicity = nullptr, *txtEMAIL = nullptr, *txtPARENT = nullptr, *txtEmergContact = nullptr;
    QRadioButton *optMale = nullptr, *optFemale = nullptr;
    ui::MaskedEdit* EMERGPHONE = nullptr;
    ui::CheckBox *chkSPECIAL_NEEDS = nullptr, *chkHOME_STOP = nullptr, *chkLEAVE_UNATTENDED = nullptr;
    QLineEdit* txtDISTSCHOOL = nullptr;
    QPushButton *cmdUpdate = nullptr, *cmdAddPhoto = nullptr;
    QLabel* OLE1 = nullptr;
    // Addit Address.
    ui::MultiColumnList* lstSTU_ADDR = nullptr;
    QPushButton *cmdAddAddress = nullptr, *cmdEditAddress = nullptr, *cmdDeleteAddress = nullptr;
    // Contacts.
    ui::MultiColumnList* lstSTU_CONTACTS = nullptr;
    QPushButton *cmdAddContact = nullptr, *cmdEditContact = nullptr, *cmdDeleteContact = nullptr;
    // Stops.
    ui::MultiColumnList* lstSTU_ADDR_RIDEKIND = nullptr;
    QPushButton *cmdAddStop = nullptr, *cmdEditStop = nullptr, *cmdDeleteStop = nullptr,
                *cmdSuggestRun = nullptr;
    // Special Needs.
    ui::MultiColumnList *lstCAREFLAG = nullptr, *lstSTU_CAREFLAG = nullptr;
    QPushButton *cmdAddSpecNeeds = nullptr, *cmdDeleteSpecNeeds = nullptr;
    QPlainTextEdit* txtSPECNEEDSCOMMENT = nullptr;
    // Other.
    QPlainTextEdit* txtComment = nullptr;
    QGroupBox* USERDEFINED = nullptr;
    std::array<QLabel*, UserFieldCount> lblUSERCAPT{};
    std::array<QLineEdit*, UserFieldCount> USER{};
    std::array<QLabel*, UserDateCount> lblUSERDTCAPT{};
    std::array<ui::DateEdit*, UserDateCount> USERDT{};
    ui::CheckBox* chkACTIVE = nullptr;
    RecordActivityRows m_activity;  // chkACTIVE and the audit stamps
    QLineEdit* txtPUPILSYNC_STATUS = nullptr;
    ui::CheckBox* chkPUPILSYNCSTATUS = nullptr;
};

}  // namespace zv::students
