#pragma once
// "Backup Q.O.R. Zivavid Database" (frmBackup): writes QORBACK.ZIP into the chosen folder, stamps
// LASTBACKUP and remembers the folder. The archive is written on a thread of its own, with a progress
// bar and a live Cancel; a good backup shows no message, a failed or cancelled one says so and keeps
// the earlier archive, the stamp and the stored folder as they were.

#include <QWidget>
#include <atomic>
#include <memory>

#include "foundation/context.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace zv::dbtools {

class BackupWindow final : public QWidget {
    Q_OBJECT
public:
    explicit BackupWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~BackupWindow() override;
    void OK_Click();
    void Browse_Click();
    void Cancel_Click();
    void Exit_Click();
    bool busy() const { return m_run != nullptr; }

Q_SIGNALS:
    // A backup that OK started has ended, written, failed or cancelled, and its outcome is shown.
    void backupEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Run;
    void build();
    void Form_Load();
    void start(const QString& folder);
    void finish(int number, const QString& failure);
    // Waits for the run's thread and gives the window back to the person.
    void endRun();

    AppContext& m_ctx;
    QLineEdit* m_backPath = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_exit = nullptr;
    std::unique_ptr<Run> m_run;
    int m_runs = 0;
};

}  // namespace zv::dbtools
