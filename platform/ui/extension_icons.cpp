#include "platform/ui/extension_icons.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

namespace zv::ui {

namespace {

constexpr const char* ImageFolder = ":/qt-project.org/styles/commonstyle/images/";

QPixmap builtInPng(const QString& name) {
    QImageReader reader(QString::fromLatin1(ImageFolder) + name, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon builtInIcon(const QString& stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap pixmap = builtInPng(QStringLiteral("%1-%2.png").arg(stem).arg(size));
        if (pixmap.isNull()) {
            return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

class ExtensionIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        QIcon icon;
        if (!drawsCommonArrows()) {
            // A style with arrows of its own.
        } else if (which == SP_ToolBarHorizontalExtensionButton) {
            const bool rightToLeft =
                option != nullptr ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
            icon = builtInIcon(
                rightToLeft ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"),
                {8, 16, 32});
        } else if (which == SP_ToolBarVerticalExtensionButton) {
            icon = builtInIcon(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
        }
        return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
    }

private:
    // The toolkit's own styles take the arrows from the images read here.
    bool drawsCommonArrows() const {
        const QString name = baseStyle()->name().toLower();
        return name == QLatin1String("fusion") || name == QLatin1String("windows");
    }
};

}  // namespace

QStyle* makeStyleWithBuiltInExtensionIcons() {
    return new ExtensionIconStyle;
}

void useBuiltInExtensionIcons() {
    // Asking for the application's style would make the default one only to replace it.
    const char* const marker = "zvExtensionIcons";
    if (!qApp->property(marker).toBool()) {
        qApp->setProperty(marker, true);
        QApplication::setStyle(makeStyleWithBuiltInExtensionIcons());
    }
}

}  // namespace zv::ui
