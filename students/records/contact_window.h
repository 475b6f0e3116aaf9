#pragma once
// The contact window "Contact Maintenance" (frmContact): one contact person of a student and the
// relationship to that student. OK checks the last name, writes contact and link in one
// transaction and closes; a failed write is reported and the window stays open with its fields.

#include <QDialog>
#include <array>
#include <optional>

#include "foundation/context.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class MaskedEdit;
class Tabs;
}  // namespace zv::ui

namespace zv::students {

class AddressBlock;
struct StudentContact;

class ContactWindow final : public QDialog {
    Q_OBJECT
public:
    // With a contact id the window opens that contact of the student; when it or its link is gone
    // the window tells the user and holds nothing (see holdsContact()).
    ContactWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> contactId,
                  QWidget* parent = nullptr);
    ~ContactWindow() override;

    bool holdsContact() const { return m_holdsContact; }
    bool isNew() const { return m_new; }  // chkNEW
    qint64 contactId() const { return m_contactId; }
    bool stored() const { return m_stored; }

    void cmdOK_Click();
    void cmdExit_Click();

private:
    void build();
    void load(const StudentContact& contact);
    StudentContact shownContact() const;
    void save();

    AppContext& m_ctx;
    qint64 m_intStuId = 0;
    qint64 m_contactId = 0;
    bool m_new = true;
    bool m_holdsContact = true;
    bool m_stored = false;
    bool m_saving = false;
    int m_loadedActive = 100;  // LoadedActive: 1 or 0 as loaded, 100 for a new contact

    ui::Tabs* SSTab1 = nullptr;
    ui::CheckBox* chkACTIVE = nullptr;
    QLineEdit *txtFIRSTNAME = nullptr, *txtLASTNAME = nullptr, *txtPHONEDESC = nullptr, *txtEMAIL = nullptr,
              *txtRELATION = nullptr;
    AddressBlock* m_address = nullptr;  // the address lines of the frame "Address"
    ui::MaskedEdit* Phone = nullptr;
    std::array<ui::MaskedEdit*, 3> additPhone{};
    std::array<QLineEdit*, 3> additPhoneDesc{};
    QPlainTextEdit* txtCOMMENT = nullptr;
    QPushButton *cmdOK = nullptr, *cmdExit = nullptr;
};

}  // namespace zv::students
