#include "signon/main_menu_window.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/lookups/getters.h"
#include "foundation/rights.h"
#include "foundation/startup.h"
#include "platform/ui/window_frame.h"
#include "signon/menu_items.h"

namespace zv::signon {

QString actionName(const MenuItem& item) {
    return QStringLiteral("mnu") + QString::fromLatin1(item.program);
}

MainMenuWindow::MainMenuWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Zivavid - Main Menu"));
    buildMenus();
    setCentralWidget(buildPanel());
    statusBar()->showMessage(QStringLiteral("Signed on as %1").arg(ctx.userId.trimmed()));
    resize(640, 400);
}

bool MainMenuWindow::open(const MenuItem& item) {
    if (!HasRight(m_ctx, QString::fromLatin1(item.rightCode), true)) {
        return false;
    }
    QStringList arguments;
    if (item.startWith == StartWith::UserId) {
        arguments << m_ctx.userId;
    }
    if (!startSuiteProgram(m_ctx, QString::fromLatin1(item.program), arguments)) {
        return false;
    }
    if (item.after == AfterStart::CloseMenu) {
        close();
    }
    return true;
}

void MainMenuWindow::buildMenus() {
    QHash<QString, QMenu*> menus;
    const auto menuFor = [&](const MenuItem& item) {
        const QString top = QString::fromLatin1(item.menu);
        QMenu*& menu = menus[top];
        if (menu == nullptr) {
            menu = menuBar()->addMenu(QStringLiteral("&") + top);
            menu->setObjectName(QStringLiteral("mnu") + top);
        }
        const QString sub = QString::fromLatin1(item.submenu);
        if (sub.isEmpty()) {
            return menu;
        }
        QMenu*& submenu = menus[top + QLatin1Char('/') + sub];
        if (submenu == nullptr) {
            submenu = menu->addMenu(sub);
            submenu->setObjectName(QStringLiteral("mnu") + top + sub);
        }
        return submenu;
    };
    for (const MenuItem& item : menuItems()) {
        QAction* action = menuFor(item)->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(actionName(item));
        connect(action, &QAction::triggered, this, [this, &item] { open(item); });
    }
    QMenu* file = menus.value(QStringLiteral("File"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

QWidget* MainMenuWindow::buildPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    const QString district = lookups::GetDistrictName(m_ctx).trimmed();
    auto* heading = ui::heading(QStringLiteral("lblDistrict"),
                                district.isEmpty() ? QStringLiteral("Zivavid") : district, panel);
    // A district's full legal name can be long: it wraps rather than widen the menu beyond the screen,
    // and a word too long for the menu's width is cut at its edge, whole in the tooltip.
    heading->setWordWrap(true);
    heading->setMinimumWidth(1);
    heading->setToolTip(ui::toolTipText(heading->text()));
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Pupil transportation"), panel));
    auto* grid = new QGridLayout;
    int n = 0;
    // The daily work, one click away; everything else is in the menus.
    for (const MenuItem& item : menuItems()) {
        if (QString::fromLatin1(item.menu) != QLatin1String("File") || *item.submenu != '\0') {
            continue;
        }
        auto* button = new QPushButton(QString::fromLatin1(item.caption).remove(QLatin1Char('&')), panel);
        button->setObjectName(QStringLiteral("cmd") + QString::fromLatin1(item.program));
        button->setMinimumHeight(48);
        connect(button, &QPushButton::clicked, this, [this, &item] { open(item); });
        grid->addWidget(button, n / 3, n % 3);
        ++n;
    }
    layout->addLayout(grid);
    layout->addStretch();
    return panel;
}

}  // namespace zv::signon
