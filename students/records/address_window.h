#pragma once
// The address window "Address Maintenance" (frmAddress): one further address of a student, new or
// stored. OK checks the type and the address line, writes the row (one transaction), asks the map
// for the position of a new address or an edited address line, confirms and closes. The ELIGIBLE
// address opens with only its comment open for editing.

#include <QDialog>
#include <optional>

#include "foundation/context.h"

class QPlainTextEdit;
class QPushButton;

namespace zv::ui {
class MaskedEdit;
class MultiColumnCombo;
class StatusLine;
}  // namespace zv::ui

namespace zv::students {

class AddressBlock;
struct StudentAddress;

class AddressWindow final : public QDialog {
    Q_OBJECT
public:
    // With an address number the window opens that row; when the row is gone it tells the user and
    // holds nothing (see holdsAddress()).
    AddressWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> addressId,
                  QWidget* parent = nullptr);
    ~AddressWindow() override;

    bool holdsAddress() const { return m_holdsAddress; }
    // chkNEW: OK adds a row. Cleared as soon as the row is stored.
    bool isNew() const { return m_new; }
    qint64 addressId() const { return m_addressId; }
    bool stored() const { return m_stored; }
    bool saving() const { return m_saving; }

    void cmdOK_Click();
    void cmdExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void load(const StudentAddress& address);
    void lockForMainAddress();
    StudentAddress shownAddress() const;
    std::optional<QString> chosenType() const;
    bool save();
    void geocode();
    void showProblem(const QString& text, const QString& title, QWidget* control);

    AppContext& m_ctx;
    qint64 m_intStuId = 0;
    qint64 m_addressId = 0;
    bool m_new = true;
    bool m_holdsAddress = true;
    bool m_loading = false;
    bool m_saving = false;
    bool m_stored = false;
    QString m_loadedType;  // the row's type as it was read

    ui::MultiColumnCombo* cmbPLACEKIND = nullptr;
    AddressBlock* m_address = nullptr;  // the address lines, "Located on Map" and AddressChanged
    ui::MaskedEdit* Phone = nullptr;
    QPlainTextEdit* txtCOMMENT = nullptr;
    QPushButton *cmdOK = nullptr, *cmdExit = nullptr;
    ui::StatusLine* lblStatus = nullptr;
};

}  // namespace zv::students
