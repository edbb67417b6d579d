/*
 * Checks the lines drawn over the canvas as editing aids: safe zone, thirds, panel joints, snap
 * guides and the frame around the preview. Each test paints onto a transparent image and reads
 * single pixels back, so any alpha above zero means that a guide was drawn there. Sample points
 * are chosen to fall on a dash or in a gap. The frame is also drawn both from its cache and
 * afresh, and the two images are compared.
 */
#include "canvas/GuideOverlayPainter.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The painter is ended before the image is returned, so the caller reads finished pixels and the
// painter no longer holds the image.
QImage drawn(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Columns of a row that hold any paint.
QList<int> paintedColumns(const QImage& image, int y)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (alphaAt(image, x, y) > 0)
            columns.append(x);
    return columns;
}

} // namespace

TEST(GuideOverlayPainter, SafeZoneDimsOnlyTheBandOutsideTheRectangle)
{
    // The safe zone covers x 50 to 150 and y 40 to 160, so the two corner samples lie in the
    // dimmed band and (100, 100) lies inside.
    const QImage image = drawn({200, 200}, [](QPainter& p) {
        GuideOverlayPainter::drawSafeZone(p, QRectF(50, 40, 100, 120), QSizeF(200, 200));
    });
    EXPECT_EQ(alphaAt(image, 10, 10), 46); // black at 0.18
    EXPECT_EQ(alphaAt(image, 190, 190), 46);
    EXPECT_EQ(alphaAt(image, 100, 100), 0); // inside the safe zone
    EXPECT_GT(alphaAt(image, 50, 45), 100); // the dashed outline, first dash from the corner
}

TEST(GuideOverlayPainter, GuideModesDrawTheirLines)
{
    Slide slide;
    slide.span = 3;
    // The slide is captured by reference, so a span set later in the test is the one the next call
    // draws.
    const auto guides = [&](GuideMode mode, QSize size) {
        return drawn(size, [&](QPainter& p) {
            GuideOverlayPainter::drawGuides(p, mode, CanvasFormat::square, SafeZonePreset::square,
                                            slide, QSizeF(size));
        });
    };
    EXPECT_TRUE(paintedColumns(guides(GuideMode::off, {90, 90}), 2).isEmpty());

    const QImage thirds = guides(GuideMode::thirds, {90, 90});
    // A third of 90 is 30. A line centred on x 30 straddles columns 29 and 30, so both hold paint,
    // and the line at 60 does the same to 59 and 60.
    EXPECT_EQ(paintedColumns(thirds, 2), (QList<int>{29, 30, 59, 60}));
    EXPECT_GT(alphaAt(thirds, 2, 30), 0); // the horizontal third at y 30, dashed from x 0

    const QImage joints = guides(GuideMode::joints, {900, 40});
    // Three panels over 900 points meet at 300 and 600, and each joint again touches the columns
    // on both sides.
    EXPECT_EQ(paintedColumns(joints, 2), (QList<int>{299, 300, 599, 600}));
    // One panel has no joint, and a stored span of zero or less must draw none either, rather than
    // divide by zero or count backwards.
    for (qint64 span : {1, 0, -4}) {
        slide.span = span;
        EXPECT_TRUE(paintedColumns(guides(GuideMode::joints, {900, 40}), 2).isEmpty()) << span;
    }
    EXPECT_TRUE(GuideOverlayPainter::panelJointPath(1, {900, 40}).isEmpty());
    // A stored span far beyond the canvas's points draws at most one joint per point.
    EXPECT_LE(GuideOverlayPainter::panelJointPath(qint64(1) << 60, {900, 40}).elementCount(),
              2 * 900);
}

