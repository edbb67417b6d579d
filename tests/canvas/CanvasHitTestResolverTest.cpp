/*
 * Checks which canvas objects lie under a point, in what order, and with which turn, text bounds
 * and resize handles. Frames are stored as fractions of the canvas and asked about in points, so
 * 0.4 means 400 here. Hits at a point come front first, and cycling steps through that same order
 * from the current selection. Measured text can be held in a cache and the resolver remembers
 * targets between calls, so the last tests check when a remembered answer may be used and that it
 * equals a fresh one.
 */
#include "canvas/CanvasHitTestResolver.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "CanvasTestFixtures.h"

using namespace CanvasTestFixtures;

namespace {

const QSizeF kCanvas(1000, 1000);

QStringList ids(const QList<CanvasHitTarget>& targets)
{
    QStringList result;
    for (const CanvasHitTarget& target : targets)
        result.append(target.id);
    return result;
}

CanvasSelection shapeSelection(const QString& id)
{
    return CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, QStringLiteral("s1"),
                                   id);
}

// Three stacked shapes, A at the back; all hold the point (500, 500).
Slide stack()
{
    // A covers 400 to 600, B 450 to 650 and C 300 to 600 on both axes. Past 600 B is alone, which
    // the cycling test relies on.
    return slideWith({shape(QStringLiteral("A"), {0.4, 0.4, 0.2, 0.2}),
                      shape(QStringLiteral("B"), {0.45, 0.45, 0.2, 0.2}),
                      shape(QStringLiteral("C"), {0.3, 0.3, 0.3, 0.3})});
}

} // namespace

TEST(CanvasHitTestResolver, OrdersObjectsFrontFirstAndHiddenOnesLeaveGaps)
{
    const CanvasHitTestResolver resolver;
    Slide slide = stack();
    EXPECT_EQ(ids(resolver.targets({500, 500}, slide, kCanvas)), (QStringList{"C", "B", "A"}));

    slide.shapeOverlays[1].isVisible = false;
    // Locking differs from hiding: a locked object is still hit and carries the flag, so callers
    // can select it and refuse to move it.
    slide.shapeOverlays[0].isLocked = true;
    const QList<CanvasHitTarget> hits = resolver.targets({500, 500}, slide, kCanvas);
    ASSERT_EQ(ids(hits), (QStringList{"C", "A"}));
    EXPECT_EQ(hits[0].zIndex, 2); // the hidden B still counts a position
    // Positions count from the back, so A is 0 and C is 2 whether or not B can be seen.
    EXPECT_EQ(hits[1].zIndex, 0);
    EXPECT_TRUE(hits[1].isLocked);
    EXPECT_EQ(resolver.allTargets(slide, kCanvas).size(), 2);
}

TEST(CanvasHitTestResolver, EdgesRotationAndTinyFrames)
{
    const CanvasHitTestResolver resolver;
    Slide slide = slideWith({shape(QStringLiteral("plain"), {0.1, 0.1, 0.2, 0.1}),
                             shape(QStringLiteral("dot"), {0.9, 0.9, 0, 0}),
                             shape(QStringLiteral("turned"), {0.5, 0.5, 0.4, 0.1}, 30)});
    struct Case
    {
        const char* name;
        QPointF point;
        QStringList expected;
    };
    // "turned" is drawn 30° counter-clockwise about (700, 525): its left end rises.
    const QPointF drawnLeftEnd = rotatedPoint({510, 525}, {700, 525}, -30);
    // Left and top edges belong to a frame, right and bottom ones do not, so two frames that touch
    // never both claim the shared edge. A frame of no size still covers one point each way, here
    // 900 to 901.
    const Case cases[] = {
        {"left edge", {100, 120}, {"plain"}},
        {"top edge", {150, 100}, {"plain"}},
        {"right edge", {300, 120}, {}},
        {"bottom edge", {150, 200}, {}},
        {"zero frame is 1 by 1", {900.5, 900.5}, {"dot"}},
        {"inside the drawn turn", drawnLeftEnd, {"turned"}},
        {"inside the frame only", {510, 545}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(resolver.targets(c.point, slide, kCanvas)), c.expected);
    }
    // An overlay's stored turn changes sign in its target, 30 becoming -30. The list of all
    // targets runs from back to front, the reverse of a point query, so the last entry is the
    // third shape.
    EXPECT_DOUBLE_EQ(resolver.allTargets(slide, kCanvas).last().rotationDegrees, -30);
}

