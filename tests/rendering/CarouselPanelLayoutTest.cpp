#include "rendering/CarouselPanelLayout.h"

#include <gtest/gtest.h>

#include "model/Project.h"

namespace {

Slide slideOf(const QString& id, SlideLayout layout, qint64 span,
              std::optional<QString> preset = std::nullopt)
{
    Slide slide;
    slide.id = id;
    slide.layout = layout;
    slide.span = span;
    slide.collagePreset = std::move(preset);
    return slide;
}

CollagePresetDefinition ribbon(const QString& id, std::optional<qint64> minimum,
                               std::optional<qint64> fixed)
{
    return {id, id, {CollageLayoutID::editorialRibbon}, 3, true, minimum, fixed, false};
}

} // namespace

TEST(CarouselPanelLayout, PanelCountByLayoutAndSpan)
{
    QList<CollagePresetDefinition> presets = CollagePresetRegistry::defaultPresets();
    presets << ribbon("fixed-3", std::nullopt, 3) << ribbon("min-2", 2, std::nullopt)
            << ribbon("min-25", 25, std::nullopt);
    const CarouselPanelLayout layout(CollagePresetRegistry(presets, {}));
    struct Case
    {
        const char* name;
        Slide slide;
        qint64 panels;
    };
    const Case cases[] = {
        {"split span 0", slideOf("a", SlideLayout::splitFocus, 0), 1},
        {"split span -3", slideOf("a", SlideLayout::splitFocus, -3), 1},
        {"split span 4", slideOf("a", SlideLayout::splitFocus, 4), 4},
        {"four-cell collage", slideOf("a", SlideLayout::collage, 1, "classic-2x2"), 1},
        {"fixed span", slideOf("a", SlideLayout::collage, 9, "fixed-3"), 3},
        {"minimum 2, span 1", slideOf("a", SlideLayout::collage, 1, "min-2"), 2},
        {"minimum 2, span 7", slideOf("a", SlideLayout::collage, 7, "min-2"), 7},
        {"minimum 2, span 50", slideOf("a", SlideLayout::collage, 50, "min-2"), 20},
        {"minimum 25", slideOf("a", SlideLayout::collage, 3, "min-25"), 25},
        {"cover span 5", slideOf("a", SlideLayout::cover, 5), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.panelCount(c.slide), c.panels);
    }
    // A four-cell preset asked for several panels becomes a ribbon ("ribbon-story", minimum 4).
    EXPECT_EQ(layout.panelCount(slideOf("a", SlideLayout::collage, 6, "hero-top")), 6);
}

TEST(CarouselPanelLayout, PositionsNumberPanelsAcrossTheProject)
{
    Project project;
    project.slides = {slideOf("a", SlideLayout::cover, 1), slideOf("b", SlideLayout::splitFocus, 3),
                      slideOf("a", SlideLayout::title, 1)};
    const CarouselPanelLayout layout;
    const QList<CarouselPanelPosition> expected = {{"a", 0, 1, 1}, {"b", 1, 2, 4}, {"a", 2, 5, 5}};
    EXPECT_EQ(layout.positions(project), expected);
    EXPECT_EQ(layout.totalPanelCount(project), 5);
    EXPECT_EQ(expected[1].displayLabel(5), "Positions 2-4/5");
    EXPECT_EQ(expected[2].displayLabel(12), "Positions 5/12");
    EXPECT_EQ(expected[1].panelCount(), 3);
    EXPECT_EQ(layout.position("a", project), expected[0]);
    EXPECT_FALSE(layout.position("zzz", project));
    EXPECT_EQ(layout.totalPanelCount(Project{}), 0);
}
