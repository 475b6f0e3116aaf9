#pragma once
// A report window of fixed lists ("Stop Reports", "Student Reports"): a choice of a few layouts of
// the program, a title, Print and Exit. Print runs the chosen list (each time on the data as it then
// stands) and shows it in a preview window of its own; the window stays open beside its opener.

#include <QWidget>
#include <functional>
#include <vector>

#include "reportengine/document.h"

class QLineEdit;
class QPushButton;

namespace zv::ui {
class MultiColumnCombo;
}

namespace zv::reports {

struct ListReport {
    QString name;  // as listed; chosen by this text, trimmed, case included
    QString description;
    // The report's pages with the typed title. Throws zv::Error with a text to show.
    std::function<report::Document(const QString& title)> run;
};

struct ListReportSettings {
    QString objectName;    // "StopReports", "frmStudentReports"
    QString caption;       // the window's title, also its heading
    QString exportFolder;  // the program folder, where the preview's export starts
    std::vector<ListReport> reports;
};

class ListReportWindow final : public QWidget {
    Q_OBJECT
public:
    ListReportWindow(ListReportSettings settings, QWidget* parent = nullptr);

    // Load_cmbWhatReport: the reports with their descriptions; none chosen.
    void loadReports();
    // Print: the report whose name is the combo's text; another text does nothing. A failure is
    // reported and the window stays. True when a preview was shown.
    bool print();

    ui::MultiColumnCombo* reportList() const { return m_reports; }
    QLineEdit* titleBox() const { return m_title; }

private:
    ListReportSettings m_settings;
    ui::MultiColumnCombo* m_reports;
    QLineEdit* m_title;
    QPushButton* m_print;
    QPushButton* m_exit;
};

}  // namespace zv::reports
