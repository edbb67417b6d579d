#include <gtest/gtest.h>

#include "SlideRendererFixtures.h"
#include "rendering/SlideRenderer.h"

using namespace SlideRendererFixtures;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kPlaceholder = qRgb(230, 230, 230);

// A registry whose preset lays out exactly the given areas.
SlideRenderer rendererWith(const QString& presetId, QList<CollageArea> areas)
{
    QHash<QString, CollagePresetRegistry::AreaBuilder> builders;
    builders.insert(presetId, [areas](const QSizeF&) { return areas; });
    return SlideRenderer(nullptr, CollagePresetRegistry(CollagePresetRegistry::defaultPresets(),
                                                        std::move(builders)));
}

CollageArea area(QRectF rect, double z = 0)
{
    CollageArea a;
    a.rect = rect;
    a.zIndex = z;
    return a;
}

Slide collageSlide(const QString& preset, int cells)
{
    Slide slide = plainSlide("c", SlideLayout::collage);
    slide.collagePreset = preset;
    slide.background = SlideBackground::solid(QStringLiteral("#000000"));
    for (int i = 0; i < cells; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        slide.cells.append(cell);
    }
    return slide;
}

QImage render(const SlideRenderer& renderer, const Slide& slide, QSizeF size = {200, 200})
{
    const auto image = renderer.renderPanel(slide, projectWith({slide}), {size, 1}, 0, 1);
    EXPECT_TRUE(image.hasValue());
    return image.hasValue() ? *image : QImage();
}

} // namespace

TEST(SlideRendererCollage, AreasWithoutCellsAndCellsWithoutAreasStayEmpty)
{
    const SlideRenderer renderer =
        rendererWith("classic-2x2", {area({10, 10, 80, 80}), area({110, 10, 80, 80}),
                                     area({10, 110, 80, 80}), area({110, 110, 80, 80})});
    const QImage twoCells = render(renderer, collageSlide("classic-2x2", 2));
    EXPECT_TRUE(near(twoCells.pixel(50, 50), kPlaceholder));
    EXPECT_TRUE(near(twoCells.pixel(150, 50), kPlaceholder));
    EXPECT_TRUE(near(twoCells.pixel(50, 150), kBlack));
    EXPECT_TRUE(near(twoCells.pixel(150, 150), kBlack));

    const QImage sixCells = render(renderer, collageSlide("classic-2x2", 6));
    EXPECT_TRUE(near(sixCells.pixel(150, 150), kPlaceholder));
    EXPECT_TRUE(near(sixCells.pixel(100, 100), kBlack)); // between the areas
}

TEST(SlideRendererCollage, StackedFramesCastTheDefaultShadowBorderedOnesNone)
{
    struct Case
    {
        CollageFrameStyle style;
        bool shadow;
    };
    for (const Case& c :
         {Case{CollageFrameStyle::stacked, true}, Case{CollageFrameStyle::bordered, false}}) {
        SCOPED_TRACE(rawValue(c.style).toStdString());
        CollageArea framed = area({40, 40, 100, 100});
        framed.frameStyle = c.style;
        Slide slide = collageSlide("classic-2x2", 1);
        slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
        const QImage image = render(rendererWith("classic-2x2", {framed}), slide);
        // The frame is white; the shadow falls 2 right and 3 down, beyond the frame's corner.
        EXPECT_TRUE(near(image.pixel(45, 45), kWhite));
        const QRgb belowRight = image.pixel(141, 143);
        EXPECT_EQ(qRed(belowRight) < 250, c.shadow);
        EXPECT_TRUE(near(image.pixel(20, 20), kWhite)); // nothing up-left of the frame
        EXPECT_TRUE(near(image.pixel(90, 90), kPlaceholder));
    }
}

TEST(SlideRendererCollage, PolaroidCardsReachFurtherBelowThanAbove)
{
    // A 100 × 60 area gets the smallest margin, 8: 8 beyond the top and sides, 14.4 below.
    const SlideRenderer renderer = rendererWith("polaroid-stack", {area({50, 50, 100, 60})});
    const QImage image = render(renderer, collageSlide("polaroid-stack", 1));
    EXPECT_TRUE(near(image.pixel(43, 80), kWhite));
    EXPECT_TRUE(near(image.pixel(40, 80), kBlack));
    EXPECT_TRUE(near(image.pixel(100, 43), kWhite));
    EXPECT_TRUE(near(image.pixel(100, 40), kBlack));
    EXPECT_TRUE(near(image.pixel(100, 123), kWhite));
    EXPECT_TRUE(near(image.pixel(100, 126), kBlack));
    EXPECT_TRUE(near(image.pixel(100, 80), kPlaceholder));
}

TEST(SlideRendererCollage, RibbonPanelsShowTheirWindowOfTheStrip)
{
    // One area spanning the joint of panels 1 and 2 of a four-panel ribbon.
    Slide slide = collageSlide("ribbon-story", 1);
    slide.span = 4;
    const SlideRenderer renderer = rendererWith("ribbon-story", {area({150, 20, 100, 60})});
    const Project project = projectWith({slide});
    ASSERT_EQ(renderer.panelCount(slide), 4);
    QList<QImage> panels;
    for (qint64 i = 0; i < 3; ++i)
        panels.append(*renderer.renderPanel(slide, project, {{100, 100}, 1}, i, 4));
    EXPECT_TRUE(near(panels[0].pixel(50, 50), kBlack));
    EXPECT_TRUE(near(panels[1].pixel(75, 50), kPlaceholder));
    EXPECT_TRUE(near(panels[2].pixel(25, 50), kPlaceholder));
    EXPECT_TRUE(near(panels[2].pixel(75, 50), kBlack));
}
