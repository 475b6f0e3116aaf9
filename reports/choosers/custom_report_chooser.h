#pragma once
// The window "Reports": the customised reports enrolled in one group of the catalogue. The user
// picks one, types a title and presses Print; the report processor prepares its data, and the
// report shows in the program's one report viewer. The opener decides the group, the scope (the run
// selection or the open run) and the sort keys.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/context.h"
#include "reports/processor/custom_report.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::report {
class ReportViewerWindow;
}

namespace zv::ui {
class MultiColumnCombo;
}

namespace zv::reports {

class PrepStatusPanel;

struct ChooserSettings {
    QString formTitle;  // "Run Search Reports", "Run Reports"
    QString group;      // "RUNSEARCH", "RUNS", "RUNDIR"
    QString product = QStringLiteral("Zivavid");
    bool needLoop = true;  // the whole selection; false: the open run
    QString sort[3] = {QStringLiteral("Run"), QStringLiteral("RunSeq"), QStringLiteral("RunSeq")};
    QString sortBy[3] = {QStringLiteral("ASC"), QStringLiteral("ASC"), QStringLiteral("ASC")};

    // The loop flag and the sort keys on a report processor (the run program's or the student
    // program's), as Print hands them over.
    template <class Processor>
    void applyTo(Processor& processor) const {
        processor.NeedLoop = needLoop;
        processor.RptSort1 = sort[0];
        processor.RptSort2 = sort[1];
        processor.RptSort3 = sort[2];
        processor.RptSortBy1 = sortBy[0];
        processor.RptSortBy2 = sortBy[1];
        processor.RptSortBy3 = sortBy[2];
    }
};

class CustomReportChooser final : public QWidget {
    Q_OBJECT
public:
    CustomReportChooser(AppContext& ctx, ChooserSettings settings, QWidget* parent = nullptr);

    // Where the run report processor reads the selection and the open run, at each Print.
    void setSources(std::function<RunSelection()> selection, std::function<std::optional<OpenRun>()> openRun);
    // Another program's preparation in place of the run report processor (the student reports).
    void setPreparation(PrepareReport prepare) { m_prepare = std::move(prepare); }

    // Load_cmbWhatRpt: the group's reports, by name. A catalogue that cannot be read is reported.
    void loadReports();
    // Print: prepares and shows the chosen report; a failure is reported and the window stays.
    // True when the report is shown.
    bool print();

    const std::vector<CatalogueEntry>& entries() const { return m_entries; }
    ui::MultiColumnCombo* reportList() const { return m_reports; }
    QLineEdit* titleBox() const { return m_title; }
    PrepStatusPanel* status() const { return m_status; }
    // The program's one viewer window, made by the first Print.
    static report::ReportViewerWindow* viewer();

private:
    AppContext& m_ctx;
    ChooserSettings m_settings;
    std::function<RunSelection()> m_selection;
    std::function<std::optional<OpenRun>()> m_openRun;
    PrepareReport m_prepare;
    std::vector<CatalogueEntry> m_entries;
    std::shared_ptr<report::RptHandler> m_handler;  // of the last Print

    QLabel* m_formTitle;
    ui::MultiColumnCombo* m_reports;
    QLineEdit* m_title;
    PrepStatusPanel* m_status;
    QPushButton* m_print;
    QPushButton* m_exit;
};

}  // namespace zv::reports
