#include "platform/ui/window_frame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/mnemonics.h"

namespace zv::ui {
namespace {

const char* const FramedProperty = "zvFramed";
const char* const MnemonicsDueProperty = "zvMnemonicsDue";
const char* const MnemonicSeenProperty = "zvMnemonicSeen";
const char* const MainWindowProperty = "zvMainWindow";
const char* const OpenedFromProperty = "zvOpenedFrom";
const char* const ReturnFocusProperty = "zvReturnFocus";
const char* const CentreOnResizeProperty = "zvCentreOnResize";

// Before the window manager has framed a window its title bar is unknown; this much height is kept
// free for it, so that a window that fits here fits under a real title bar too.
constexpr int TitleBarAllowance = 40;
// Of that height, this much is kept below the window for its lower border.
constexpr int LowerBorderAllowance = 10;

bool isFramedKind(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// The toolkit's own dialogs (messages, files, printing) keep their own keys and buttons.
bool isToolkitDialog(const QWidget* window) {
    for (const char* kind :
         {"QMessageBox", "QFileDialog", "QAbstractPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog",
          "QColorDialog", "QFontDialog", "QInputDialog", "QProgressDialog", "QErrorMessage", "QWizard"}) {
        if (window->inherits(kind)) {
            return true;
        }
    }
    return false;
}

// A button or a control's label whose caption has no mnemonic and that no assignment has seen yet.
bool lacksMnemonic(const QWidget* widget) {
    if (widget->property(MnemonicSeenProperty).toBool()) {
        return false;
    }
    QString caption;
    if (qobject_cast<const QPushButton*>(widget) != nullptr ||
        qobject_cast<const QCheckBox*>(widget) != nullptr ||
        qobject_cast<const QRadioButton*>(widget) != nullptr) {
        caption = static_cast<const QAbstractButton*>(widget)->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget);
               label != nullptr && label->buddy() != nullptr && label->textFormat() != Qt::RichText) {
        caption = label->text();
    }
    return !caption.trimmed().isEmpty() && mnemonicOf(caption).isNull();
}

bool isEnterKey(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) ||
           (key->key() == Qt::Key_Enter &&
            (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier));
}

// Enter is the frame's alone. A dialog would make its first "auto default" button the default when
// it has none, so that Enter pressed that button, however dangerous (Delete); and outside a dialog
// an auto default button stops being the default once it loses the focus.
void keepOnlyGivenDefaults(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() == window) {
            button->setAutoDefault(false);
        }
    }
}

QWidget* openerOf(const QWidget* window) {
    if (window->parentWidget() != nullptr) {
        return window->parentWidget()->window();
    }
    const QVariant recorded = window->property(OpenedFromProperty);
    return recorded.isValid() ? recorded.value<QPointer<QWidget>>().data() : nullptr;
}

