#include "platform/ui/extension_icons.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

namespace zv::ui {

namespace {

constexpr const char* ImageFolder = ":/qt-project.org/styles/commonstyle/images/";

QString imagePath(const QString& stem, int size) {
    return QString::fromLatin1(ImageFolder) + QStringLiteral("%1-%2.png").arg(stem).arg(size);
}

QPixmap builtInPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon readBuiltInIcon(const QString& stem, const QList<int>& sizes) {
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap pixmap = builtInPng(imagePath(stem, size));
        if (pixmap.isNull()) {
            return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The images are read when the icon is first drawn or measured: a menu bar asks for its extension
// arrow when it is made, but shows it only when its menus do not fit. The sizes this engine is asked
// for are in device pixels already, so the icon read is asked at a ratio of one.
class BuiltInIconEngine : public QIconEngine {
public:
    BuiltInIconEngine(QString stem, QList<int> sizes) : m_stem(std::move(stem)), m_sizes(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Every image is known to be there; only a damaged one would make the icon null once read.
    bool isNull() override { return m_read && m_icon.isNull(); }
    QIconEngine* clone() const override { return new BuiltInIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!m_read) {
            m_icon = readBuiltInIcon(m_stem, m_sizes);
            m_read = true;
        }
        return m_icon;
    }

    QString m_stem;
    QList<int> m_sizes;
    QIcon m_icon;
    bool m_read = false;
};

// The arrow from the images "stem-SIZE.png", or a null icon when one of them is missing.
QIcon builtInIcon(const QString& stem, const QList<int>& sizes) {
    for (const int size : sizes) {
        if (!QFile::exists(imagePath(stem, size))) {
            return {};
        }
    }
    return QIcon(new BuiltInIconEngine(stem, sizes));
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
