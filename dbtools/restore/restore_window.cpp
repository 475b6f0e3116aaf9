#include "dbtools/restore/restore_window.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/backup/backup_store.h"
#include "dbtools/restore/restore_files.h"
#include "foundation/connections.h"
#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"

namespace zv::dbtools {

void openRestoreConnection(AppContext& ctx) {
    ctx.work = db::Connection::open(databaseFile(ctx.paths, Database::Work), db::OpenMode::ReadWrite,
                                    db::Links::Leave);
}

RestoreWindow::RestoreWindow(AppContext& ctx, QWidget* parent)
    : ChoiceWindow(
          ctx,
          {.objectName = QStringLiteral("frmRestore"),
           .caption = QStringLiteral("Restore Q.O.R. Zivavid Database"),
           .frameCaption = QStringLiteral("Restore What"),
           .pleaseNote = QStringLiteral("PLEASE NOTE! - your existing files will be replaced by the "
                                        "information on your backup copy."),
           .warning = QStringLiteral("Warning! - Make sure there is no one else using Q.O.R. Zivavid "
                                     "while you restore the database."),
           .enterPressesOk = false},
          parent) {
    auto* grid = new QGridLayout;
    const auto addRow = [&](int row, const QString& labelName, const QString& caption, const QString& boxName,
                            const QString& buttonName) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(labelName);
        auto* box = ui::textBox(boxName);
        label->setBuddy(box);
        auto* button = new QPushButton(QStringLiteral("Browse"), this);
        button->setObjectName(buttonName);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row, 2);
        grid->setColumnStretch(1, 1);
        return std::pair{box, button};
    };
    const auto [back, browse] = addRow(0, QStringLiteral("Label4"), QStringLiteral("Restore &from Where?"),
                                       QStringLiteral("BackPath"), QStringLiteral("Browse"));
    const auto [rest, restBrowse] = addRow(1, QStringLiteral("Label5"), QStringLiteral("Restore &to Where?"),
                                           QStringLiteral("RestPath"), QStringLiteral("RestBrowse"));
    m_backPath = back;
    m_restPath = rest;
    ownRows().addLayout(grid);
    connect(browse, &QPushButton::clicked, this, &RestoreWindow::Browse_Click);
    connect(restBrowse, &QPushButton::clicked, this, &RestoreWindow::RestBrowse_Click);
    Form_Load();
}

void RestoreWindow::Form_Load() {
    trap(m_ctx, procedure(QStringLiteral("Form_Load")), [&] {
        const QString folder = GetBackupPath(m_ctx.connection(Database::Work)).trimmed();
        m_backPath->setText(folder.isEmpty() ? m_ctx.paths.progPath : folder);
        m_restPath->setText(m_ctx.paths.dataPath);
    });
}

void RestoreWindow::Browse_Click() {
    const std::optional<QString> chosen =
        sys::files().choose({.kind = sys::FileQuestion::Kind::Open,
                             .title = QStringLiteral("Backup to Where Path"),
                             .initialDir = m_backPath->text().trimmed(),
                             .filter = QStringLiteral("Backup Files (*.zip);;All Files (*)"),
                             .defaultExt = QStringLiteral("zip")});
    if (chosen && !chosen->isEmpty()) {
        m_backPath->setText(QFileInfo(*chosen).absolutePath() + QLatin1Char('/'));
    }
}

void RestoreWindow::RestBrowse_Click() {
    const std::optional<QString> chosen =
        sys::files().choose({.kind = sys::FileQuestion::Kind::Folder,
                             .title = QStringLiteral("Restore to Where Path"),
                             .initialDir = m_ctx.paths.dataPath});
    if (chosen && !chosen->isEmpty()) {
        m_restPath->setText(QFileInfo(*chosen).absoluteFilePath() + QLatin1Char('/'));
    }
}

void RestoreWindow::OK_Click() {
    const QString archive = archiveIn(m_backPath->text());
    if (archive.isEmpty()) {
        sys::showMessage(
            QStringLiteral("Sorry, no backup file was found in the Restore From Where Path you entered.  "
                           "Please enter a different Restore From Where Path or try and use the Browse "
                           "button to locate the backup file."),
            QStringLiteral("Backup File Not Found"), sys::Buttons::Ok, sys::Icon::Question);
        return;
    }
    std::vector<SharedFile> chosen;
    if (routingTicked()) {
        chosen.push_back(SharedFile::Routing);
    }
    if (tripTicked()) {
        chosen.push_back(SharedFile::Trip);
    }
    std::vector<RestoreTarget> targets;
    try {
        targets = restoreTargets(m_ctx.paths, m_restPath->text(), chosen);
    } catch (const Error& e) {
        refuseFolder(e.description(), QStringLiteral("Restore Folder Not Found"));
        return;
    }
    beginWork();
    showStatus(WorkingYellow, QStringLiteral("Preparing Data for restore.  This may take a few moments..."));
    std::vector<PreparedFile> prepared;
    try {
        prepared = prepareRestore(archive, targets);
        showStatus(WorkingRed, QStringLiteral("Now restoring database...."));
        putInPlace(prepared);
    } catch (const Error& e) {
        discard(prepared);
        endWork(false, QString());
        sys::showMessage(e.description(), QStringLiteral("Restore Failed"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        return;
    }
    endWork(true, QStringLiteral("Database restored!"));
}

}  // namespace zv::dbtools
