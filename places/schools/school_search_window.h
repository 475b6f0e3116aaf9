#pragma once
// "Search Schools" (frmSchoolSearch), the school program's first window: finds schools by name,
// type, location, map state and grade groups; opens the school editor on a new or the selected
// school; deletes a school that nothing depends on; locates the found schools on the map and shows
// them there.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "foundation/context.h"
#include "places/schools/school_editor.h"

class QLineEdit;
class QLabel;

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class Tabs;
}  // namespace zv::ui

namespace zv::places {

class SchoolSearchWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SchoolSearchWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~SchoolSearchWindow() override;

    // The query of the last search that found schools.
    const std::optional<db::Sql>& keptQuery() const { return m_keptSql; }
    // The open editor, if any.
    SchoolEditor* editor() const { return m_editor; }

    void cmdFind_Click();
    void cmdReset_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdGeocode_Click();
    void cmdShowSchools_Click();
    void cmdExit_Click();
    // Runs the kept query again, keeping the selected school selected when it is still listed.
    void Load_lstSchool();

protected:
    // Closing the window drops a "Show Schools" still waiting.
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void fillList(const db::Rows& rows);
    void showCount();
    QString selectedCode() const;
    void selectCode(const QString& code);
    void openEditor(std::optional<QString> code);
    bool needsSearch();
    QString trapName(const char* procedure) const;

    AppContext& m_ctx;
    std::optional<db::Sql> m_keptSql;
    QPointer<SchoolEditor> m_editor;

    ui::Tabs* schoolTab = nullptr;
    QLineEdit* txtSCHOOLNAME = nullptr;
    ui::MultiColumnCombo* cmbCAMPUSKIND = nullptr;
    ui::MultiColumnCombo* cmbAREAMARK = nullptr;
    ui::CheckBox* chkNoGeocode = nullptr;
    ui::CheckBox* chkGeocode = nullptr;
    ui::MultiColumnList* cmbAgetier = nullptr;
    ui::MultiColumnList* lstSchool = nullptr;
    QLabel* lblNumSelected = nullptr;
    QLineEdit* txtNumSelected = nullptr;
};

}  // namespace zv::places
