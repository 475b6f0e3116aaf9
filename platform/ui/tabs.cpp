#include "platform/ui/tabs.h"

#include <algorithm>

#include "platform/ui/mnemonics.h"
#include "platform/ui/window_frame.h"

namespace zv::ui {
namespace {

// A caption's own ampersands, shown as written rather than read as a mnemonic.
QString escaped(const QString& caption) {
    return QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

Tabs::Tabs(const QString& name, QWidget* parent) : QTabWidget(parent) {
    setObjectName(name);
}

QWidget* Tabs::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    addTab(page, escaped(caption));
    return page;
}

void Tabs::setCaption(int index, const QString& caption) {
    // A caption set by code keeps the tab's letter where it still holds it (on a word's start if it
    // can), and otherwise the window gives the tab a letter of its own again.
    const QChar letter = mnemonicOf(tabText(index));
    qsizetype at = -1;
    for (qsizetype i = 0; !letter.isNull() && i < caption.size(); ++i) {
        if (caption[i].toLower() != letter) {
            continue;
        }
        if (i == 0 || !caption[i - 1].isLetterOrNumber()) {
            at = i;
            break;
        }
        at = at < 0 ? i : at;
    }
    QString text = escaped(caption.left(std::max<qsizetype>(at, 0)));
    if (at >= 0) {
        text += QLatin1Char('&') + escaped(caption.mid(at));
    } else {
        text = escaped(caption);
    }
    setTabText(index, text);
    if (at < 0 && isVisible()) {
        assignMnemonics(window());
    }
}

void Tabs::fitShownPage() {
    m_fitShownPage = true;
    connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
    updateGeometry();
}

QSize Tabs::fitted(QSize hint, QSize (QWidget::*pageHint)() const) const {
    if (!m_fitShownPage || currentWidget() == nullptr) {
        return hint;
    }
    int tallest = 0;
    for (int i = 0; i < count(); ++i) {
        tallest = std::max(tallest, (widget(i)->*pageHint)().height());
    }
    hint.setHeight(hint.height() - tallest + (currentWidget()->*pageHint)().height());
    return hint;
}

QSize Tabs::sizeHint() const {
    return fitted(QTabWidget::sizeHint(), &QWidget::sizeHint);
}

QSize Tabs::minimumSizeHint() const {
    return fitted(QTabWidget::minimumSizeHint(), &QWidget::minimumSizeHint);
}

QString Tabs::caption(int index) const {
    return ui::withoutMnemonic(tabText(index));
}

}  // namespace zv::ui
