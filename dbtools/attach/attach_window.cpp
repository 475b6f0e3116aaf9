/*
 * Shows the form that takes the two database paths and runs the attach on the window's own thread.
 * A press on Attach sends both boxes through checkAttach, then hands the resulting paths to
 * attachDatabases with setStatus as its listener. Success calls SetPaths on the context and shows
 * a closing message that a timer later clears; a refusal or an error ends in a message box, with
 * the form ready for another try. build must come before Form_Load, which fills the boxes that
 * build makes.
 */
#include "dbtools/attach/attach_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/attach/attach_store.h"
#include "dbtools/shared/choice_window.h"
#include "foundation/error_handler.h"
#include "foundation/file_dialog.h"
#include "foundation/settings.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/colours.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"

namespace zv::dbtools {

AttachWindow::AttachWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("Attach"));
    setWindowTitle(QStringLiteral("Attach Q.O.R. Zivavid Software to Databases"));
    build();
    Form_Load();
    // Ten seconds, once; the timer is started only after a successful attach, to take its message
    // away.
    m_timer.setSingleShot(true);
    m_timer.setInterval(10000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_status->clear();
        m_status->hide();
    });
}

void AttachWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headingLabel(QStringLiteral("Label1"), windowTitle(), this));
    auto* grid = new QGridLayout;
    // Each call fills two grid rows, the label at row * 2 and the box with its button below it:
    // row 1 takes grid rows 2 and 3.
    const auto addRow = [&](int row, const QString& labelName, const QString& caption, const QString& boxName,
                            const QString& buttonName, const QString& buttonCaption) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(labelName);
        auto* box = ui::textBox(boxName);
        // The buddy makes the caption's & letter move the focus to the box.
        label->setBuddy(box);
        auto* button = new QPushButton(buttonCaption, this);
        button->setObjectName(buttonName);
        grid->addWidget(label, row * 2, 0, 1, 2);
        grid->addWidget(box, row * 2 + 1, 0);
        grid->addWidget(button, row * 2 + 1, 1);
        return std::pair{box, button};
    };
    const auto [trip, tripBrowse] =
        addRow(0, QStringLiteral("Label2"), QStringLiteral("Q.O.R. &Field Trip Database Path:"),
               QStringLiteral("TripPath"), QStringLiteral("Trip_Browse"), QStringLiteral("&Browse"));
    // Browse has its mnemonic on the O here because the first button has the B. The window's
    // letters (F, B, Z, O, A, X) must stay distinct for Alt with a letter to reach one control.
    const auto [zivavid, zivavidBrowse] =
        addRow(1, QStringLiteral("Label3"), QStringLiteral("Q.O.R. &Zivavid Database Path:"),
               QStringLiteral("ZivavidPath"), QStringLiteral("Zivavid_Browse"), QStringLiteral("Br&owse"));
    grid->setColumnStretch(0, 1);
    outer->addLayout(grid);
    m_tripPath = trip;
    m_zivavidPath = zivavid;

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setAutoFillBackground(true);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setMargin(4);
    // The hidden label keeps its place, so the window doesn't shift when a status comes or goes.
    QSizePolicy keep = m_status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keep);
    // Room for two lines of text and the margin of 4 above and below: with a line height of 16
    // that is 2 * 16 + 8 = 40.
    m_status->setMinimumHeight(m_status->fontMetrics().height() * 2 + 8);
    m_status->hide();
    outer->addWidget(m_status);
    outer->addStretch();

    auto* buttons = new ui::ButtonRow(this);
    m_attach = buttons->add(QStringLiteral("Attach"), QStringLiteral("&Attach"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("ExitAttach"), QStringLiteral("E&xit"));
    outer->addWidget(buttons);
    ui::setDefaultButton(m_attach);
    ui::setCancelButton(exit);
    connect(tripBrowse, &QPushButton::clicked, this, &AttachWindow::Trip_Browse_Click);
    connect(zivavidBrowse, &QPushButton::clicked, this, &AttachWindow::Zivavid_Browse_Click);
    connect(m_attach, &QPushButton::clicked, this, &AttachWindow::Attach_Click);
    connect(exit, &QPushButton::clicked, this, &AttachWindow::ExitAttach_Click);
    setMinimumWidth(600);
}

// These are only suggestions from the current paths; whether the files exist is not tested until
// Attach is pressed.
void AttachWindow::Form_Load() {
    m_tripPath->setText(sys::joinPath(m_ctx.paths.productPath, QStringLiteral("Trip.mdb")));
    m_zivavidPath->setText(sys::joinPath(m_ctx.paths.dataPath, QStringLiteral("Zivavid.mdb")));
}

// The dialog opens in the folder of the path now in the box, and the box changes only when Show
// reports true.
void AttachWindow::browse(QLineEdit* box, const QString& title) {
    cFileDialog dialog;
    dialog.DefaultExt = QStringLiteral("mdb");
    dialog.DialogTitle = title;
    dialog.Filter = QStringLiteral("Shape files (*.mdb)|*.mdb|All Files (*.*)|*.*");
    dialog.InitialDir = QFileInfo(box->text()).absolutePath();
    if (dialog.Show(true)) {
        box->setText(dialog.FileName);
    }
}

void AttachWindow::Trip_Browse_Click() {
    trap(m_ctx, QStringLiteral("Trip_Browse of Module: frmAttach."),
         [&] { browse(m_tripPath, QStringLiteral("Field Trip Database File (Trip.mdb) Selection")); });
}

void AttachWindow::Zivavid_Browse_Click() {
    trap(m_ctx, QStringLiteral("Zivavid_Browse_Click of Module: frmAttach."),
         [&] { browse(m_zivavidPath, QStringLiteral("Zivavid Database File (Zivavid.mdb) Selection")); });
}

void AttachWindow::setStatus(const QColor& colour, const QString& text) {
    ui::paintStatus(*m_status, colour);
    m_status->setText(text);
    m_status->show();
    // Drawn at once, because attachDatabases keeps the event loop from running; a plain update
    // would not appear until the attach had ended.
    m_status->repaint();
}

void AttachWindow::Attach_Click() {
    AttachPaths paths;
    if (const std::optional<Refusal> refusal =
            checkAttach(m_ctx.paths, m_tripPath->text(), m_zivavidPath->text(), paths)) {
        sys::showMessage(refusal->text, refusal->title, sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    // The boxes now show the whole paths that will be used, so a relative or differently cased
    // entry is seen as it was resolved, also if the attach then fails.
    m_tripPath->setText(paths.trip);
    m_zivavidPath->setText(paths.routing);
    // The timer of an earlier success must not clear the status of this attach.
    m_timer.stop();
    m_attach->setEnabled(false);
    // Override cursors stack, so this one needs exactly one restore on each way out: in the catch,
    // before its message box, and after success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        attachDatabases(m_ctx.paths, paths, [&](const QString& text) { setStatus(WorkingYellow, text); });
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        m_attach->setEnabled(true);
        m_status->hide();
        sys::showMessage(e.description(), QStringLiteral("Attach Failed"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        return;
    }
    QApplication::restoreOverrideCursor();
    m_attach->setEnabled(true);
    // Comes after the attach because only then do the settings files name the new databases.
    trap(m_ctx, QStringLiteral("Attach_Click of Module: frmAttach."), [&] { SetPaths(m_ctx); });
    ui::showDone(*m_status, QStringLiteral("Q.O.R. Zivavid Software now attached to databases!"));
    m_timer.start();
}

void AttachWindow::ExitAttach_Click() {
    close();
}

}  // namespace zv::dbtools
