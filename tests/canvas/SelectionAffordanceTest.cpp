/*
 * Checks how selections are drawn and how the mouse acts on them, for single objects, groups and
 * collage cells. Drawing is tested by painting into a transparent image and reading pixels, or by
 * comparing the whole image with an untouched one. Input is tested by feeding press, move and
 * release in that order and recording what the callbacks receive. Turned shapes are probed at
 * points that lie inside either the turned or the unturned rectangle but not both.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"
#include "canvas/CanvasHitTestResolver.h"
#include "canvas/CellSelectionOverlay.h"
#include "canvas/SelectionAffordancePainter.h"

using namespace CanvasTestFixtures;

namespace {

const QColor kAccent(0, 0, 255);

QImage drawn(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    // Ends painting before the image is handed back, so no painter is still active on it when the
    // caller reads its pixels.
    painter.end();
    return image;
}

CanvasHitTarget target(QRectF box, double rotation = 0)
{
    CanvasHitTarget t;
    t.id = QStringLiteral("sh");
    t.kind = CanvasHitTargetKind::shapeOverlay;
    t.slideId = QStringLiteral("s1");
    // Both rectangles are the same unturned box; the turn is kept apart in degrees and applied
    // about the centre.
    t.rect = box;
    t.selectionRect = box;
    t.rotationDegrees = rotation;
    return t;
}

} // namespace

TEST(SelectionAffordancePainter, OutlinesFollowTheTurnAndNeverVanish)
{
    // A 90° turn of a 60 × 20 box about (50, 50) stands it upright.
    const QImage turned = drawn({100, 100}, [](QPainter& p) {
        // The upright box covers x 40 to 60 and y 20 to 80, so (50, 20) is on its top edge while
        // (22, 50) is inside the unturned box alone.
        SelectionAffordancePainter::drawObjectSelection(p, target({20, 40, 60, 20}, 90), kAccent);
    });
    EXPECT_GT(qAlpha(turned.pixel(50, 20)), 100); // the top of the upright outline
    EXPECT_EQ(qAlpha(turned.pixel(22, 50)), 0);   // where the unturned left end would be

    const QImage thin = drawn({40, 40}, [](QPainter& p) {
        SelectionAffordancePainter::drawObjectSelection(p, target({20, 5, 0, 30}), kAccent);
    });
    EXPECT_GT(qAlpha(thin.pixel(20, 20)), 0); // zero width still draws a 1-point outline

    // No selection and a group of one member both have to leave the image fully transparent.
    EXPECT_TRUE(
        drawn({40, 40}, [](QPainter& p) {
            SelectionAffordancePainter::drawObjectSelection(p, std::nullopt, kAccent);
            SelectionAffordancePainter::drawGroupSelection(p, {target({5, 5, 20, 20})}, kAccent);
        }) == drawn({40, 40}, [](QPainter&) {}));

    // The union of the two boxes runs from (10, 10) to (90, 90).
    const QImage group = drawn({100, 100}, [](QPainter& p) {
        SelectionAffordancePainter::drawGroupSelection(
            p, {target({10, 10, 20, 20}), target({60, 60, 30, 30})}, kAccent);
    });
    // The union's top edge is dashed: painted and bare runs alternate.
    int painted = 0;
    // The threshold of 100 counts the gaps as bare even where the faint fill or a softened dash
    // end leaves some alpha. The 60 columns from 20 to 79 stay clear of the corners.
    int bare = 0;
    for (int x = 20; x < 80; ++x)
        (qAlpha(group.pixel(x, 10)) > 100 ? painted : bare) += 1;
    EXPECT_GT(painted, 20);
    EXPECT_GT(bare, 15);
    // (50, 50) is in neither member, so paint there shows that the fill covers the union.
    EXPECT_GT(qAlpha(group.pixel(50, 50)), 0); // faint fill
}

TEST(SelectionAffordancePainter, HandlesSitOnTheTurnedCornersWithDistinctIds)
{
    const QList<CanvasObjectResizeHandle> handles =
        SelectionAffordancePainter::resizeHandles(target({100, 100, 200, 100}, 90));
    ASSERT_EQ(handles.size(), 4);
    // The centre is (200, 150) and the corner's offset from it (−100, −50); a clockwise quarter
    // turn with y down makes that (50, −100), hence (250, 50).
    EXPECT_NEAR(handles[0].position.x(), 250, 1e-9); // top-left corner turned 90° clockwise
    EXPECT_NEAR(handles[0].position.y(), 50, 1e-9);
    QSet<QString> ids;
    for (const CanvasObjectResizeHandle& handle : handles)
        ids.insert(handle.id());
    // A set drops duplicates, so four entries mean that no two corners share an id.
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(handles[3].id(), "shapeOverlay|s1|sh-bottomTrailing");
    EXPECT_EQ(SelectionAffordancePainter::handleAccessibilityLabel(handles[1]),
              "Top right shape resize handle");
    EXPECT_EQ(SelectionAffordancePainter::kindAccessibilityText(CanvasHitTargetKind::richTextBlock),
              "rich text block");

    // The whole 44-point square takes hits, though the knob is 13 points.
    EXPECT_TRUE(SelectionAffordancePainter::handleAt({250 - 21.9, 50 + 21.9}, handles));
    EXPECT_FALSE(SelectionAffordancePainter::handleAt({250 - 23, 50}, handles));
}

TEST(ResizeHandleInput, ReportsEveryMoveAndOneEnd)
{
    // The unturned box has its top-right corner at (300, 100); the press at (305, 95) is within
    // the 22-point half side of that handle's square.
    const QList<CanvasObjectResizeHandle> handles =
        SelectionAffordancePainter::resizeHandles(target({100, 100, 200, 100}));
    QList<QSizeF> changes;
    QList<CanvasResizeCorner> ended;
    ResizeHandleInput input(
        handles,
        [&](const CanvasDragValue& value, const CanvasObjectResizeHandle&) {
            changes.append(value.translation());
        },
        [&](const CanvasDragValue&, const CanvasObjectResizeHandle& handle) {
            ended.append(handle.corner);
        });

    // The middle of the box is outside all four squares, so no drag starts and the move and
    // release that follow are refused too.
    EXPECT_FALSE(input.press({{200, 150}}));
    EXPECT_FALSE(input.move({{210, 150}}));
    EXPECT_FALSE(input.release({{210, 150}}));
    EXPECT_TRUE(changes.isEmpty() && ended.isEmpty());

    ASSERT_TRUE(input.press({{305, 95}}));
    input.move({{306, 95}});
    input.move({{320, 110}});
    EXPECT_TRUE(input.release({{320, 110}}));
    // The first release ended the drag, so a second one must not report another end.
    EXPECT_FALSE(input.release({{320, 110}}));
    // Translations count from the press point, not from the previous move or the corner: (320 −
    // 305, 110 − 95) = (15, 15). Even a one-point move is reported.
    EXPECT_EQ(changes, (QList<QSizeF>{{1, 0}, {15, 15}}));
    EXPECT_EQ(ended, (QList<CanvasResizeCorner>{CanvasResizeCorner::topTrailing}));
}

TEST(CellSelectionOverlay, ClicksSelectTheTopCellInDrawingOrder)
{
    // Areas are in hundredths of the canvas, followed by the z value; on a 100 × 100 canvas they
    // read as points. Areas pair with cells by position, so four cells leave the fifth area
    // unused.
    const CollagePresetRegistry registry = registryWithAreas(
        {area({0, 0, 60, 60}, 2), area({40, 40, 60, 60}, 1), area({30, 30, 60, 60}, 1),
         area({0, 80, 0, 20}, 0), area({90, 90, 10, 10}, 9)});
    Slide slide = collageSlide(4);
    const CellSelectionOverlay overlay(slide, {100, 100}, registry);
    QStringList drawingOrder;
    for (const CellTarget& cell : overlay.cellTargets())
        drawingOrder.append(cell.cell.id);
    // Sorted by z from low to high, with equal z kept in area order: c4 has 0, c2 and c3 have 1,
    // c1 has 2. The last one drawn is on top.
    EXPECT_EQ(drawingOrder, (QStringList{"c4", "c2", "c3", "c1"})); // the fifth area has no cell

    // c2 and c3 share z 1: the later area wins, as hit testing agrees.
    EXPECT_EQ(overlay.cellTarget({80, 80})->cell.id, "c3");
    EXPECT_EQ(CanvasHitTestResolver(registry).targets({80, 80}, slide, {100, 100}).first().id,
              "c3");
    EXPECT_EQ(overlay.cellTarget({50, 50})->cell.id, "c1");
    EXPECT_FALSE(overlay.cellTarget({95, 5}));

    QStringList calls;
    // Makes a callback that logs its name with the id, or "-" for a cleared selection, so the list
    // shows both the values and the order of the calls.
    const auto record = [&](const char* name) {
        return [&calls, name](std::optional<QString> value) {
            calls.append(QString::fromLatin1(name) + u'=' + value.value_or(QStringLiteral("-")));
        };
    };
    const CellSelectionBindings bindings{record("cell"), record("text"), record("shape"),
                                         record("media"), record("icon")};
    CellSelectionOverlayInput input;
    EXPECT_TRUE(input.press({{80, 80}}, overlay));
    // A drift of one point between press and release still counts as a click; the 40-point one
    // below does not.
    EXPECT_TRUE(input.release({{81, 80}}, overlay, bindings));
    // Selecting a cell also clears the four other kinds of selection, so that one kind is selected
    // at a time.
    EXPECT_EQ(calls, (QStringList{"cell=c3", "text=-", "shape=-", "media=-", "icon=-"}));
    calls.clear();
    input.press({{95, 5}}, overlay);
    EXPECT_FALSE(input.release({{95, 5}}, overlay, bindings)); // outside every cell
    input.press({{20, 20}}, overlay);
    EXPECT_FALSE(input.release({{60, 20}}, overlay, bindings)); // a drag is no click
    EXPECT_TRUE(calls.isEmpty());

    slide.layout = SlideLayout::cover;
    // Another layout makes the overlay inert: clicks and presses are refused and nothing is drawn,
    // even for a selected id.
    const CellSelectionOverlay inactive(slide, {100, 100}, registry);
    EXPECT_FALSE(inactive.click({50, 50}, bindings));
    EXPECT_FALSE(input.press({{50, 50}}, inactive));
    EXPECT_TRUE(drawn({100, 100}, [&](QPainter& p) {
                    inactive.draw(p, QStringLiteral("c1"), kAccent, Qt::black);
                }) == drawn({100, 100}, [](QPainter&) {}));
}

TEST(CellSelectionOverlay, TurnedCellsAndOutlines)
{
    const CollagePresetRegistry registry =
        registryWithAreas({area({20, 40, 60, 20}, 0, 45), area({0, 0, 0, 30}, 0)});
    Slide slide = collageSlide(2);
    // The area's own 45° and the cell's 45° add up.
    slide.cells[0].rotationDegrees = 45; // 90° in all: the cell stands upright
    const CellSelectionOverlay overlay(slide, {100, 100}, registry);
    // The upright cell covers x 40 to 60 and y 20 to 80: (50, 25) is inside it but above the
    // unturned rectangle.
    EXPECT_EQ(overlay.cellTarget({50, 25})->cell.id, "c1");
    EXPECT_FALSE(overlay.cellTarget({22, 45})); // a corner of the unturned rectangle

    const QImage image = drawn({100, 100}, [&](QPainter& p) {
        overlay.draw(p, QStringLiteral("c1"), kAccent, Qt::black);
    });
    EXPECT_GT(qAlpha(image.pixel(50, 20)), 200); // the selected 3-point accent outline
    EXPECT_GT(qBlue(image.pixel(50, 50)), 0);    // its tinted fill
    EXPECT_GT(qAlpha(image.pixel(0, 15)), 0);    // a zero-width cell still shows a line
}
