#include <gtest/gtest.h>

#include "model/CanvasMultiSelectionGeometry.h"

namespace {

using Kind = CanvasSelection::Kind;
using Alignment = CanvasMultiSelectionAlignment;
using Distribution = CanvasMultiSelectionDistribution;

const QSizeF kCanvas(1000, 1000);

// Every text lays out at a fixed height, whatever its frame.
class FixedTextHeight : public CanvasTextMeasuring
{
public:
    explicit FixedTextHeight(double height)
        : m_height(height)
    {}
    double textHeight(const TextBlock&, const Slide&, QSizeF) const override { return m_height; }
    double textHeight(const RichTextBlock&, const Slide&, QSizeF) const override
    {
        return m_height;
    }

private:
    double m_height;
};

CanvasSelection shapeSel(const char* id)
{
    return CanvasSelection{Kind::shapeOverlay, QStringLiteral("s"), QString::fromUtf8(id)};
}

ShapeOverlay shape(const char* id, UnitRect frame, bool locked = false)
{
    ShapeOverlay s;
    s.id = QString::fromUtf8(id);
    s.frame = frame;
    s.isLocked = locked;
    return s;
}

Slide slideWithShapes(const QList<ShapeOverlay>& shapes)
{
    Slide slide;
    slide.id = QStringLiteral("s");
    slide.shapeOverlays = shapes;
    return slide;
}

CanvasObjectSelectionSet setOf(std::initializer_list<CanvasSelection> selections)
{
    return CanvasObjectSelectionSet{QList<CanvasSelection>(selections)};
}

} // namespace

TEST(CanvasMultiSelectionEdits, ListsSkipLockedAndMissingMembersAndNeedTwoSelections)
{
    ShapeOverlay turned = shape("b", {0.5, 0.5, 0.1, 0.1});
    turned.rotationDegrees = 30;
    turned.opacity = 0.5;
    ShapeOverlay atRest = shape("c", {0.5, 0.5, 0.1, 0.1});
    atRest.rotationDegrees = -0.0;
    ShapeOverlay almost = shape("d", {0.5, 0.5, 0.1, 0.1});
    almost.opacity = 0.99;
    const Slide slide =
        slideWithShapes({shape("a", {0.1, 0.1, 0.1, 0.1}, true), turned, atRest, almost});
    const CanvasObjectSelectionSet set =
        setOf({shapeSel("gone"), shapeSel("a"), shapeSel("b"), shapeSel("c"), shapeSel("d"),
               CanvasSelection::collageCell(QStringLiteral("s"), QStringLiteral("cell"))});

    namespace Common = CanvasMultiSelectionCommonProperties;
    // The first member is gone: no primary values, yet the lists cover the others.
    EXPECT_EQ(Common::primaryOpacity(set, slide), std::nullopt);
    EXPECT_EQ(Common::primaryLockState(set, slide), std::nullopt);
    EXPECT_EQ(Common::opacityEdits(0.3, set, slide),
              (QList<CanvasObjectOpacityEdit>{
                  {shapeSel("b"), 0.3}, {shapeSel("c"), 0.3}, {shapeSel("d"), 0.3}}));
    EXPECT_EQ(Common::visibilityEdits(false, set, slide).size(), 3);
    EXPECT_EQ(Common::lockEdits(true, set, slide),
              (QList<CanvasObjectLockEdit>{{shapeSel("a"), true},
                                           {shapeSel("b"), true},
                                           {shapeSel("c"), true},
                                           {shapeSel("d"), true}}));
    EXPECT_EQ(CanvasMultiSelectionRotation::edits(45, set, slide).size(), 3);
    EXPECT_EQ(CanvasMultiSelectionTransform::resetEdits(set, slide),
              (QList<CanvasObjectTransformEdit>{{shapeSel("b"), 0, 1}, {shapeSel("d"), 0, 1}}));

    // One member: primary values answer, every list is empty.
    const CanvasObjectSelectionSet single = setOf({shapeSel("b")});
    EXPECT_EQ(Common::primaryOpacity(single, slide), 0.5);
    EXPECT_EQ(CanvasMultiSelectionRotation::rotation(shapeSel("b"), slide), 30);
    EXPECT_TRUE(Common::opacityEdits(1, single, slide).isEmpty());
    EXPECT_TRUE(Common::lockEdits(true, single, slide).isEmpty());
    EXPECT_TRUE(CanvasMultiSelectionTransform::resetEdits(single, slide).isEmpty());
}

