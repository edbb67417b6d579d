#include "model/ProjectMutationsCanvas.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"

using namespace ProjectMutations;
using Kind = CanvasObjectReferenceKind;

namespace {

template <class Object> Object object(const char* id, qint64 zIndex = 0)
{
    Object o;
    o.id = QString::fromUtf8(id);
    o.zIndex = zIndex;
    return o;
}

void expectRect(const UnitRect& actual, const UnitRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-7);
    EXPECT_NEAR(actual.y, expected.y, 1e-7);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// Shapes a, b; media m; text t (legacy order: a, b, m, t).
ProjectEnvelope envelopeWithObjects()
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    Slide& slide = slideAt(envelope, 0);
    slide.shapeOverlays = {object<ShapeOverlay>("a", 0), object<ShapeOverlay>("b", 1)};
    slide.mediaOverlays = {object<MediaOverlay>("m")};
    slide.textBlocks = {object<TextBlock>("t")};
    return envelope;
}

} // namespace

TEST(ProjectMutationsCanvas, NormalizedObjectFrame)
{
    struct Case
    {
        const char* name;
        UnitRect frame;
        double rotation;
        qint64 width, height;
        UnitRect expected;
    };
    const Case cases[] = {
        {"inside", {0.1, 0.2, 0.3, 0.4}, 0, 1080, 1350, {0.1, 0.2, 0.3, 0.4}},
        {"sizes clamped", {0.5, 0.5, 0, 5}, 0, 1080, 1350, {0.5, 0, 0.01, 1}},
        {"far left", {-3, 0.2, 0.2, 0.1}, 0, 1080, 1350, {0, 0.2, 0.2, 0.1}},
        {"right edge", {0.9, 0.5, 0.2, 0.1}, 0, 1080, 1350, {0.8, 0.5, 0.2, 0.1}},
        {"turned 90", {0.9, 0.5, 0.2, 0.1}, 90, 1080, 1350, {0.8375, 0.5, 0.2, 0.1}},
        {"wider than canvas", {-2, 0.2, 1.5, 0.1}, 0, 1080, 1350, {0, 0.2, 1, 0.1}},
        {"zero resolution", {2, 2, 0.5, 0.5}, 0, 0, 0, {0.5, 0.5, 0.5, 0.5}},
        // Turned 45 degrees a full-size box overhangs every side and is held where it covers
        // the canvas.
        {"covering", {0.3, 0.3, 1, 1}, 45, 1000, 1000, {0.2071068, 0.2071068, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.resolution = ExportResolution{c.width, c.height};
        const UnitRect actual = normalizedObjectFrame(c.frame, c.rotation, project);
        expectRect(actual, c.expected);
    }
}

TEST(ProjectMutationsCanvas, DuplicatedFrame)
{
    expectRect(duplicatedFrame({0.18, 0.14, 0.64, 0.16}), {0.215, 0.175, 0.64, 0.16});
    expectRect(duplicatedFrame({0.9, 0.9, 0.2, 0.2}), {0.8, 0.8, 0.2, 0.2});
    expectRect(duplicatedFrame({0.5, 0.1, 1.2, 0}), {0, 0.135, 1, 0.01});
}

TEST(ProjectMutationsCanvas, MoveCanvasObjectAndSetOrder)
{
    using Refs = QList<CanvasObjectReference>;
    const CanvasObjectReference a = ref(Kind::shapeOverlay, "a");
    const CanvasObjectReference b = ref(Kind::shapeOverlay, "b");
    const CanvasObjectReference m = ref(Kind::mediaOverlay, "m");
    const CanvasObjectReference t = ref(Kind::textBlock, "t");
    const CanvasObjectReference stale = ref(Kind::iconOverlay, "gone");

    struct MoveCase
    {
        const char* name;
        Refs stored;
        CanvasObjectReference moved;
        MediaOverlayLayerMove move;
        std::optional<Refs> expected; // none: nothing changes
    };
    const MoveCase moves[] = {
        {"forward from legacy", {}, a, MediaOverlayLayerMove::forward, Refs{b, a, m, t}},
        {"front", {}, b, MediaOverlayLayerMove::front, Refs{a, m, t, b}},
        {"back drops stale", {stale, t, m}, a, MediaOverlayLayerMove::back, Refs{a, t, m, b}},
        {"backward", {t, m, a, b}, a, MediaOverlayLayerMove::backward, Refs{t, a, m, b}},
        {"backward at back", {stale, a}, a, MediaOverlayLayerMove::backward, std::nullopt},
        {"back at back", {}, a, MediaOverlayLayerMove::back, std::nullopt},
        {"forward at front", {stale}, t, MediaOverlayLayerMove::forward, std::nullopt},
        {"front at front", {}, t, MediaOverlayLayerMove::front, std::nullopt},
        {"missing object", {}, stale, MediaOverlayLayerMove::front, std::nullopt},
    };
    for (const MoveCase& c : moves) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = envelopeWithObjects();
        slideAt(envelope, 0).canvasObjectOrder = c.stored;
        const ProjectEnvelope before = envelope;
        moveCanvasObject(c.moved, QStringLiteral("slide-1"), c.move, envelope);
        if (!c.expected) {
            EXPECT_EQ(envelope, before);
            continue;
        }
        const Slide& slide = slideAt(envelope, 0);
        EXPECT_EQ(slide.canvasObjectOrder, *c.expected);
        // Canvas numbering: zIndex is the position in the stored order.
        EXPECT_EQ(slide.textBlocks.at(0).zIndex, c.expected->indexOf(t));
        EXPECT_EQ(slide.mediaOverlays.at(0).zIndex, c.expected->indexOf(m));
        EXPECT_EQ(slide.shapeOverlays.at(0).zIndex, c.expected->indexOf(a));
        EXPECT_EQ(slide.shapeOverlays.at(1).zIndex, c.expected->indexOf(b));
    }

    struct OrderCase
    {
        const char* name;
        Refs given;
        Refs expected;
    };
    const OrderCase orders[] = {
        {"empty gives legacy", {}, {a, b, m, t}},
        {"unknown and repeated dropped", {t, stale, t, b}, {t, b, a, m}},
        {"complete", {m, t, b, a}, {m, t, b, a}},
    };
    for (const OrderCase& c : orders) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = envelopeWithObjects();
        setCanvasObjectOrder(c.given, QStringLiteral("slide-1"), envelope);
        EXPECT_EQ(slideAt(envelope, 0).canvasObjectOrder, c.expected);
        EXPECT_EQ(slideAt(envelope, 0).textBlocks.at(0).zIndex, c.expected.indexOf(t));
    }
}

