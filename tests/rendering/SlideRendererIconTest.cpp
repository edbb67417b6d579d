#include <gtest/gtest.h>

#include "rendering/SlideRenderer.h"

TEST(SlideRendererIcons, IconOverlaysAreDrawnInTheObjectStack)
{
    Project project = Project::empty(QStringLiteral("Icons"));
    project.sharpening = 0;
    Slide slide;
    slide.id = QStringLiteral("s");
    slide.layout = SlideLayout::title;
    slide.background = SlideBackground::solid(QStringLiteral("#000000"));
    IconOverlay icon;
    icon.id = QStringLiteral("icon");
    icon.provider = IconOverlayProvider::lucide;
    icon.symbolName = QStringLiteral("square");
    icon.frame = UnitRect{0.25, 0.25, 0.5, 0.5};
    icon.colorHex = QStringLiteral("#FFFFFF");
    slide.iconOverlays.append(icon);
    slide.normalizeCanvasObjectOrder();
    project.slides = {slide};

    const auto drawn = [&](const Slide& s) {
        const auto panels = SlideRenderer().renderSlide(s, project, RenderOptions{{100, 100}, 1});
        EXPECT_TRUE(panels.hasValue());
        qint64 bright = 0;
        const QImage image = panels->first().image;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                bright += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
        return bright;
    };
    Slide hidden = slide;
    hidden.iconOverlays.first().isVisible = false;
    EXPECT_GT(drawn(slide), drawn(hidden) + 50);
}