TEST(CanvasHitTestResolver, CellsLieUnderObjectsAndEqualZFollowsDrawingOrder)
{
    // Two cells of equal z overlap; a third area has no cell.
    const CollagePresetRegistry registry = registryWithAreas(
        {area({0, 0, 600, 600}, 1), area({300, 300, 600, 600}, 1), area({0, 0, 1000, 1000}, 5)});
    // Cells are matched to areas by position: the first covers 0 to 600, the second 300 to 900,
    // and (450, 450) lies in both.
    const CanvasHitTestResolver resolver(registry);
    Slide slide = collageSlide(2);
    slide.cells[0].id = QStringLiteral("z"); // would win a tie by id
    slide.cells[1].id = QStringLiteral("a");
    ShapeOverlay top = shape(QStringLiteral("shape"), {0.4, 0.4, 0.1, 0.1});
    top.zIndex = -50; // stored z plays no part against cells
    slide.shapeOverlays = {top};
    slide.normalizeCanvasObjectOrder();

    const QList<CanvasHitTarget> hits = resolver.targets({450, 450}, slide, kCanvas);
    // The later cell is drawn over the earlier one, so "a" comes before "z" although their z is
    // equal.
    EXPECT_EQ(ids(hits), (QStringList{"shape", "a", "z"}));
    // Cell z is shifted down by 1000, here 1 - 1000, while the layer priority of -1 marks the cell
    // as lying below objects.
    EXPECT_EQ(hits[1].zIndex, -999);
    EXPECT_EQ(hits[1].layerPriority, -1);
    // One shape and two cells: the third area adds no target, which is also why (950, 950),
    // covered by that area alone, finds no cell.
    EXPECT_EQ(resolver.allTargets(slide, kCanvas).size(), 3);
    EXPECT_TRUE(resolver.contains({450, 450}, CanvasHitTargetKind::collageCell, slide, kCanvas));
    EXPECT_FALSE(resolver.contains({950, 950}, CanvasHitTargetKind::collageCell, slide, kCanvas));

    // The cells are still stored on the slide, but with the cover layout they cannot be hit.
    slide.layout = SlideLayout::cover;
    EXPECT_EQ(ids(resolver.targets({450, 450}, slide, kCanvas)), (QStringList{"shape"}));
}

TEST(CanvasHitTestResolver, RotatedCellsTurnClockwise)
{
    const CanvasHitTestResolver resolver(registryWithAreas({area({400, 450, 400, 100}, 0, 20)}));
    Slide slide = collageSlide(1);
    slide.cells[0].rotationDegrees = 10;
    const QList<CanvasHitTarget> all = resolver.allTargets(slide, kCanvas);
    ASSERT_EQ(all.size(), 1);
    // The area's 20 and the cell's own 10 add up, and the sum keeps its sign, unlike the turn of
    // an overlay.
    EXPECT_DOUBLE_EQ(all[0].rotationDegrees, 30);
    // Turned clockwise about (600, 500), the right end drops.
    EXPECT_EQ(resolver.targets(rotatedPoint({790, 500}, {600, 500}, 30), slide, kCanvas).size(), 1);
    // This point is inside the unturned area (400 to 800 by 450 to 550) but outside the turned
    // one, so a test against the plain frame would fail here.
    EXPECT_TRUE(resolver.targets({790, 455}, slide, kCanvas).isEmpty());
}