TEST(ProjectMutationsCanvas, PerKindMoveKeepsTheCanvasOrder)
{
    ProjectEnvelope envelope = envelopeWithObjects();
    Slide& slide = slideAt(envelope, 0);
    slide.shapeOverlays = {object<ShapeOverlay>("x", 5), object<ShapeOverlay>("y", 2),
                           object<ShapeOverlay>("z", 2)};
    const ProjectEnvelope before = envelope;
    moveShapeOverlay(QStringLiteral("x"), QStringLiteral("slide-1"), MediaOverlayLayerMove::forward,
                     envelope);
    EXPECT_EQ(envelope, before); // x is already frontmost of its kind
    moveShapeOverlay(QStringLiteral("x"), QStringLiteral("slide-1"), MediaOverlayLayerMove::back,
                     envelope);
    const QList<ShapeOverlay>& shapes = slideAt(envelope, 0).shapeOverlays;
    ASSERT_EQ(shapes.size(), 3);
    EXPECT_EQ(shapes.at(0).id, QStringLiteral("x"));
    EXPECT_EQ(shapes.at(1).id, QStringLiteral("y"));
    EXPECT_EQ(shapes.at(2).id, QStringLiteral("z"));
    EXPECT_EQ(shapes.at(2).zIndex, 2);
    EXPECT_TRUE(slideAt(envelope, 0).canvasObjectOrder.isEmpty());
}

TEST(ProjectMutationsCanvas, RelativeLuminanceAndTextColour)
{
    struct Case
    {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {" #FFFFFF\n", 1.0},        {"ffffff", 1.0},
        {"#000000", 0.0},           {"#FFF", std::nullopt},
        {"##FFFFFF", std::nullopt}, {"#GG0000", std::nullopt},
        {"0x1234", std::nullopt},   {"#777777", 0.184},
        {"#757575", 0.178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> actual = relativeLuminance(QString::fromUtf8(c.text));
        ASSERT_EQ(actual.has_value(), c.expected.has_value());
        if (actual) {
            EXPECT_NEAR(*actual, *c.expected, 0.001);
        }
    }
    EXPECT_TRUE(relativeLuminance(u"+12345").has_value()); // a sign is one of the six

    const QString black = QStringLiteral("#000000");
    const QString white = QStringLiteral("#FFFFFF");
    EXPECT_EQ(defaultTextColor(SlideBackground::solid(QStringLiteral("#777777"))), black);
    EXPECT_EQ(defaultTextColor(SlideBackground::solid(QStringLiteral("#757575"))), white);
    EXPECT_EQ(defaultTextColor(SlideBackground::solid(QStringLiteral("red"))), black);
    EXPECT_EQ(
        defaultTextColor(SlideBackground::gradient(SlideBackgroundGradientPreset::softPastel)),
        black);
    EXPECT_EQ(
        defaultTextColor(SlideBackground::gradient(SlideBackgroundGradientPreset::darkCinematic)),
        white);
    EXPECT_EQ(defaultTextColor(SlideBackground::asset(QStringLiteral("a"))), white);
    EXPECT_EQ(defaultTextColor(SlideBackground::transparent()), black);
}

TEST(ProjectMutationsCanvas, DefaultMediaOverlayFrame)
{
    Project project;
    project.resolution = ExportResolution{1080, 1350};
    Asset gif;
    gif.width = 480;
    gif.height = 270;
    expectRect(defaultMediaOverlayFrame(gif, MediaOverlayKind::gif, project),
               {0.34, 0.428, 0.32, 0.144});
    expectRect(defaultMediaOverlayFrame(gif, MediaOverlayKind::image, project),
               {0.3, 0.38, 0.4, 0.24});
    const Asset unsized;
    expectRect(defaultMediaOverlayFrame(unsized, MediaOverlayKind::sticker, project),
               {0.34, 0.34, 0.32, 0.32});
}
