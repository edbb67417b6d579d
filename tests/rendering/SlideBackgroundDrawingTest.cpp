#include "rendering/SlideBackgroundDrawing.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "SlideRendererFixtures.h"
#include "rendering/SystemColors.h"

using namespace SlideRendererFixtures;

namespace {

const QRgb kOpaqueWhite = qRgb(255, 255, 255);

QImage drawnOver(QColor base, const std::function<void(QPainter&)>& draw)
{
    return RenderTestSupport::render(QSize(100, 100), draw, base);
}

} // namespace

TEST(SlideBackgroundDrawing, BackgroundsFillOrLeaveThePixels)
{
    auto background = [](const SlideBackground& b) {
        return drawnOver(Qt::red,
                         [&](QPainter& p) {
                             SlideBackgroundDrawing::drawBackground(p, b, QSizeF(100, 100));
                         })
            .pixel(50, 50);
    };
    EXPECT_EQ(background(SlideBackground::solid("#00FF00")), qRgb(0, 255, 0));
    EXPECT_EQ(background(SlideBackground::solid("#0F0")), SystemColors::windowBackground().rgb());
    EXPECT_EQ(background(SlideBackground::solid("")), SystemColors::windowBackground().rgb());
    EXPECT_EQ(background(SlideBackground::transparent()), qRgb(255, 0, 0));
    // A gradient covers everything with its opaque base.
    EXPECT_EQ(
        qAlpha(background(SlideBackground::gradient(SlideBackgroundGradientPreset::darkCinematic))),
        255);
}

TEST(SlideBackgroundDrawing, BackdropsByLayoutAndOverlay)
{
    struct Case
    {
        const char* name;
        SlideLayout layout;
        double overlay;
        QPoint point;
        QRgb expected;
    };
    const Case cases[] = {
        {"cover without overlay draws nothing", SlideLayout::cover, 0, {50, 95}, kOpaqueWhite},
        {"cover darkens towards the bottom", SlideLayout::cover, 1, {50, 98}, qRgb(10, 14, 18)},
        {"cover's top half only has the flat fill",
         SlideLayout::cover,
         0.5,
         {50, 20},
         qRgb(133, 135, 137)},
        {"title keeps its light card", SlideLayout::title, 0, {20, 50}, qRgb(251, 250, 246)},
        {"title's card leaves the right side", SlideLayout::title, 0, {80, 50}, kOpaqueWhite},
        {"credits band at 0.36", SlideLayout::credits, 0, {50, 90}, qRgb(167, 168, 170)},
        {"credits above the band", SlideLayout::credits, 0, {50, 50}, kOpaqueWhite},
        {"overlay above 1 counts as 1", SlideLayout::credits, 3, {50, 50}, qRgb(10, 14, 18)},
        {"negative overlay counts as 0", SlideLayout::credits, -2, {50, 50}, kOpaqueWhite},
        {"collage has no backdrop", SlideLayout::collage, 1, {50, 50}, kOpaqueWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide = plainSlide("s", c.layout);
        slide.overlay = c.overlay;
        const QImage image = drawnOver(Qt::white, [&](QPainter& p) {
            SlideBackgroundDrawing::drawLayoutBackdrop(p, slide, QSizeF(100, 100));
        });
        EXPECT_TRUE(near(image.pixel(c.point), c.expected, 3))
            << std::hex << image.pixel(c.point) << " vs " << c.expected;
    }
}
