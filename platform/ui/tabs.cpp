#include "platform/ui/tabs.h"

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

QString Tabs::caption(int index) const {
    return tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace zv::ui
