#pragma once
// Pupilsync's window "frmPupilsync" ("Update Students"): the fields the update copies, the reports
// and the utilities, the converter's start, the update, the reports and the deletion of inactive
// students.

#include <QWidget>
#include <vector>

#include "foundation/context.h"
#include "studentimport/update/update_options.h"
#include "studentimport/update/update_reports.h"

class QPushButton;
class QRadioButton;

namespace zv::ui {
class CheckBox;
class StatusLine;
class Tabs;
}  // namespace zv::ui

namespace zv::studentimport {

class UpdateWindow final : public QWidget {
    Q_OBJECT
public:
    explicit UpdateWindow(AppContext& ctx, QWidget* parent = nullptr);

    UpdateOptions readOptions() const;
    // The reports the "Report" button runs, in their order, with the chosen mode.
    std::vector<ReportChoice> readReportChoices() const;

    void cmdConvert_Click();
    void cmdUpdate_Click();
    void cmdReport_Click();
    void cmdDelInactiveStus_Click();
    void cmdEXIT_Click();

    // Where the reports go: a preview window each, unless a test takes them.
    std::function<void(report::Document)> showReport;

private:
    void buildWindow();
    void say(const QString& text, const QColor& background = {});
    // A done step or the end of the run, in the suite's status line style.
    void sayDone(const QString& text);
    void sayProgress(const QString& text);
    void runReports(const std::vector<ReportChoice>& choices);
    ui::CheckBox* box(const QString& name) const;
    bool selected(const QString& name) const;

    AppContext& m_ctx;
    ui::Tabs* m_tabs = nullptr;
    ui::StatusLine* m_status = nullptr;
    QPushButton* m_delete = nullptr;
};

}  // namespace zv::studentimport
