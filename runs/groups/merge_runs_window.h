#pragma once
// MergeRun, "Merge Runs": moves every stop of the chosen run to the end of the run open in the run editor.
// Opened modal by the editor's "Merge With Another Run".
//
//     MergeRunWindow w(ctx, editor->runId());
//     w.exec();

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zv {
class AppContext;
}
namespace zv::ui {
class MultiColumnCombo;
}

namespace zv::runs {

class MergeRunWindow final : public QDialog {
    Q_OBJECT
public:
    MergeRunWindow(AppContext& ctx, const QString& origRun, QWidget* parent = nullptr);
    ~MergeRunWindow() override;

    void Merge_Click();
    ui::MultiColumnCombo& runCombo() { return *m_cmbRun; }
    QString statusText() const;

private:
    AppContext& m_ctx;
    QTimer m_timer1;
    QLineEdit* m_origRun = nullptr;
    ui::MultiColumnCombo* m_cmbRun = nullptr;
    QLabel* m_statusMsg = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace zv::runs