QScreen* screenFor(const QWidget* window, const QWidget* opener) {
    if (opener != nullptr && opener->screen() != nullptr) {
        return opener->screen();
    }
    if (QScreen* screen = QGuiApplication::screenAt(window->geometry().center())) {
        return screen;
    }
    return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

class WindowWatcher final : public QObject {
public:
    QString memoryFile;
    QString user;

    std::unique_ptr<QSettings> memory() const {
        auto settings = memoryFile.isEmpty()
                            ? std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Zivavid"),
                                                          QStringLiteral("Windows"))
                            : std::make_unique<QSettings>(memoryFile, QSettings::IniFormat);
        return settings;
    }

    QString keyOf(const QWidget* window) const {
        QString name = window->objectName();
        if (name.isEmpty()) {
            name = QString::fromLatin1(window->metaObject()->className()).replace(QStringLiteral("::"), "_");
        }
        QStringList parts{QCoreApplication::applicationName()};
        if (!user.isEmpty()) {
            parts << user;
        }
        parts << name;
        return parts.join(QLatin1Char('/'));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Show:
                if (isFramedKind(widget) && !widget->property(FramedProperty).toBool()) {
                    widget->setProperty(FramedProperty, true);
                    firstShow(widget);
                } else if (!widget->isWindow() && lacksMnemonic(widget)) {
                    mnemonicsDue(widget->window());
                }
                break;
            case QEvent::Hide:
                if (isFramedKind(widget) && widget->property(FramedProperty).toBool()) {
                    returnFocus(widget);
                }
                [[fallthrough]];
            case QEvent::Close:
                if (isFramedKind(widget) && widget->property(FramedProperty).toBool() &&
                    widget->isVisible()) {
                    remember(widget);
                }
                break;
            case QEvent::Paint:
                if (widget->property(CentreOnResizeProperty).toBool()) {
                    widget->setProperty(CentreOnResizeProperty, false);
                }
                break;
            case QEvent::Resize:
                if (widget->property(CentreOnResizeProperty).toBool()) {
                    if (QWidget* opener = openerOf(widget); opener != nullptr && opener->isVisible()) {
                        centreOn(widget, opener);
                        keepOnScreen(widget);
                    }
                }
                break;
            case QEvent::KeyPress: {
                // The key reaches the window itself only when no control took it. A dialog that is
                // the program's main window would close, and end the program, on Escape.
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                    widget->isWindow() && isMainWindow(widget)) {
                    return true;
                }
                if (isEnterKey(key) && isFramedKind(widget) && !isToolkitDialog(widget)) {
                    return pressForEnter(widget);
                }
                break;
            }
            default:
                break;
        }
        return false;
    }

    void firstShow(QWidget* window) {
        if (window->parentWidget() == nullptr) {
            QWidget* active = QApplication::activeWindow();
            if (active != nullptr && active != window) {
                window->setProperty(OpenedFromProperty, QVariant::fromValue(QPointer<QWidget>(active)));
            }
        }
        QWidget* opener = openerOf(window);
        if (opener != nullptr && !isToolkitDialog(window)) {
            window->setProperty(ReturnFocusProperty,
                                QVariant::fromValue(QPointer<QWidget>(opener->focusWidget())));
        }
        const auto settings = memory();
        settings->beginGroup(keyOf(window));
        const QByteArray geometry = settings->value(QStringLiteral("geometry")).toByteArray();
        settings->endGroup();
        // The toolkit's own record of the place holds the frame and the client area apart, so that a
        // window comes back where it was closed under any window manager, its title bar on the screen.
        const QSize given = window->size();
        const bool restored =
            !isToolkitDialog(window) && !geometry.isEmpty() && window->restoreGeometry(geometry);
        if (restored) {
            const QSize size = window->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed
                                   ? given
                                   : window->size().expandedTo(window->minimumSizeHint());
            if (size != window->size()) {
                window->resize(size);
            }
        }
        fitToScreen(window, screenFor(window, opener));
        if (opener != nullptr && opener->isVisible()) {
            centreOn(window, opener);
            // A message box takes its size only as it shows (a long text wraps then): it is centred
            // again by each size it takes until it is drawn.
            if (isToolkitDialog(window)) {
                window->setProperty(CentreOnResizeProperty, true);
            }
        } else if (!restored && !window->testAttribute(Qt::WA_Moved)) {
            const QRect free = screenFor(window, nullptr)->availableGeometry();
            window->move(free.center() -
                         QPoint(window->width() / 2, (window->height() + TitleBarAllowance) / 2) +
                         QPoint(0, TitleBarAllowance));
        }
        // A restored place is on the screen already, title bar and all: the toolkit checks that
        // against the frame it recorded, which this window does not know before it is shown.
        if (!restored || opener != nullptr) {
            keepOnScreen(window);
        }
        assignMnemonics(window);
        if (!isToolkitDialog(window)) {
            keepOnlyGivenDefaults(window);
        }
    }

    static void centreOn(QWidget* window, const QWidget* opener) {
        const QRect around = opener->frameGeometry();
        // Before it is framed a window is placed by its client area, and its title bar will be
        // added above: the client area stands lower by half of that, so that the frame is centred.
        const bool framed = window->frameGeometry().size() != window->size();
        const int titleBar = framed ? 0 : TitleBarAllowance - LowerBorderAllowance;
        window->move(around.center() - QPoint(window->width() / 2, window->height() / 2) +
                     QPoint(0, titleBar / 2));
    }

    // When a window opened from another goes, the focus goes back to the control of the opener that
    // had it (a refresh while the window was open may have moved it), or to the opener's default
    // button when that control can no longer take it, so that Enter does what it did before.
    static void returnFocus(QWidget* window) {
        const QVariant recorded = window->property(ReturnFocusProperty);
        QWidget* opener = openerOf(window);
        if (!recorded.isValid() || opener == nullptr || !opener->isVisible()) {
            return;
        }
        QWidget* control = recorded.value<QPointer<QWidget>>().data();
        const auto takesFocus = [opener](const QWidget* w) {
            return w != nullptr && w->window() == opener && w->isVisible() && w->isEnabled() &&
                   w->focusPolicy() != Qt::NoFocus;
        };
        if (!takesFocus(control)) {
            control = defaultButtonOf(opener);
        }
        if (takesFocus(control)) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }

    // A control made after its window was first shown gets its letter when it shows, once the
    // window has shown what it shows with it.
    static void mnemonicsDue(QWidget* window) {
        if (!isFramedKind(window) || !window->property(FramedProperty).toBool() ||
            window->property(MnemonicsDueProperty).toBool()) {
            return;
        }
        window->setProperty(MnemonicsDueProperty, true);
        QTimer::singleShot(0, window, [window] {
            window->setProperty(MnemonicsDueProperty, false);
            assignMnemonics(window);
        });
    }

    void remember(const QWidget* window) const {
        if (window->isMaximized() || window->isMinimized() || window->isFullScreen() ||
            isToolkitDialog(window)) {
            return;
        }
        const auto settings = memory();
        settings->beginGroup(keyOf(window));
        settings->setValue(QStringLiteral("geometry"), window->saveGeometry());
        // The client area's size and place, as kept before: read back as the frame's, they moved
        // a window by its title bar at each opening.
        settings->remove(QStringLiteral("size"));
        settings->remove(QStringLiteral("position"));
        settings->endGroup();
    }

    static void fitToScreen(QWidget* window, const QScreen* screen) {
        if (screen == nullptr) {
            return;
        }
        const QRect free = screen->availableGeometry();
        const QSize frame = window->frameGeometry().size();
        const bool framed = frame != window->size();
        const QSize extra = framed ? frame - window->size() : QSize(0, TitleBarAllowance);
        const QSize most = free.size() - extra;
        if (window->width() > most.width() || window->height() > most.height()) {
            window->resize(window->size().boundedTo(most).expandedTo(window->minimumSize()));
        }
    }
};