TEST(GuideOverlayPainter, SnapGuidesRunAlongTheCanvasEdges)
{
    const QColor accent(0, 0, 255);
    const QImage image = drawn({100, 80}, [&](QPainter& p) {
        GuideOverlayPainter::drawSnapGuide(p, {SnapGuideAxis::horizontal, 0}, {100, 80}, accent);
        GuideOverlayPainter::drawSnapGuide(p, {SnapGuideAxis::vertical, 100}, {100, 80}, accent);
    });
    EXPECT_GT(alphaAt(image, 1, 0), 0);
    EXPECT_EQ(alphaAt(image, 6, 0), 0); // the gap after the first 5-point dash
    // The guide at x 100 lies on the far edge, just past the last column, and must still leave
    // visible paint in column 99.
    EXPECT_GT(alphaAt(image, 99, 2), 0);
    // Colours in this format are stored multiplied by alpha, so blue equal to alpha means the full
    // blue accent, however faint the line.
    EXPECT_EQ(qBlue(image.pixel(99, 2)), qAlpha(image.pixel(99, 2)));
}

TEST(GuideOverlayPainter, PreviewBoundsFrameTheCanvas)
{
    const QImage image = drawn({60, 60}, [](QPainter& p) {
        GuideOverlayPainter::drawPreviewBounds(p, {60, 60}, QColor(255, 0, 0));
    });
    // The frame is close to opaque along the edge and leaves the middle of the canvas untouched.
    EXPECT_GT(alphaAt(image, 30, 0), 200);
    EXPECT_EQ(alphaAt(image, 30, 30), 0);
}

// The frame copied from its cached strokes looks as the strokes drawn afresh, at any scale,
// offset or accent, and a repaint clipped clear of the edges leaves it out.
TEST(GuideOverlayPainter, PreviewBoundsFromTheCacheMatchTheStrokes)
{
    const QSizeF size(80, 50);
    struct Case
    {
        double scale;
        QPointF offset;
        QColor accent;
    };
    // The cases vary scale, offset and accent, and the change from red to blue would show a cached
    // frame reused in the wrong colour. The last offset of half a point puts the strokes between
    // pixels.
    for (const Case& c : {Case{1, {0, 0}, Qt::red}, Case{2, {3, 5}, Qt::red},
                          Case{1, {4, 4}, Qt::blue}, Case{1, {0.5, 0}, Qt::blue}}) {
        SCOPED_TRACE(c.scale);
        // Ten extra points each way leave room for the largest offset: at scale 2 the image is 180
        // by 120 pixels, and the frame moved by (3, 5) ends at 166 by 110.
        const QSize pixels = ((size + QSizeF(10, 10)) * c.scale).toSize();
        const auto draw = [&](bool cached) {
            return drawn(pixels, [&](QPainter& p) {
                // Scaling comes first, so the offset counts in canvas points: (3, 5) at scale 2
                // moves the frame by 6 and 10 pixels. The clip is set last and therefore moves
                // with the canvas.
                p.scale(c.scale, c.scale);
                p.translate(c.offset);
                p.setClipRect(QRectF(QPointF(0, 0), size));
                if (cached)
                    GuideOverlayPainter::drawPreviewBounds(p, size, c.accent);
                else
                    GuideOverlayPainter::strokePreviewBounds(p, size, c.accent);
            });
        };
        const QImage cached = draw(true);
        const QImage stroked = draw(false);
        int differing = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const QRgb a = cached.pixel(x, y);
                const QRgb b = stroked.pixel(x, y);
                // A difference of up to 2 steps in a channel passes as rounding. Green is not
                // compared, since neither accent has any.
                if (std::abs(qAlpha(a) - qAlpha(b)) > 2 || std::abs(qRed(a) - qRed(b)) > 2 ||
                    std::abs(qBlue(a) - qBlue(b)) > 2)
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
    // This clip stays at least 15 points from each edge, so no part of the frame falls inside it.
    const QImage inside = drawn({80, 50}, [&](QPainter& p) {
        p.setClipRect(QRect(20, 15, 40, 20));
        GuideOverlayPainter::drawPreviewBounds(p, size, Qt::red);
    });
    // This clip takes in the top left corner, where the frame must still be drawn.
    const QImage corner = drawn({80, 50}, [&](QPainter& p) {
        p.setClipRect(QRect(0, 0, 20, 20));
        GuideOverlayPainter::drawPreviewBounds(p, size, Qt::red);
    });
    EXPECT_EQ(alphaAt(inside, 40, 25), 0);
    EXPECT_GT(alphaAt(corner, 10, 0), 200);
}
