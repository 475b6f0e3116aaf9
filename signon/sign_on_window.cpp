/*
 * Asks for a user id and a password, checks them against the security database and starts the next
 * program under that user. The constructor builds the form and routes OK through the error trap to
 * cmdOK_Click, which does the checking in a fixed order: an id is present, the pair is good, the
 * user holds a right, the program has started. A step that fails leaves the window open, and the
 * dialog is accepted after the last one.
 */
#include "signon/sign_on_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/system/credentials.h"
#include "platform/ui/window_frame.h"

namespace zv::signon {

// Blanks around the tag and its letter case do not matter, so " zevavad " gives "Zevavad". An
// empty or unknown tag falls through to the main menu.
QString SignOnWindow::nextProgram(const QString& tag) {
    return tag.trimmed().compare(QLatin1String("ZEVAVAD"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Zevavad")
               : QStringLiteral("Hubmenu");
}

SignOnWindow::SignOnWindow(AppContext& ctx, QString tag, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_tag(std::move(tag)) {
    setObjectName(QStringLiteral("frmSignOn"));
    setWindowTitle(QStringLiteral("Zivavid - Sign On"));

    auto* heading = ui::heading(QStringLiteral("lblHeading"), QStringLiteral("Zivavid"), this);
    auto* subtitle = new QLabel(QStringLiteral("Pupil Transportation"), this);

    m_txtUserId = new QLineEdit(this);
    m_txtUserId->setObjectName(QStringLiteral("txtUserId"));
    m_txtUserId->setMaxLength(20);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setMaxLength(sys::LongestPassword);

    auto* form = new QFormLayout;
    auto* lblUser = new QLabel(QStringLiteral("&User ID:"), this);
    lblUser->setBuddy(m_txtUserId);
    auto* lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setBuddy(m_txtPassword);
    form->addRow(lblUser, m_txtUserId);
    form->addRow(lblPassword, m_txtPassword);

    m_lblMessage = new QLabel(this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_lblMessage->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    m_cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    auto* cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("cmdOK_Click of Module: frmSignOn."), [this] { cmdOK_Click(); });
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(subtitle);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addWidget(m_lblMessage);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    m_txtUserId->setFocus();
}

void SignOnWindow::cmdOK_Click() {
    const QString userId = m_txtUserId->text().trimmed();
    // The id is trimmed but the password is taken as typed, since a blank may be part of it.
    const QString password = m_txtPassword->text();
    if (userId.isEmpty()) {
        m_lblMessage->setText(QStringLiteral("Please enter your user id."));
        m_txtUserId->setFocus();
        return;
    }
    // The proof that signOn returns is needed twice more below, to load the rights and to start
    // the next program.
    const auto proof = signOn(m_ctx.connection(Database::Security), userId, password);
    if (!proof) {
        // One answer for a wrong id and a wrong password.
        m_lblMessage->setText(QStringLiteral("The user id or password is not correct."));
        m_txtPassword->clear();
        m_txtPassword->setFocus();
        return;
    }
    // The next program lets only a user who holds a right work, and would send this one back here.
    if (Rights rights; rights.LoadRights(m_ctx.connection(Database::Security), userId, *proof)) {
        // A true result from LoadRights is the refusing case here. The id stays in its box, ready
        // to be replaced by another.
        m_txtPassword->clear();
        showNoAuthority();
        m_txtUserId->setFocus();
        return;
    }
    // The window closes only when the start is reported as done; otherwise it stays with both
    // entries, and OK can be pressed again.
    if (startSuiteProgram(m_ctx, nextProgram(m_tag), {userId}, *proof)) {
        accept();
    }
}

}  // namespace zv::signon
