#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
#include <memory>

#include "platform/ui/extension_icons.h"

namespace {

QImage imageOf(const QIcon& icon, QSize size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The icon painted centred into a square of `side`, as a tool button draws it.
QImage paintedOf(const QIcon& icon, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// The arrows read as PNG images are the very ones the style gives, at every size it has them, in
// either writing direction.
TEST(ExtensionIcons, TheArrowsLookAsTheStyleDrawsThem) {
    std::unique_ptr<QStyle> style(zv::ui::makeStyleWithBuiltInExtensionIcons());
    const QStyle* base = static_cast<QProxyStyle*>(style.get())->baseStyle();
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon ours = style->standardIcon(which, &option);
            const QIcon theirs = base->standardIcon(which, &option);
            SCOPED_TRACE(testing::Message() << "icon " << which << ", direction " << direction);
            ASSERT_FALSE(theirs.availableSizes().isEmpty());
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
            for (const QSize size : theirs.availableSizes()) {
                EXPECT_EQ(imageOf(ours, size), imageOf(theirs, size)) << size.width() << "x" << size.height();
                EXPECT_EQ(ours.actualSize(size * 2), theirs.actualSize(size * 2));
            }
            for (const int side : {12, 40}) {
                EXPECT_EQ(paintedOf(ours, side), paintedOf(theirs, side)) << "painted into " << side;
            }
        }
    }
    // Other icons are the style's own.
    EXPECT_EQ(imageOf(style->standardIcon(QStyle::SP_DialogOkButton), {16, 16}),
              imageOf(base->standardIcon(QStyle::SP_DialogOkButton), {16, 16}));
}

}  // namespace
