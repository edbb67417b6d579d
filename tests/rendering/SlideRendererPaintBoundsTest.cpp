#include <QPainter>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "rendering/SlideRenderer.h"

namespace {

const QSize kStrip(240, 200);

struct OneImage : AssetImageResolving
{
    AssetImageResult image(const Asset&) const override
    {
        QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return std::optional<QImage>(image);
    }
};

ShapeOverlay shape(ShapeOverlayKind kind)
{
    ShapeOverlay shape;
    shape.id = QStringLiteral("shape");
    shape.kind = kind;
    shape.frame = UnitRect{0.3, 0.3, 0.3, 0.25};
    shape.fillColorHex = QStringLiteral("#FF0000");
    return shape;
}

ShapeShadow farShadow()
{
    return ShapeShadow{QStringLiteral("#000000"), 1, 0.03, 0.08, -0.06};
}

struct BoundsCase
{
    const char* name;
    std::function<void(Slide&)> add;
    CanvasObjectReference reference;
};

} // namespace

// Whatever the object draws lies inside its bounds, however it is turned, outlined, blurred
// or shadowed; a partial repaint relies on it.
TEST(SlideRendererPaintBounds, HoldEverythingTheObjectDraws)
{
    const CanvasObjectReference theShape{CanvasObjectReferenceKind::shapeOverlay, "shape"};
    const CanvasObjectReference theIcon{CanvasObjectReferenceKind::iconOverlay, "icon"};
    const CanvasObjectReference theMedia{CanvasObjectReferenceKind::mediaOverlay, "media"};
    const CanvasObjectReference theText{CanvasObjectReferenceKind::textBlock, "text"};
    const std::vector<BoundsCase> cases = {
        {"outlined, blurred, turned and shadowed rectangle",
         [](Slide& slide) {
             ShapeOverlay s = shape(ShapeOverlayKind::rectangle);
             s.strokeColorHex = QStringLiteral("#00FF00");
             s.strokeWidth = 0.05;
             s.blurRadius = 0.02;
             s.rotationDegrees = 33;
             s.shadow = farShadow();
             slide.shapeOverlays.append(s);
         },
         theShape},
        {"outlined heart", // its outline lies outside the fill
         [](Slide& slide) {
             ShapeOverlay s = shape(ShapeOverlayKind::heart);
             s.strokeColorHex = QStringLiteral("#00FF00");
             s.strokeWidth = 0.06;
             slide.shapeOverlays.append(s);
         },
         theShape},
        {"turned icon with a shadow",
         [](Slide& slide) {
             IconOverlay icon;
             icon.id = QStringLiteral("icon");
             icon.symbolName = QStringLiteral("square");
             icon.frame = UnitRect{0.4, 0.1, 0.25, 0.3};
             icon.rotationDegrees = -50;
             icon.shadow = farShadow();
             slide.iconOverlays.append(icon);
         },
         theIcon},
        {"turned media overlay",
         [](Slide& slide) {
             MediaOverlay overlay;
             overlay.id = QStringLiteral("media");
             overlay.assetId = QStringLiteral("picture");
             overlay.frame = UnitRect{0.2, 0.5, 0.5, 0.3};
             overlay.rotationDegrees = 75;
             slide.mediaOverlays.append(overlay);
         },
         theMedia},
        {"turned text of three lines, aligned to the end",
         [](Slide& slide) {
             TextBlock text;
             text.id = QStringLiteral("text");
             text.text = QStringLiteral("Three short\nlines of\ncopy");
             text.frame = UnitRect{0.2, 0.3, 0.5, 0.1}; // the text runs below its frame
             text.style.fontSize = 120;
             text.style.alignment = TextAlignment::trailing;
             text.rotationDegrees = 20;
             slide.textBlocks.append(text);
         },
         theText},
        {"a word wider than its frame",
         [](Slide& slide) {
             TextBlock text;
             text.id = QStringLiteral("text");
             text.text = QStringLiteral("Unbreakablewordthatwraps");
             text.frame = UnitRect{0.1, 0.1, 0.2, 0.1};
             text.style.fontSize = 90;
             text.style.letterSpacing = 8;
             slide.textBlocks.append(text);
         },
         theText},
    };
    Project project;
    project.assets.append(Asset::make(QStringLiteral("picture"),
                                      AssetSource::managedFile("Assets/p.png"), MediaType::image));
    const SlideRenderer renderer(std::make_shared<OneImage>());
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide;
        slide.id = QStringLiteral("s");
        c.add(slide);
        slide.normalizeCanvasObjectOrder();
        const std::optional<QRectF> bounds =
            SlideRenderer::objectPaintBounds(slide, c.reference, QSizeF(kStrip), kStrip.width());
        ASSERT_TRUE(bounds);
        for (const double scale : {1.0, 2.0}) {
            const QImage image = RenderTestSupport::render(kStrip * scale, [&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(scale, scale);
                renderer.drawStripObjects(p, {c.reference}, slide, project, QSizeF(kStrip),
                                          kStrip.width(), nullptr, 0);
            });
            const QRect drawn =
                RenderTestSupport::boundsWhere(image, [](QRgb pixel) { return qAlpha(pixel) > 0; });
            ASSERT_FALSE(drawn.isEmpty());
            const QRectF scaled(bounds->topLeft() * scale, bounds->size() * scale);
            EXPECT_TRUE(scaled.contains(QRectF(drawn)))
                << "drawn " << drawn.x() << ',' << drawn.y() << ' ' << drawn.width() << 'x'
                << drawn.height();
        }
    }
}

TEST(SlideRendererPaintBounds, EffectsAndRichTextHaveNoneAndHiddenObjectsDrawNothing)
{
    Slide slide;
    slide.id = QStringLiteral("s");
    TextBlock text;
    text.id = QStringLiteral("text");
    text.text = QStringLiteral("Glows past its glyphs");
    text.effect = TextEffect::neon;
    slide.textBlocks.append(text);
    RichTextBlock rich;
    rich.id = QStringLiteral("rich");
    rich.text = QStringLiteral("Runs of many sizes");
    slide.richTextBlocks.append(rich);
    ShapeOverlay hidden = shape(ShapeOverlayKind::circle);
    hidden.isVisible = false;
    slide.shapeOverlays.append(hidden);
    const auto bounds = [&](CanvasObjectReferenceKind kind, const char* id) {
        return SlideRenderer::objectPaintBounds(slide, {kind, QString::fromLatin1(id)},
                                                QSizeF(kStrip), kStrip.width());
    };
    EXPECT_FALSE(bounds(CanvasObjectReferenceKind::textBlock, "text"));
    EXPECT_FALSE(bounds(CanvasObjectReferenceKind::richTextBlock, "rich"));
    const auto none = bounds(CanvasObjectReferenceKind::shapeOverlay, "shape");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    // A frame the painter cannot bound falls back to a whole repaint.
    slide.shapeOverlays.first().isVisible = true;
    slide.shapeOverlays.first().frame.width = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(bounds(CanvasObjectReferenceKind::shapeOverlay, "shape"));
}