QPointer<WindowWatcher>& watcher() {
    static QPointer<WindowWatcher> instance;
    return instance;
}

}  // namespace

void installWindowConventions(const QString& memoryFile) {
    if (!watcher()) {
        watcher() = new WindowWatcher;
        watcher()->setParent(qApp);
        qApp->installEventFilter(watcher());
    }
    watcher()->memoryFile = memoryFile;
}

void removeWindowConventions() {
    delete watcher().data();
}

void setWindowMemoryUser(const QString& userId) {
    if (watcher()) {
        watcher()->user = userId.trimmed();
    }
}

void markMainWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && isFramedKind(window) && openerOf(window) == nullptr) {
            markMainWindow(window);
        }
    }
}

void markMainWindow(QWidget* window) {
    window->setProperty(MainWindowProperty, true);
}

bool isMainWindow(const QWidget* window) {
    return window != nullptr && window->property(MainWindowProperty).toBool();
}

void styleHeading(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(QApplication::font().pointSizeF() * 1.6);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    label->setPalette(palette);
}

QLabel* heading(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // A heading may show stored text, such as the district's name: markup in it is shown as typed.
    label->setTextFormat(Qt::PlainText);
    styleHeading(label);
    return label;
}

QString toolTipText(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

QPushButton* defaultButtonOf(const QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() == window && button->isDefault() && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

bool pressForEnter(QWidget* window) {
    QWidget* focused = window->focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focused); button != nullptr && button->isVisible()) {
        if (button->isEnabled()) {
            button->click();
        }
        return true;
    }
    // A list has had the key: it opens its row on Enter where the window wants that.
    if (qobject_cast<QAbstractItemView*>(focused) != nullptr) {
        return true;
    }
    QPushButton* button = defaultButtonOf(window);
    if (button == nullptr) {
        return false;
    }
    if (button->isEnabled()) {
        button->click();
    }
    return true;
}

QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') {
            continue;
        }
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

namespace {

// The outermost tab page that holds `widget`, or nullptr when it stands outside every tab: the
// pages of a tab control each have the letters to themselves, beside the window's other controls.
QWidget* tabPageOf(QWidget* widget, const QWidget* window) {
    QWidget* page = nullptr;
    for (QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        if (stack != nullptr && qobject_cast<QStackedWidget*>(stack) != nullptr &&
            qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr) {
            page = w;
        }
    }
    return page;
}

// A caption that may get a mnemonic: a control's text, a tab's or a menu's; `order` is when it claims
// a letter (push buttons first, then tabs, check boxes and options, then labels).
struct Caption {
    QString text;
    int order;
    std::function<void(const QString&)> set;
};

Caption captionOf(QWidget* widget) {
    if (qobject_cast<QPushButton*>(widget) != nullptr) {
        auto* button = static_cast<QAbstractButton*>(widget);
        return {button->text(), 0, [button](const QString& t) { button->setText(t); }};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return {button->text(), 1, [button](const QString& t) { button->setText(t); }};
    }
    auto* label = static_cast<QLabel*>(widget);
    return {label->text(), 2, [label](const QString& t) { label->setText(t); }};
}

// Within each claim order given mnemonics keep their letters (the first of a repeated letter keeps
// it) and the others get one of their own that `taken` does not hold; one with no free letter keeps
// none, so that no letter stands for two captions.
void giveMnemonics(std::vector<Caption>& captions, QSet<QChar>& taken, int firstOrder = 0,
                   int lastOrder = 2) {
    for (int order = firstOrder; order <= lastOrder; ++order) {
        std::vector<Caption*> unassigned;
        for (Caption& caption : captions) {
            if (caption.order != order) {
                continue;
            }
            const QChar c = mnemonicOf(caption.text);
            if (!c.isNull() && !taken.contains(c)) {
                taken.insert(c);
            } else {
                unassigned.push_back(&caption);
            }
        }
        for (Caption* caption : unassigned) {
            const QString marked = withMnemonic(withoutMnemonic(caption->text), taken);
            if (marked != caption->text) {
                caption->set(marked);
            }
        }
    }
}

// The items of a menu, and of each menu it opens, have letters of their own.
void giveMenuMnemonics(QMenu* menu, QSet<const QMenu*>& done) {
    if (menu == nullptr || done.contains(menu)) {
        return;
    }
    done.insert(menu);
    std::vector<Caption> items;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && !action->text().trimmed().isEmpty()) {
            items.push_back({action->text(), 0, [action](const QString& t) { action->setText(t); }});
        }
        giveMenuMnemonics(action->menu(), done);
    }
    QSet<QChar> taken;
    giveMnemonics(items, taken);
}

}  // namespace

