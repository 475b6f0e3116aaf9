#pragma once
// The main menu: every desktop program of the suite, each behind its right code.

#include <QMainWindow>

namespace zv {
class AppContext;
}

namespace zv::signon {

struct MenuItem;

class MainMenuWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainMenuWindow(AppContext& ctx, QWidget* parent = nullptr);

    // Checks the item's right and starts its program; false when refused or not started.
    bool open(const MenuItem& item);

private:
    void buildMenus();
    QWidget* buildPanel();

    AppContext& m_ctx;
};

// The object name of an item's action: "mnu" and the program's name, "mnuLegdesk".
QString actionName(const MenuItem& item);

}  // namespace zv::signon
