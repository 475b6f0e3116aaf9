#pragma once
// The school editor "School Maintenance" (frmSchool): one school, new or stored. OK checks and
// saves it in one transaction and keeps the window open; a new or moved school is then located
// on the map, or takes the position picked there. It also shows the school on the map, creates
// its school stop and opens its grade groups.

#include <QDialog>
#include <array>
#include <optional>

#include "foundation/context.h"
#include "places/schools/school_record.h"
#include "platform/system/seams.h"
#include "students/map/record_activity.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class MaskedEdit;
class MultiColumnCombo;
class StatusLine;
class Tabs;
class TimeEdit;
}  // namespace zv::ui

namespace zv::students {
class AddressBlock;
}

namespace zv::places {

class SchoolEditor final : public QDialog {
    Q_OBJECT
public:
    // `existing` is the stored school to edit, or nothing for a new one.
    SchoolEditor(AppContext& ctx, std::optional<SchoolRecord> existing, QWidget* parent = nullptr);
    ~SchoolEditor() override;

    bool isNew() const { return m_storedCode.isEmpty(); }
    // The code under which the school is stored (txtSchoolInternal); empty while it is new.
    const QString& storedCode() const { return m_storedCode; }
    // The school as the window shows it.
    SchoolRecord shownSchool() const;
    bool saving() const { return m_saving; }

    void cmdOK_Click();
    void cmdEXIT_Click();
    void btnFindAddr_Click();
    void Clip_Click();
    void cmdShowSchools_Click();
    void Agetiers_Click();
    void cmdCreateStop_Click();

Q_SIGNALS:
    void saved(const QString& code);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void load(const SchoolRecord& school);
    bool save();
    void locateAfterSave(const QString& code, bool pickStored);
    void showProblem(const QString& text, const QString& title, QWidget* control, sys::Icon icon);
    void flashStatus(const QString& text);
    void refreshLocated(const QString& code);
    QString trapName(const char* procedure) const;

    AppContext& m_ctx;
    QString m_storedCode;
    bool m_lastSavedActive = true;
    bool m_saving = false;
    students::AddressBlock* m_address;  // the address lines, the map pick and the typed-address mark
    students::RecordActivityRows m_activity;
    QString m_pendingGradeCode;  // a new school's grade groups, kept under this code until saved

    ui::Tabs* m_tabs = nullptr;
    QLineEdit* txtSchool = nullptr;
    QLineEdit* txtSchoolName = nullptr;
    ui::MultiColumnCombo* cmbCAMPUSKIND = nullptr;
    ui::MultiColumnCombo* cmbAREAMARK = nullptr;
    ui::MaskedEdit *PHONE = nullptr, *FAX = nullptr;
    QLineEdit *txtEMAIL = nullptr, *txtContact = nullptr, *txtPrincipal = nullptr, *txtSecretary = nullptr;
    std::array<ui::TimeEdit*, 6> m_bellTimes{};
    std::array<QLineEdit*, 6> m_bellDescriptions{};
    QPlainTextEdit* txtComment = nullptr;
    ui::CheckBox* chkACTIVE = nullptr;
    QPushButton* cmdCreateStop = nullptr;
    ui::StatusLine* lblStatus = nullptr;
};

}  // namespace zv::places