TEST(CanvasHitTestResolver, CellZIndexNeverOverflows)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // The value is rounded, then lowered by 1000: 2.5 gives 3 - 1000 = -997 and -0.4 gives -1000.
    // NaN counts as 0. Values too large for the integer are capped before the subtraction, hence
    // the maximum less 1000; at the low end the result stays at the minimum, as subtracting there
    // would overflow.
    const std::pair<double, qint64> cases[] = {
        {2.5, -997},          {-0.4, -1000},     {std::nan(""), -1000}, {INFINITY, kMax - 1000},
        {1e300, kMax - 1000}, {-INFINITY, kMin}, {-1e300, kMin},
    };
    for (const auto& [z, expected] : cases)
        EXPECT_EQ(cellTargetZIndex(z), expected) << z;
}

TEST(CanvasHitTestResolver, ResizeHandlesCoverA44PointSquareAtEachCorner)
{
    const CanvasHitTestResolver resolver;
    Slide slide = slideWith({shape(QStringLiteral("A"), {0.2, 0.2, 0.2, 0.2})});
    const CanvasSelection selected = shapeSelection(QStringLiteral("A"));
    struct Case
    {
        QPointF point;
        bool expected;
    };
    // The shape spans 200 to 400 and each square reaches 22 points from its corner, so the first
    // runs from 178 up to 222 and the last from 378 up to 422. As with frames, the near edge
    // counts and the far one does not: 178 and 421.9 hit, 422 misses. The middle of the shape is
    // no handle.
    const Case cases[] = {{{178, 178}, true},     {{177, 177}, false}, {{422, 422}, false},
                          {{421.9, 421.9}, true}, {{400, 178}, true},  {{300, 300}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(resolver.containsSelectedResizeHandle(c.point, slide, kCanvas, selected),
                  c.expected)
            << c.point.x();

    slide.shapeOverlays[0].isLocked = true;
    EXPECT_FALSE(resolver.containsSelectedResizeHandle({178, 178}, slide, kCanvas, selected));
    EXPECT_FALSE(
        resolver.containsSelectedResizeHandle({178, 178}, slide, kCanvas, CanvasSelection::none()));

    // A turned handle follows the drawn corner.
    slide = slideWith({shape(QStringLiteral("A"), {0.2, 0.2, 0.2, 0.2}, 90)});
    // The new slide holds an unlocked shape, again called "A", so the earlier selection still
    // applies to it.
    const QPointF corner = rotatedPoint({200, 200}, {300, 300}, -90);
    EXPECT_TRUE(resolver.containsSelectedResizeHandle(corner, slide, kCanvas, selected));
}

TEST(CanvasHitTestResolver, CyclesThroughTheStackAndWraps)
{
    const CanvasHitTestResolver resolver;
    const Slide slide = stack();
    const QPointF point(500, 500);
    using Dir = CanvasObjectCycleDirection;
    struct Case
    {
        const char* selected;
        Dir direction;
        const char* expected;
    };
    // "next" goes towards the back and "previous" towards the front, each wrapping at its end. A
    // selection that is not under the point has no place in the stack, so both directions then
    // start at the front, C.
    const Case cases[] = {
        {"B", Dir::next, "A"},     {"B", Dir::previous, "C"},     {"A", Dir::next, "C"},
        {"C", Dir::previous, "A"}, {"elsewhere", Dir::next, "C"}, {"elsewhere", Dir::previous, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const auto target =
            resolver.cycledTarget(point, slide, kCanvas, shapeSelection(c.selected), c.direction);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->id, c.expected);
    }
    EXPECT_EQ(resolver.cycledTarget({50, 50}, slide, kCanvas, shapeSelection("A"), Dir::next),
              std::nullopt);
    // B is alone under this point, so cycling returns B itself; an empty result is kept for a
    // point with nothing under it.
    const auto single =
        resolver.cycledTarget({610, 610}, slide, kCanvas, shapeSelection("B"), Dir::next);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->id, "B");
}

TEST(CanvasHitTestResolver, TextTargetsUseTheMeasuredText)
{
    // Declared before the resolver that gets its address, so it is destroyed after it.
    CanvasTextHitGeometryCache cache;
    const CanvasHitTestResolver resolver(CollagePresetRegistry::shared(), &cache);
    Slide slide;
    slide.id = QStringLiteral("s1");
    TextBlock word;
    word.id = QStringLiteral("t1");
    word.text = QStringLiteral("Hi");
    word.style.alignment = TextAlignment::center;
    word.frame = {0.1, 0.1, 0.8, 0.6}; // far taller than the text
    // Same frame as the word but no text: it yields no target, so "t1" is the single id listed
    // below.
    TextBlock empty = word;
    empty.id = QStringLiteral("t2");
    empty.text.clear();
    slide.textBlocks = {word, empty};
    slide.normalizeCanvasObjectOrder();

    const CanvasTextHitGeometry geometry = resolver.textGeometry(word, slide, kCanvas);
    const QRectF& selection = geometry.selectionRect;
    EXPECT_DOUBLE_EQ(selection.x(), 100);
    EXPECT_DOUBLE_EQ(selection.width(), 800);
    EXPECT_LT(selection.height(), 300);
    // The short word is grabbed by its own width plus 8 points a side, centred.
    EXPECT_NEAR(geometry.hitRect.center().x(), selection.center().x(), 0.5);
    EXPECT_LT(geometry.hitRect.width(), 200);
    EXPECT_TRUE(selection.contains(geometry.hitRect));

    word.style.alignment = TextAlignment::leading;
    const CanvasTextHitGeometry leading = resolver.textGeometry(word, slide, kCanvas);
    // Text at the leading edge would be grabbed from 100 - 8 = 92; the hit area is cut back to the
    // selection's left edge at 100.
    EXPECT_DOUBLE_EQ(leading.hitRect.x(), selection.x()); // the margin is cut off

    EXPECT_EQ(ids(resolver.allTargets(slide, kCanvas)), (QStringList{"t1"}));
    EXPECT_EQ(CanvasHitTestResolver().textGeometry(word, slide, kCanvas),
              CanvasHitTestResolver().textGeometry(word, slide, kCanvas));
}

TEST(CanvasTextHitGeometryCache, KeysOnGeometryFieldsAndEmptiesWhenFull)
{
    // Room for three entries, so the fourth distinct key below is the one that overflows it.
    CanvasTextHitGeometryCache cache(3);
    int computed = 0;
    // The counter shows whether a lookup was answered from the cache, since a hit never runs this.
    const auto compute = [&] {
        ++computed;
        return CanvasTextHitGeometry{QRectF(0, 0, computed, 1), QRectF()};
    };
    TextBlock block;
    block.id = QStringLiteral("t");
    block.text = QStringLiteral("Hello");
    const auto key = [&](const TextBlock& b) {
        return CanvasTextHitGeometryCache::Key(b, QStringLiteral("s"), kCanvas, 1000);
    };
    cache.geometry(key(block), compute);
    TextBlock restyled = block;
    // Colour, opacity and effect do not change where text lies, so this block finds the first
    // one's entry and nothing is computed.
    restyled.style.colorHex = QStringLiteral("#FF00FF");
    restyled.opacity = 0.3;
    restyled.effect = TextEffect::neon;
    cache.geometry(key(restyled), compute);
    EXPECT_EQ(computed, 1);

    TextBlock turned = block;
    turned.rotationDegrees = 5;
    TextBlock wider = block;
    wider.widthMode = TextWidthMode::auto_;
    cache.geometry(key(turned), compute);
    cache.geometry(key(wider), compute);
    EXPECT_EQ(computed, 3);
    EXPECT_EQ(cache.count(), 3);
    cache.geometry(key(block), compute); // a hit when full changes nothing
    EXPECT_EQ(cache.count(), 3);

    TextBlock moved = block;
    moved.frame.x = 0.5;
    cache.geometry(key(moved), compute);
    EXPECT_EQ(computed, 4);
    // The fourth key finds the cache full: everything is dropped and the new entry alone stays, so
    // the count falls from 3 to 1.
    EXPECT_EQ(cache.count(), 1);

    RichTextBlock rich;
    rich.text = block.text;
    rich.runs = {{{0, 1}, {.colorHex = QStringLiteral("#FF0000")}}};
    RichTextBlock recoloured = rich;
    recoloured.runs[0].style.colorHex = QStringLiteral("#0000FF");
    RichTextBlock resized = rich;
    resized.runs[0].style.fontSize = 80;
    using Key = CanvasTextHitGeometryCache::Key;
    // Rich text follows the same rule run by run: a run's colour is left out of the key, its font
    // size is part of it.
    EXPECT_EQ(Key(rich, "s", kCanvas, 1000), Key(recoloured, "s", kCanvas, 1000));
    EXPECT_FALSE(Key(rich, "s", kCanvas, 1000) == Key(resized, "s", kCanvas, 1000));
}

namespace {

struct KeptTargetsEdit
{
    const char* name;
    // A plain function pointer, so an edit cannot capture anything and the slide is all that
    // passes from one step to the next.
    void (*edit)(Slide&);
};

// Each edit builds on the ones before it, as a user's do.
const KeptTargetsEdit kKeptTargetsEdits[] = {
    {"a move", [](Slide& s) { s.shapeOverlays[1].frame.x += 0.05; }},
    {"a lock and a turn",
     [](Slide& s) {
         s.shapeOverlays[0].isLocked = true;
         s.shapeOverlays[2].rotationDegrees = 30;
     }},
    {"a hidden shape", [](Slide& s) { s.shapeOverlays[1].isVisible = false; }},
    {"shown again and moved",
     [](Slide& s) {
         s.shapeOverlays[1].isVisible = true;
         s.shapeOverlays[1].frame.y = 0.1;
     }},
    {"a stray second id moved", [](Slide& s) { s.shapeOverlays[3].frame.x = 0.9; }},
    {"the first of that id moved", [](Slide& s) { s.shapeOverlays[0].frame.x = 0.05; }},
    {"a new drawing order",
     [](Slide& s) {
         // No shape changes in this step. Targets kept by comparing shapes alone would go stale
         // here.
         s.canvasObjectOrder =
             QList<CanvasObjectReference>{{CanvasObjectReferenceKind::shapeOverlay, "C"},
                                          {CanvasObjectReferenceKind::shapeOverlay, "A"},
                                          {CanvasObjectReferenceKind::shapeOverlay, "B"}};
     }},
    {"a layer of its own without a stored order",
     [](Slide& s) {
         s.canvasObjectOrder.clear();
         s.shapeOverlays[0].zIndex = 9;
     }},
    {"a shape removed", [](Slide& s) { s.shapeOverlays.removeAt(1); }},
    {"a shape added",
     [](Slide& s) {
         s.shapeOverlays.append(shape("D", {0.5, 0.5, 0.1, 0.1}));
     }},
};

} // namespace

// The resolver keeps its last slide's targets and remakes only the edited objects': after each
// kind of edit it answers as a resolver that never saw the slide before.
TEST(CanvasHitTestResolver, KeptTargetsFollowEveryEdit)
{
    // Must live through the whole loop, since what it remembers from the step before is what the
    // test is about; each expected value comes from a new resolver.
    const CanvasHitTestResolver kept;
    Slide slide = stack();
    slide.shapeOverlays.append(shape(QStringLiteral("A"), {0.7, 0.7, 0.1, 0.1})); // a stray "A"
    // Four shapes give three targets, because the two that share the id "A" count as one.
    ASSERT_EQ(kept.allTargets(slide, kCanvas).size(), 3);
    for (const KeptTargetsEdit& edit : kKeptTargetsEdits) {
        SCOPED_TRACE(edit.name);
        edit.edit(slide);
        EXPECT_EQ(kept.allTargets(slide, kCanvas),
                  CanvasHitTestResolver().allTargets(slide, kCanvas));
        // The point query is checked as well as the full list, so a wrong front to back order
        // shows up too.
        EXPECT_EQ(ids(kept.targets({500, 500}, slide, kCanvas)),
                  ids(CanvasHitTestResolver().targets({500, 500}, slide, kCanvas)));
    }
    // Another canvas size moves every target.
    EXPECT_EQ(kept.allTargets(slide, QSizeF(400, 500)),
              CanvasHitTestResolver().allTargets(slide, QSizeF(400, 500)));
}
