#include "dbtools/backup/backup_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/backup/backup_store.h"
#include "dbtools/shared/choice_window.h"
#include "dbtools/shared/shared_files.h"
#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"

namespace zv::dbtools {

BackupWindow::BackupWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup Q.O.R. Zivavid Database"));
    build();
    Form_Load();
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
    row->addWidget(label);
    row->addWidget(m_backPath, 1);
    row->addWidget(browse);
    outer->addLayout(row);
    outer->addStretch();
    auto* buttons = new ui::ButtonRow(this);
    m_ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    buttons->addStretch();
    m_exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("E&xit"));
    outer->addWidget(buttons);
    ui::setDefaultButton(m_ok);
    ui::setCancelButton(m_exit);
    connect(browse, &QPushButton::clicked, this, &BackupWindow::Browse_Click);
    connect(m_ok, &QPushButton::clicked, this, &BackupWindow::OK_Click);
    connect(m_exit, &QPushButton::clicked, this, &BackupWindow::Exit_Click);
    setMinimumWidth(560);
}

void BackupWindow::Form_Load() {
    trap(m_ctx, QStringLiteral("Form_Load of Module: frmBackup."), [&] {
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
    if (chosen && !chosen->isEmpty()) {
        m_backPath->setText(existingFolder(*chosen, QStringLiteral("backup")));
    }
}

void BackupWindow::OK_Click() {
    trap(m_ctx, QStringLiteral("OK_Click of Module: frmBackup."), [&] {
        QString folder;
        try {
            folder = existingFolder(m_backPath->text(), QStringLiteral("backup"));
        } catch (const Error& e) {
            sys::showMessage(
                QStringLiteral("Oops, %1  Please enter a folder that exists, or use the Browse button.")
                    .arg(e.description()),
                QStringLiteral("Backup Folder Not Found"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        m_ok->setEnabled(false);
        m_exit->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto done = [&] {
            QApplication::restoreOverrideCursor();
            m_ok->setEnabled(true);
            m_exit->setEnabled(true);
        };
        try {
            writeBackup(m_ctx.paths, folder);
        } catch (const Error& e) {
            done();
            sys::showMessage(
                QStringLiteral("The backup was not made: %1\n\nAn earlier backup in %2 was kept as it was.")
                    .arg(e.description(), folder),
                QStringLiteral("Backup Failed"), sys::Buttons::Ok, sys::Icon::Warning);
            return;
        }
        done();
        stampOrReport(m_ctx.connection(Database::Zivavid), QStringLiteral("LASTBACKUP"),
                      QStringLiteral("UpdateLastBackup"));
        SaveBackupPath(m_ctx.connection(Database::Work), folder);
        m_backPath->setText(folder);
    });
}

void BackupWindow::Exit_Click() {
    close();
}

}  // namespace zv::dbtools
