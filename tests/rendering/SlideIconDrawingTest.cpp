#include "rendering/SlideIconDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "rendering/IconOverlayImageRenderer.h"

namespace {

IconOverlay iconOf(QString id, qint64 zIndex, UnitRect frame = {0.2, 0.2, 0.3, 0.3})
{
    IconOverlay icon;
    icon.id = std::move(id);
    icon.provider = IconOverlayProvider::phosphorIcons;
    icon.symbolName = "fill/square";
    icon.colorHex = "#FF0000";
    icon.frame = frame;
    icon.zIndex = zIndex;
    return icon;
}

QImage canvas(QSize size = {100, 100})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawn(const QList<IconOverlay>& icons, QSize size = {100, 100})
{
    QImage image = canvas(size);
    QPainter painter(&image);
    SlideIconDrawing::drawIconOverlays(painter, icons, QSizeF(size));
    painter.end();
    return image;
}

QStringList idsOf(const QList<IconOverlay>& icons)
{
    QStringList ids;
    for (const IconOverlay& icon : icons)
        ids.append(icon.id);
    return ids;
}

double alphaSum(const QImage& image, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

} // namespace

TEST(SlideIconDrawing, DrawsVisibleIconsByZIndexThenId)
{
    IconOverlay hidden = iconOf("a-hidden", -5);
    hidden.isVisible = false;
    const QList<IconOverlay> icons = {iconOf("b", 3), hidden, iconOf("a", 3), iconOf("c", 2)};
    EXPECT_EQ(idsOf(SlideIconDrawing::drawingOrder(icons)), (QStringList{"c", "a", "b"}));

    // The later of two overlapping icons is on top.
    IconOverlay green = iconOf("b", 3);
    green.colorHex = "#00FF00";
    const QImage image = drawn({green, iconOf("a", 3)});
    EXPECT_EQ(QColor(image.pixel(35, 35)), QColor(0, 255, 0));
    hidden.colorHex = "#0000FF";
    EXPECT_EQ(QColor(drawn({green, hidden}).pixel(35, 35)), QColor(0, 255, 0));
}

TEST(SlideIconDrawing, OpacityIsClampedAndFramesAreAtLeastOneUnit)
{
    IconOverlay strong = iconOf("a", 0);
    strong.opacity = 1.4;
    EXPECT_EQ(qAlpha(drawn({strong}).pixel(35, 35)), 255);
    strong.opacity = -1;
    EXPECT_EQ(alphaSum(drawn({strong}), QRect(0, 0, 100, 100)), 0);

    IconOverlayImageRenderer::imageCache().removeAll();
    IconOverlay thin = iconOf("thin", 0, {0.5, 0.2, 0, 0.3});
    const QImage image = drawn({thin});
    EXPECT_GT(alphaSum(image, QRect(50, 20, 1, 30)), 0);
    EXPECT_EQ(alphaSum(image, QRect(52, 0, 48, 100)), 0);
    EXPECT_TRUE(IconOverlayImageRenderer::imageCache().value(
        IconOverlayImageRenderer::cacheKey(thin, {1, 30})));
}

TEST(SlideIconDrawing, PositiveRotationTurnsCounterClockwise)
{
    // A caret pointing right; turned a quarter counter-clockwise it points up, so the bulk of
    // it is in the lower half.
    IconOverlay caret = iconOf("caret", 0, {0.1, 0.1, 0.8, 0.8});
    caret.symbolName = "fill/caret-right";
    const QImage upright = drawn({caret});
    EXPECT_GT(alphaSum(upright, {0, 0, 50, 100}), alphaSum(upright, {50, 0, 50, 100}));
    caret.rotationDegrees = 90;
    const QImage turned = drawn({caret});
    EXPECT_GT(alphaSum(turned, {0, 50, 100, 50}), 1.5 * alphaSum(turned, {0, 0, 100, 50}));
}

TEST(SlideIconDrawing, ShadowsNeedOpacityAndBlurAndFallDownRight)
{
    IconOverlay icon = iconOf("a", 0);
    icon.shadow = {"#0000FF", 0.5, 0, 0.1, 0.1};
    const QRect belowRight(52, 52, 6, 6);
    EXPECT_EQ(alphaSum(drawn({icon}), belowRight), 0); // blur 0: no shadow at all

    icon.shadow.blur = 0.01;
    const QImage shadowed = drawn({icon});
    const QColor shadow = shadowed.pixelColor(55, 55);
    EXPECT_GT(shadow.alpha(), 60);
    EXPECT_LE(shadow.alpha(), 128);
    EXPECT_EQ(shadow.blue(), 255);
    EXPECT_EQ(alphaSum(shadowed, QRect(10, 10, 8, 8)), 0);        // nothing up-left
    EXPECT_EQ(QColor(shadowed.pixel(35, 35)), QColor(255, 0, 0)); // icon over its shadow

    icon.shadow.colorHex = "not a colour";
    const QColor black = drawn({icon}).pixelColor(55, 55);
    EXPECT_EQ(black.rgb() & 0xFFFFFF, 0u);
    EXPECT_GT(black.alpha(), 60);
}