TEST(CanvasMultiSelectionGeometry, AlignsToTheSelectionsOwnBoundsAndLeavesLockedObjects)
{
    // a (locked) is leftmost; b and c move to its left edge, already-aligned objects get no edit.
    const Slide slide =
        slideWithShapes({shape("a", {0.1, 0.1, 0.1, 0.1}, true), shape("b", {0.4, 0.3, 0.2, 0.1}),
                         shape("c", {0.1, 0.6, 0.1, 0.1})});
    const auto set = setOf({shapeSel("a"), shapeSel("b"), shapeSel("c")});
    const auto left =
        CanvasMultiSelectionGeometry::alignmentEdits(Alignment::left, set, slide, kCanvas, nullptr);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].selection, shapeSel("b"));
    EXPECT_NEAR(left[0].frame.x, 0.1, 1e-12);
    EXPECT_EQ(left[0].frame.y, 0.3);
    EXPECT_EQ(left[0].frame.width, 0.2);

    // Two objects centre on their common bounds (0.1 ... 0.6 → 0.35), not on the slide.
    const auto pair = setOf({shapeSel("b"), shapeSel("c")});
    const auto centred = CanvasMultiSelectionGeometry::alignmentEdits(
        Alignment::horizontalCenter, pair, slide, kCanvas, nullptr);
    ASSERT_EQ(centred.size(), 2);
    EXPECT_NEAR(centred[0].frame.x + 0.1, 0.35, 1e-12);
    EXPECT_NEAR(centred[1].frame.x + 0.05, 0.35, 1e-12);

    // Every member locked, or fewer than two objects: nothing.
    const Slide locked = slideWithShapes(
        {shape("a", {0.1, 0.1, 0.1, 0.1}, true), shape("b", {0.4, 0.3, 0.2, 0.1}, true)});
    EXPECT_TRUE(CanvasMultiSelectionGeometry::alignmentEdits(Alignment::left,
                                                             setOf({shapeSel("a"), shapeSel("b")}),
                                                             locked, kCanvas, nullptr)
                    .isEmpty());
    EXPECT_TRUE(
        CanvasMultiSelectionGeometry::alignmentEdits(
            Alignment::left, setOf({shapeSel("b"), shapeSel("gone")}), slide, kCanvas, nullptr)
            .isEmpty());
}

TEST(CanvasMultiSelectionGeometry, TurnedBoxesAlignByTheirBoundsAndStayInsideTheSlide)
{
    ShapeOverlay turned = shape("t", {0.5, 0.5, 0.2, 0.1});
    turned.rotationDegrees = 90;
    const Slide slide = slideWithShapes({turned, shape("a", {0.0, 0.2, 0.1, 0.1})});
    const auto object =
        CanvasMultiSelectionGeometry::object(shapeSel("t"), slide, kCanvas, nullptr);
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->visualRect.left(), 550, 1e-9);
    EXPECT_NEAR(object->visualRect.width(), 100, 1e-9);
    EXPECT_NEAR(object->visualRect.height(), 200, 1e-9);

    // Aligning the turned box to x = 0 stops where its turned edge meets the slide edge.
    const auto edits = CanvasMultiSelectionGeometry::alignmentEdits(
        Alignment::left, setOf({shapeSel("t"), shapeSel("a")}), slide, kCanvas, nullptr);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_NEAR(edits[0].frame.x, -0.05, 1e-12);
    EXPECT_EQ(CanvasMultiSelectionGeometry::frameEdit(*object, QPointF(0, 0), kCanvas),
              std::nullopt);
}