void assignMnemonics(QWidget* window) {
    std::vector<Caption> outside;
    std::vector<std::pair<QWidget*, std::vector<Caption>>> pages;
    const auto add = [&](QWidget* widget, Caption caption) {
        QWidget* page = tabPageOf(widget, window);
        if (page == nullptr) {
            outside.push_back(std::move(caption));
            return;
        }
        auto it = std::find_if(pages.begin(), pages.end(), [page](const auto& p) { return p.first == page; });
        if (it == pages.end()) {
            pages.emplace_back(page, std::vector<Caption>{});
            it = std::prev(pages.end());
        }
        it->second.push_back(std::move(caption));
    };
    QSet<QChar> taken;
    QSet<const QMenu*> menus;
    std::vector<Caption> tabCaptions;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window) {
            continue;
        }
        const bool captioned = qobject_cast<QPushButton*>(child) != nullptr ||
                               qobject_cast<QCheckBox*>(child) != nullptr ||
                               qobject_cast<QRadioButton*>(child) != nullptr;
        if (captioned && !static_cast<QAbstractButton*>(child)->text().trimmed().isEmpty()) {
            child->setProperty(MnemonicSeenProperty, true);
            add(child, captionOf(child));
        } else if (auto* label = qobject_cast<QLabel*>(child);
                   label != nullptr && label->buddy() != nullptr && label->textFormat() != Qt::RichText) {
            child->setProperty(MnemonicSeenProperty, true);
            add(child, captionOf(child));
        } else if (auto* tabs = qobject_cast<QTabBar*>(child)) {
            // A tab is in sight with every page it shows: it takes a letter that none of their
            // buttons uses, before their other captions take theirs.
            for (int i = 0; i < tabs->count(); ++i) {
                if (const QChar c = mnemonicOf(tabs->tabText(i)); !c.isNull()) {
                    taken.insert(c);
                } else if (!tabs->tabText(i).trimmed().isEmpty()) {
                    tabCaptions.push_back(
                        {tabs->tabText(i), 0, [tabs, i](const QString& t) { tabs->setTabText(i, t); }});
                }
            }
        } else if (auto* bar = qobject_cast<QMenuBar*>(child)) {
            // The menus' titles keep their letters first; the items of each menu have their own.
            for (QAction* action : bar->actions()) {
                if (const QChar c = mnemonicOf(action->text()); !c.isNull()) {
                    taken.insert(c);
                }
                giveMenuMnemonics(action->menu(), menus);
            }
            std::vector<Caption> titles;
            for (QAction* action : bar->actions()) {
                if (mnemonicOf(action->text()).isNull() && !action->text().trimmed().isEmpty()) {
                    titles.push_back({action->text(), 0, [action](const QString& t) { action->setText(t); }});
                }
            }
            giveMnemonics(titles, taken);
        }
    }
    giveMnemonics(outside, taken);
    // The pages' buttons first, then the tabs, then the pages' other captions.
    QSet<QChar> anywhere = taken;
    std::vector<QSet<QChar>> pageTaken(pages.size(), taken);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        giveMnemonics(pages[i].second, pageTaken[i], 0, 0);
        anywhere.unite(pageTaken[i]);
    }
    for (const auto& page : pages) {
        for (const Caption& caption : page.second) {
            if (const QChar c = mnemonicOf(caption.text); !c.isNull()) {
                anywhere.insert(c);  // a given letter stays its caption's
            }
        }
    }
    const QSet<QChar> beforeTabs = anywhere;
    giveMnemonics(tabCaptions, anywhere);
    const QSet<QChar> tabLetters = anywhere - beforeTabs;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pageTaken[i].unite(tabLetters);
        giveMnemonics(pages[i].second, pageTaken[i], 1, 2);
    }
}

void keepOnScreen(QWidget* window) {
    QScreen* screen = screenFor(window, openerOf(window));
    if (screen == nullptr) {
        return;
    }
    WindowWatcher::fitToScreen(window, screen);
    const QRect free = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const bool framed = frame.size() != window->size();
    // Before the window manager has framed it, a window is placed by its client area: its title bar
    // will stand above that and its lower border below, so room for both is kept.
    const int above = framed ? 0 : TitleBarAllowance - LowerBorderAllowance;
    const int below = framed ? 0 : LowerBorderAllowance;
    QPoint at = frame.topLeft();
    at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), free.top() + above,
                       std::max(free.top() + above, free.bottom() + 1 - frame.height() - below)));
    if (at != frame.topLeft()) {
        window->move(at);
    }
}

}  // namespace zv::ui
