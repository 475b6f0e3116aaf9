#pragma once
// The windows "Run Reports" (every run of the selection) and "Run / Stops Reports" (the run open in
// the editor): one of the fixed reports of a table, prepared and previewed, or exported to a file.

#include <QWidget>
#include <functional>
#include <span>

#include "foundation/context.h"
#include "reportengine/export.h"
#include "reports/choosers/fixed_reports.h"

class QLineEdit;
class QMenuBar;
class QPushButton;

namespace zv::report {
class ExportPanel;
}

namespace zv::ui {
class MultiColumnCombo;
}

namespace zv::reports {

class PrepStatusPanel;

struct FixedMenu {
    const char* title;
    std::vector<std::pair<const char*, int>> entries;  // caption, row of the table
};

struct FixedChooserSettings {
    QString objectName;  // "RunReports", "frmRunStopReports"
    QString caption;     // the window's title
    QString heading;
    std::span<const FixedReport> table;
    int descriptionWidth = 4500;  // twips
    std::vector<FixedMenu> menus;
    // The names that the export panel's format options propose, when they differ from the defaults.
    std::function<QString(report::ExportFormat)> exportOptionName;
};

class FixedReportChooser final : public QWidget {
    Q_OBJECT
public:
    FixedReportChooser(AppContext& ctx, FixedChooserSettings settings, FixedReportScope scope,
                       QWidget* parent = nullptr);

    // Load_cmbWhatReport: the table's rows; none chosen.
    void loadReports();
    // Chooses a report by its name, as a menu entry does.
    void chooseReport(const QString& name);
    // Print: prepares and previews (or exports) the chosen report. A failure is reported and the
    // window stays. True when a report was shown or written.
    bool print();

    ui::MultiColumnCombo* reportList() const { return m_reports; }
    QLineEdit* titleBox() const { return m_title; }
    report::ExportPanel* exportPanel() const { return m_export; }
    PrepStatusPanel* status() const { return m_status; }
    QMenuBar* menus() const { return m_menus; }

private:
    AppContext& m_ctx;
    FixedChooserSettings m_settings;
    FixedReportScope m_scope;
    QMenuBar* m_menus;
    ui::MultiColumnCombo* m_reports;
    QLineEdit* m_title;
    report::ExportPanel* m_export;
    PrepStatusPanel* m_status;
    QPushButton* m_print;
    QPushButton* m_exit;
};

// The settings of the two windows: their tables and menus.
FixedChooserSettings runListChooserSettings();
FixedChooserSettings singleRunChooserSettings();

}  // namespace zv::reports
