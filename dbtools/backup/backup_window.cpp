/*
 * Asks for a folder and writes the backup on a thread of its own, so that the window can show
 * progress and take a Cancel. OK_Click leads to start, which makes a Run; the thread reaches the
 * window only through queued calls, the last of them to finish. Widgets and m_run are touched on
 * the window's thread alone, and the one thing both sides share is the atomic cancel flag. Whether
 * a run finishes or the window closes, endRun joins the thread and frees the form.
 */
#include "dbtools/backup/backup_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "dbtools/backup/backup_store.h"
#include "dbtools/shared/choice_window.h"
#include "dbtools/shared/shared_files.h"
#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"

namespace zv::dbtools {

// One backup: its folder, its flag, and the thread that writes it (none until the event loop starts it).
struct BackupWindow::Run {
    int number = 0;  // which of the window's runs, so that a late call of an ended one is known
    QString folder;
    // Shared because the thread's ArchiveWatch holds the flag as well as this struct.
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
    QThread* thread = nullptr;
};

BackupWindow::BackupWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup Q.O.R. Zivavid Database"));
    build();
    Form_Load();
}

// The thread's function uses the window, so it must have ended before the window goes. The flag is
// set first to keep the wait short; the child widgets that endRun touches still exist here.
BackupWindow::~BackupWindow() {
    if (m_run) {
        m_run->cancelled->store(true);
        endRun();
    }
}

void BackupWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headingLabel(QStringLiteral("Label1"), windowTitle(), this));
    outer->addWidget(
        colouredLine(QStringLiteral("Label2"),
                     QStringLiteral("Warning! - Make sure there is no one else using Q.O.R. Zivavid "
                                    "while you backup the database."),
                     QColor(0xc0, 0, 0), this));
    outer->addWidget(
        colouredLine(QStringLiteral("Label3"),
                     QStringLiteral("PLEASE NOTE! - your existing backup in the path you specify will be "
                                    "replaced with the new backup file."),
                     QColor(0, 0, 0xc0), this));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Backup to &Where?"), this);
    label->setObjectName(QStringLiteral("Label4"));
    m_backPath = ui::textBox(QStringLiteral("BackPath"));
    label->setBuddy(m_backPath);
    auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
    browse->setObjectName(QStringLiteral("Browse"));
    m_browse = browse;
    row->addWidget(label);
    row->addWidget(m_backPath, 1);
    row->addWidget(browse);
    outer->addLayout(row);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    // Whole percents, the scale to which the thread's 0 to 1 is converted.
    m_progress->setRange(0, 100);
    QSizePolicy keep = m_progress->sizePolicy();
    // The hidden bar keeps its place, so the layout doesn't jump when a backup starts.
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);
    m_progress->hide();
    outer->addWidget(m_progress);
    outer->addStretch();
    auto* buttons = new ui::ButtonRow(this);
    m_ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    m_cancel = buttons->add(QStringLiteral("Cancel"), QStringLiteral("&Cancel"));
    m_cancel->hide();
    buttons->addStretch();
    m_exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("E&xit"));
    outer->addWidget(buttons);
    ui::setDefaultButton(m_ok);
    ui::setCancelButton(m_exit);
    connect(browse, &QPushButton::clicked, this, &BackupWindow::Browse_Click);
    connect(m_ok, &QPushButton::clicked, this, &BackupWindow::OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &BackupWindow::Cancel_Click);
    connect(m_exit, &QPushButton::clicked, this, &BackupWindow::Exit_Click);
    setMinimumWidth(560);
}

void BackupWindow::Form_Load() {
    trap(m_ctx, QStringLiteral("Form_Load of Module: frmBackup."), [&] {
        // GetBackupPath gives a single space when no folder is stored; trimming makes it empty,
        // and the program's own folder is offered instead.
        const QString folder = GetBackupPath(m_ctx.connection(Database::Work)).trimmed();
        m_backPath->setText(folder.isEmpty() ? m_ctx.paths.progPath : folder);
    });
}

void BackupWindow::Browse_Click() {
    const std::optional<QString> chosen = sys::files().choose(
        {.kind = sys::FileQuestion::Kind::Folder,
         .title = QStringLiteral("Backup to Where Path"),
         .initialDir =
             m_backPath->text().trimmed().isEmpty() ? m_ctx.paths.progPath : m_backPath->text().trimmed()});
    // No choice, or an empty one, leaves the box as it was.
    if (chosen && !chosen->isEmpty()) {
        m_backPath->setText(existingFolder(*chosen, QStringLiteral("backup")));
    }
}

void BackupWindow::OK_Click() {
    // One run at a time: a second start would replace m_run and lose the pointer to a thread still
    // at work.
    if (m_run) {
        return;
    }
    const std::optional<QString> chosen =
        askedFolder(m_backPath->text(), QStringLiteral("backup"), QStringLiteral("Backup Folder Not Found"));
    if (chosen) {
        start(*chosen);
    }
}

