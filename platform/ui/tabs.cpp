#include "platform/ui/tabs.h"

#include <algorithm>

namespace zv::ui {
namespace {

QString withoutMnemonic(const QString& caption) {
    return QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

Tabs::Tabs(const QString& name, QWidget* parent) : QTabWidget(parent) {
    setObjectName(name);
}

QWidget* Tabs::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    addTab(page, withoutMnemonic(caption));
    return page;
}

void Tabs::setCaption(int index, const QString& caption) {
    setTabText(index, withoutMnemonic(caption));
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
    return tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace zv::ui
