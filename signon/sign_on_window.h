#pragma once
// The sign-on window: a user id and a password; a good pair starts the main menu (or the program
// whose tag sent the user here) and closes the window.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

namespace zv {
class AppContext;
}

namespace zv::signon {

class SignOnWindow : public QDialog {
    Q_OBJECT
public:
    // `tag` is the command line: the program that sent the user ("HUBMENU", "LEGDESK", "ROUTE", "ZEVAVAD").
    SignOnWindow(AppContext& ctx, QString tag, QWidget* parent = nullptr);

    // The program a good sign-on starts: the compact program for "ZEVAVAD", the main menu otherwise.
    static QString nextProgram(const QString& tag);

private:
    void cmdOK_Click();

    AppContext& m_ctx;
    QString m_tag;
    QLineEdit* m_txtUserId;
    QLineEdit* m_txtPassword;
    QLabel* m_lblMessage;
    QPushButton* m_cmdOK;
};

}  // namespace zv::signon