TEST(CanvasMultiSelectionGeometry, TextIsClampedByItsLaidOutHeightRichTextByItsFrame)
{
    Slide slide;
    slide.id = QStringLiteral("s");
    TextBlock text;
    text.id = QStringLiteral("t");
    text.frame = {0.1, 0.8, 0.3, 0.05};
    RichTextBlock rich;
    rich.id = QStringLiteral("r");
    rich.frame = {0.5, 0.8, 0.3, 0.05};
    slide.textBlocks = {text};
    slide.richTextBlocks = {rich};
    const FixedTextHeight tall(300); // 0.3 of the canvas
    const CanvasSelection t{Kind::textBlock, QStringLiteral("s"), QStringLiteral("t")};
    const CanvasSelection r{Kind::richTextBlock, QStringLiteral("s"), QStringLiteral("r")};

    const auto textObject = CanvasMultiSelectionGeometry::object(t, slide, kCanvas, &tall);
    const auto richObject = CanvasMultiSelectionGeometry::object(r, slide, kCanvas, &tall);
    ASSERT_TRUE(textObject && richObject);
    const auto textMoved = CanvasMultiSelectionGeometry::frameEdit(*textObject, {0, 10}, kCanvas);
    const auto richMoved = CanvasMultiSelectionGeometry::frameEdit(*richObject, {0, 10}, kCanvas);
    EXPECT_NEAR(textMoved->frame.y, 0.7, 1e-12);
    EXPECT_NEAR(richMoved->frame.y, 0.81, 1e-12);
    EXPECT_EQ(textMoved->frame.height, 0.05); // the stored size never changes
}

TEST(CanvasMultiSelectionGeometry, DistributesCentresEvenlyBetweenTheOutermostObjects)
{
    const Slide slide =
        slideWithShapes({shape("a", {0.0, 0.0, 0.1, 0.1}), shape("b", {0.2, 0.0, 0.1, 0.1}),
                         shape("c", {0.8, 0.0, 0.1, 0.1})});
    const auto set = setOf({shapeSel("c"), shapeSel("b"), shapeSel("a")});
    const auto edits = CanvasMultiSelectionGeometry::distributionEdits(
        Distribution::horizontal, set, slide, kCanvas, nullptr);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0].selection, shapeSel("b"));
    EXPECT_NEAR(edits[0].frame.x, 0.4, 1e-12);

    // Vertically every centre is equal: nothing moves.
    EXPECT_TRUE(CanvasMultiSelectionGeometry::distributionEdits(Distribution::vertical, set, slide,
                                                                kCanvas, nullptr)
                    .isEmpty());

    const Slide middleLocked =
        slideWithShapes({shape("a", {0.0, 0.0, 0.1, 0.1}), shape("b", {0.2, 0.0, 0.1, 0.1}, true),
                         shape("c", {0.8, 0.0, 0.1, 0.1})});
    const auto objects =
        CanvasMultiSelectionGeometry::selectedObjects(set, middleLocked, kCanvas, nullptr);
    EXPECT_FALSE(CanvasMultiSelectionGeometry::canDistribute(Distribution::horizontal, objects));
    EXPECT_TRUE(CanvasMultiSelectionGeometry::distributionEdits(Distribution::horizontal, set,
                                                                middleLocked, kCanvas, nullptr)
                    .isEmpty());
    EXPECT_TRUE(CanvasMultiSelectionGeometry::distributionEdits(
                    Distribution::horizontal, setOf({shapeSel("a"), shapeSel("c")}), slide, kCanvas,
                    nullptr)
                    .isEmpty());
}

TEST(CanvasMultiSelectionGeometry, EqualCentresSortByStorageString)
{
    Slide slide = slideWithShapes({shape("z", {0.4, 0.4, 0.2, 0.2})});
    MediaOverlay media;
    media.id = QStringLiteral("z");
    media.frame = {0.4, 0.4, 0.2, 0.2};
    slide.mediaOverlays = {media};
    const CanvasSelection m{Kind::mediaOverlay, QStringLiteral("s"), QStringLiteral("z")};
    const auto objects = CanvasMultiSelectionGeometry::selectedObjects(setOf({shapeSel("z"), m}),
                                                                       slide, kCanvas, nullptr);
    const auto sorted = CanvasMultiSelectionGeometry::sortedObjectsForDistribution(
        Distribution::horizontal, objects);
    ASSERT_EQ(sorted.size(), 2);
    EXPECT_EQ(sorted[0].selection, m);
    EXPECT_EQ(CanvasMultiSelectionGeometry::editableObjectCount(setOf({shapeSel("z"), m}), slide),
              2);
}
