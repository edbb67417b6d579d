/*
 * Checks which canvas objects count as changed between two versions of a slide. The local helper
 * passes both slides with their sanitized orders to changedObjects, which gives a list only if
 * nothing but object values differs. The differingObjects calls skip that whole-slide check and
 * compare just the references they are given. Objects are matched by id, and the first one with an
 * id stands for it.
 */
#include "canvas/CanvasObjectChanges.h"

#include <QSet>

#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"

using CanvasTestFixtures::shape;
using CanvasTestFixtures::slideWith;

namespace {

CanvasObjectReference shapeReference(const QString& id)
{
    return {CanvasObjectReferenceKind::shapeOverlay, id};
}

Slide threeShapesAndAText()
{
    Slide slide = slideWith({shape("a", {0.1, 0.1, 0.2, 0.2}), shape("b", {0.4, 0.4, 0.2, 0.2}),
                             shape("c", {0.6, 0.6, 0.2, 0.2})});
    TextBlock text;
    text.id = QStringLiteral("t");
    text.text = QStringLiteral("Hello");
    slide.textBlocks = {text};
    slide.normalizeCanvasObjectOrder();
    return slide;
}

// An empty list means that nothing differs, while no value means that the change goes beyond the
// objects' values. Callers have to keep the two apart.
std::optional<QList<CanvasObjectReference>> changes(const Slide& before, const Slide& after)
{
    return CanvasObjectChanges::changedObjects(before, after, before.sanitizedCanvasObjectOrder(),
                                               after.sanitizedCanvasObjectOrder());
}

} // namespace

TEST(CanvasObjectChanges, ReportsTheObjectsWhoseValuesDifferInDrawingOrder)
{
    const Slide before = threeShapesAndAText();
    EXPECT_EQ(changes(before, before), QList<CanvasObjectReference>());

    Slide after = before;
    after.shapeOverlays[2].opacity = 0.5;
    after.textBlocks[0].text = QStringLiteral("Hello!");
    EXPECT_EQ(changes(before, after),
              (QList<CanvasObjectReference>{shapeReference("c"),
                                            {CanvasObjectReferenceKind::textBlock, "t"}}));

    // Another list order of the same objects changes nothing that is drawn.
    Slide shuffled = before;
    // Shapes "a" and "c" trade places in the list but keep their ids and drawing order, so a
    // comparison by index would wrongly report both.
    std::swap(shuffled.shapeOverlays[0], shuffled.shapeOverlays[2]);
    EXPECT_EQ(changes(before, shuffled), QList<CanvasObjectReference>());

    // A new drawing order or a slide field is more than the objects' values.
    Slide reordered = before;
    reordered.canvasObjectOrder =
        QList<CanvasObjectReference>{shapeReference("c"),
                                     shapeReference("b"),
                                     shapeReference("a"),
                                     {CanvasObjectReferenceKind::textBlock, "t"}};
    EXPECT_FALSE(changes(before, reordered));
    Slide retitled = before;
    retitled.title = QStringLiteral("Other");
    EXPECT_FALSE(changes(before, retitled));
}

TEST(CanvasObjectChanges, TheFirstObjectOfAnIdAnswersAndAMissingOneDiffers)
{
    Slide before = threeShapesAndAText();
    before.shapeOverlays.append(shape("a", {0.8, 0.8, 0.1, 0.1})); // a stray second "a"
    Slide after = before;
    // Index 3 is the second "a", which is hidden behind the first, so changing it reports nothing.
    // Only the change to index 0 below does.
    after.shapeOverlays[3].opacity = 0.2;
    EXPECT_EQ(CanvasObjectChanges::differingObjects(before, after, {shapeReference("a")}),
              QList<CanvasObjectReference>());
    after.shapeOverlays[0].opacity = 0.2;
    EXPECT_EQ(CanvasObjectChanges::differingObjects(before, after, {shapeReference("a")}),
              QList<CanvasObjectReference>{shapeReference("a")});

    Slide without = before;
    // "c" moves up one index and still matches by id. "b" is missing on one side only and so
    // differs, while "x" is missing on both and does not.
    without.shapeOverlays.removeAt(1);
    EXPECT_EQ(CanvasObjectChanges::differingObjects(
                  before, without, {shapeReference("b"), shapeReference("c"), shapeReference("x")}),
              QList<CanvasObjectReference>{shapeReference("b")});
}

// Many objects changed at once (a style applied to all) go through the pass that remembers the
// ids seen, and still count only the first object of an id.
TEST(CanvasObjectChanges, ManyChangedObjectsCountTheFirstOfEachId)
{
    QList<ShapeOverlay> shapes;
    for (int i = 0; i < 20; ++i)
        shapes.append(shape(QStringLiteral("s%1").arg(i), {0.01 * i, 0.1, 0.05, 0.05}));
    shapes.append(shape(QStringLiteral("s3"), {0.9, 0.9, 0.05, 0.05})); // a stray second "s3"
    const Slide before = slideWith(shapes);
    Slide after = before;
    QSet<QString> changed;
    for (int i = 0; i < 12; ++i) {
        // Skips "s3", so that eleven of the first twelve shapes change. Index 20, the second "s3",
        // is changed afterwards and must not bring that id into the result.
        if (i != 3) {
            after.shapeOverlays[i].opacity = 0.3;
            changed.insert(QStringLiteral("s%1").arg(i));
        }
    }
    after.shapeOverlays[20].opacity = 0.3;
    const QList<CanvasObjectReference> order = before.sanitizedCanvasObjectOrder();
    QList<CanvasObjectReference> expected; // in drawing order
    // The set has no order of its own, so the expected list is built by walking the drawing order.
    for (const CanvasObjectReference& reference : order)
        if (changed.contains(reference.id))
            expected.append(reference);
    // Makes sure the expectation holds each changed id exactly once before anything is compared
    // with it.
    ASSERT_EQ(expected.size(), 11);
    EXPECT_EQ(CanvasObjectChanges::differingObjects(before, after, order), expected);
    EXPECT_EQ(changes(before, after), expected);
}