void BackupWindow::start(const QString& folder) {
    m_run = std::make_unique<Run>();
    // Numbers are not used twice in one window, so a call queued for an ended run can't be taken
    // for one of the next.
    m_run->number = ++m_runs;
    m_run->folder = folder;
    m_ok->setEnabled(false);
    m_exit->setEnabled(false);
    m_backPath->setEnabled(false);
    m_browse->setEnabled(false);
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->setEnabled(true);
    m_cancel->show();
    // Balanced by the single restore in endRun, which must therefore run once for each start.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The thread starts from the event loop: a Cancel pressed before then stops the backup before it
    // has written anything.
    QTimer::singleShot(0, this, [this, number = m_runs] {
        if (!m_run || m_run->number != number) {
            return;  // ended meanwhile
        }
        Run* run = m_run.get();
        // The paths, folder and flag are copied on the window's thread and captured by value, so
        // the thread reads neither m_ctx nor the Run.
        const Paths paths = m_ctx.paths;
        const QString target = run->folder;
        const std::shared_ptr<const std::atomic_bool> cancelled = run->cancelled;
        run->thread = QThread::create([this, number, paths, target, cancelled] {
            // The writer calls this on its own thread, so the bar is set through a queued call:
            // 0.426 arrives as 43.
            const ArchiveWatch watch{[this](double done) {
                                         QMetaObject::invokeMethod(
                                             this, [this, done] { m_progress->setValue(qRound(done * 100)); },
                                             Qt::QueuedConnection);
                                     },
                                     cancelled};
            QString failure;
            // An exception leaving the thread's function would end the program, so a failure
            // travels to finish as text. Empty text means success.
            try {
                writeBackup(paths, target, watch);
            } catch (const Error& e) {
                failure = e.description();
            } catch (const std::exception& e) {
                failure = QString::fromLocal8Bit(e.what());
            }
            // Must be queued: finish calls endRun, which waits for this thread and so can't run on
            // it. Qt drops queued calls whose receiver has been destroyed.
            QMetaObject::invokeMethod(
                this, [this, number, failure] { finish(number, failure); }, Qt::QueuedConnection);
        });
        run->thread->start();
    });
}

// Only asks; the run ends when the writer has seen the flag and finish arrives. The disabled
// button shows that the request was taken. If the archive was already complete, the backup counts
// as made.
void BackupWindow::Cancel_Click() {
    if (m_run) {
        m_run->cancelled->store(true);
        m_cancel->setEnabled(false);
    }
}

// Needs a run in m_run. It blocks until the thread has returned, because a QThread must not be
// deleted while running. A run ended before its thread was created has nothing to wait for.
void BackupWindow::endRun() {
    if (m_run->thread != nullptr) {
        m_run->thread->wait();
        delete m_run->thread;
    }
    m_run.reset();
    QApplication::restoreOverrideCursor();
    m_progress->hide();
    m_cancel->hide();
    m_ok->setEnabled(true);
    m_exit->setEnabled(true);
    m_backPath->setEnabled(true);
    m_browse->setEnabled(true);
}

void BackupWindow::finish(int number, const QString& failure) {
    if (!m_run || m_run->number != number) {
        return;  // a run the closing of the window ended
    }
    // Taken out before endRun destroys the Run that holds them.
    const QString folder = m_run->folder;
    const bool cancelled = m_run->cancelled->load();
    endRun();
    trap(m_ctx, QStringLiteral("OK_Click of Module: frmBackup."), [&] {
        if (!failure.isEmpty()) {
            // With the flag set, a failure is told as a cancellation, not as an error.
            if (cancelled) {
                // A failed write leaves an earlier archive in place, so a file found here is the
                // earlier one, and the message can say which case it was.
                const bool earlier =
                    QFileInfo(sys::joinPath(folder, QString::fromLatin1(BackupArchiveName))).isFile();
                sys::showMessage(
                    earlier
                        ? QStringLiteral(
                              "The backup was cancelled.\n\nThe earlier backup in %1 was kept as it was.")
                              .arg(folder)
                        : QStringLiteral("The backup was cancelled; nothing was written in %1.").arg(folder),
                    QStringLiteral("Backup Cancelled"), sys::Buttons::Ok, sys::Icon::Information);
            } else {
                sys::showMessage(
                    QStringLiteral(
                        "The backup was not made: %1\n\nAn earlier backup in %2 was kept as it was.")
                        .arg(failure, folder),
                    QStringLiteral("Backup Failed"), sys::Buttons::Ok, sys::Icon::Warning);
            }
            return;
        }
        // Reached only after success, so neither a failed nor a cancelled backup changes the stamp
        // or the stored folder.
        stampOrReport(m_ctx.connection(Database::Zivavid), QStringLiteral("LASTBACKUP"),
                      QStringLiteral("UpdateLastBackup"));
        SaveBackupPath(m_ctx.connection(Database::Work), folder);
        m_backPath->setText(folder);
    });
    // Sent after success, failure and cancellation alike, but not for a run that closing the
    // window ended.
    Q_EMIT backupEnded();
}

void BackupWindow::closeEvent(QCloseEvent* event) {
    // Closing the window cancels a backup; the earlier archive stays.
    if (m_run) {
        // The window waits here for the writer to stop. The finish call that the thread may still
        // have queued then finds no run of its number and returns.
        m_run->cancelled->store(true);
        endRun();
    }
    QWidget::closeEvent(event);
}

void BackupWindow::Exit_Click() {
    close();
}

}  // namespace zv::dbtools
