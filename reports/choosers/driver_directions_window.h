#pragma once
// The window "Driver Directions Report": the directions of one run in one of three appearances,
// previewed and, with "Export to File", also written to a file.

#include <QWidget>

#include "foundation/context.h"
#include "reportengine/document.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zv::report {
class ExportPanel;
}

namespace zv::reports {

class PrepStatusPanel;

class DriverDirectionsWindow final : public QWidget {
    Q_OBJECT
public:
    DriverDirectionsWindow(AppContext& ctx, QWidget* parent = nullptr);

    void setRunId(const QString& runId);
    // Print: true when the preview was shown (and, when exporting, the file written).
    bool print();

    // The pages of an appearance for a run, as Print shows them. Throws zv::Error.
    report::Document directions(const QString& appearance, const QString& runId);

    QComboBox* appearance() const { return m_appearance; }
    report::ExportPanel* exportPanel() const { return m_export; }
    PrepStatusPanel* status() const { return m_status; }

private:
    AppContext& m_ctx;
    QComboBox* m_appearance;
    QLineEdit* m_runId;
    report::ExportPanel* m_export;
    PrepStatusPanel* m_status;
    QPushButton* m_print;
    QPushButton* m_exit;
};

// Opens the window for a run (modeless).
DriverDirectionsWindow* showDriverDirections(AppContext& ctx, QWidget* parent, const QString& runId);

}  // namespace zv::reports
