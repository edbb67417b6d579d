/*
 * Draws transitions between two small images and reads the pixels back. Most tests go through
 * TransitionDrawing as an export would, with a painter on a premultiplied frame, and compare
 * single points or whole frames. The others call the masks, the blur and the grey conversion
 * directly, and hold the computed coverage against Qt's own antialiased filling. Masks count y
 * upward while images count it downward, so shapes are flipped before the two are compared.
 */
#include "export/TransitionDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include "export/TransitionMasks.h"
#include "tests/export/ExportTestFixtures.h"

using ExportTestFixtures::near;
using T = SlideTransition;

namespace {

// Width and height differ, so a transition that mixes them up puts its edges in the wrong place.
constexpr int kWidth = 64;
constexpr int kHeight = 80;

// Two-tone images so a pixel tells which image and which half of it is seen there.
QImage halves(const QColor& left, const QColor& right)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Columns 0 to 31 get the left colour and 32 to 63 the right one. Together they cover the
    // image, whose memory starts out undefined.
    painter.fillRect(0, 0, kWidth / 2, kHeight, left);
    painter.fillRect(kWidth / 2, 0, kWidth / 2, kHeight, right);
    return image;
}

// Each half of each image has a colour of its own, so one pixel settles both questions at once.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);

// Built on first use and shared from then on, so every test draws from the same pixels.
const QImage& current()
{
    static const QImage image = halves(kRed, kGreen);
    return image;
}

const QImage& next()
{
    static const QImage image = halves(kBlue, kYellow);
    return image;
}

QImage drawn(T transition, double progress)
{
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // What a transition leaves unpainted stays black, a colour neither image contains.
    frame.fill(Qt::black);
    QPainter painter(&frame);
    TransitionDrawing::drawTransition(painter, current(), next(), transition, progress,
                                      QRectF(0, 0, kWidth, kHeight));
    return frame;
}

// Points as a person sees the frame: y grows downward.
const QPoint kTopLeft(6, 6), kTopRight(58, 6), kBottomLeft(6, 74), kBottomRight(58, 74);
// The points in the middle stand at x = 40, not on the seam at 32, so they show the right half of
// an image: green from the current one, yellow from the next.
const QPoint kLeft(6, 40), kRight(58, 40), kTop(40, 6), kBottom(40, 74), kCentre(40, 40);

struct Seen
{
    QPoint at;
    QColor colour;
};

struct Case
{
    T transition;
    double progress;
    // All the points are looked up in one drawn frame.
    QList<Seen> seen;
};

} // namespace

TEST(TransitionDrawing, EachTransitionShowsItsImagesWhereAPersonExpectsThem)
{
    // Halfway through a push to the left both images have moved by 32 pixels: the left shows the
    // right half of the current one, green, and the right shows the left half of the next, blue.
    // In a wipe both stay in place, so the left is blue and the right still green. Progress
    // outside 0 to 1 must look like the nearer end, which the fades at -1 and 2 check.
    const Case cases[] = {
        {T::none, 0.3, {{kLeft, kBlue}, {kRight, kYellow}}},
        {T::fade, 0, {{kLeft, kRed}}},
        {T::fade, 0.5, {{kCentre, kBlack}}},
        {T::fade, 1, {{kRight, kYellow}}},
        {T::fade, -1, {{kLeft, kRed}}},
        {T::fade, 2, {{kLeft, kBlue}}},
        {T::fadeBlack, 0.45, {{kCentre, kBlack}}},
        {T::fadeWhite, 0.5, {{kCentre, QColor(255, 255, 255)}}},
        {T::dissolve, 0.5, {{kLeft, QColor(128, 0, 127)}}},
        {T::wipeLeft, 0.5, {{kLeft, kBlue}, {kRight, kGreen}}},
        {T::wipeRight, 0.5, {{kLeft, kRed}, {kRight, kYellow}}},
        {T::wipeUp, 0.5, {{kBottom, kYellow}, {kTop, kGreen}}},
        {T::wipeDown, 0.5, {{kTop, kYellow}, {kBottom, kGreen}}},
        {T::pushLeft, 0.5, {{kLeft, kGreen}, {kRight, kBlue}}},
        {T::pushRight, 0.5, {{kLeft, kYellow}, {kRight, kRed}}},
        {T::smoothLeft, 0.5, {{kLeft, kGreen}, {kRight, kBlue}}},
        {T::coverLeft, 0.5, {{kLeft, kRed}, {kRight, kBlue}}},
        {T::coverRight, 0.5, {{kLeft, kYellow}, {kRight, kGreen}}},
        {T::coverUp, 0.5, {{kTop, kYellow}, {kBottom, kGreen}}},
        {T::coverDown, 0.5, {{kTop, kGreen}, {kBottom, kYellow}}},
        {T::revealLeft, 0.5, {{kLeft, kGreen}, {kRight, kYellow}}},
        {T::revealUp, 0.5, {{kTop, kYellow}, {kBottom, kGreen}}},
        {T::revealDown, 0.5, {{kTop, kGreen}, {kBottom, kYellow}}},
        {T::slideLeft, 0, {{kLeft, kRed}, {kRight, kGreen}}},
        {T::slideLeft, 1, {{kLeft, kBlue}, {kRight, kYellow}}},
        {T::slideUp, 0.5, {{kTop, kYellow}, {kBottom, kGreen}}},
        {T::slideDown, 0.5, {{kTop, kGreen}, {kBottom, kYellow}}},
        {T::circleOpen, 0, {{kCentre, kGreen}}},
        {T::circleOpen, 0.5, {{kCentre, kYellow}, {kTopLeft, kRed}}},
        {T::circleOpen, 1, {{kTopLeft, kBlue}, {kBottomRight, kYellow}}},
        {T::circleClose, 0.5, {{kCentre, kGreen}, {kTopLeft, kBlue}}},
        {T::rectCrop, 0.5, {{kCentre, kGreen}, {kTopLeft, kBlue}}},
        {T::verticalOpen, 0.5, {{kCentre, kYellow}, {kTop, kGreen}, {kBottom, kGreen}}},
        {T::verticalClose, 0.5, {{kCentre, kGreen}, {kTop, kYellow}}},
        {T::horizontalOpen, 0.5, {{kCentre, kYellow}, {kLeft, kRed}}},
        {T::horizontalClose, 0.5, {{kCentre, kGreen}, {kLeft, kBlue}}},
        // The corner names follow the frame's y-up geometry: "top" is the bottom as seen.
        {T::wipeTopLeft, 0.5, {{kBottomLeft, kBlue}, {kTopLeft, kRed}, {kTopRight, kGreen}}},
        {T::wipeBottomRight, 0.5, {{kTopRight, kYellow}, {kBottomRight, kGreen}}},
        {T::diagonalTopLeft, 0.5, {{kBottomLeft, kBlue}, {kTopRight, kGreen}}},
        {T::diagonalBottomRight, 0.5, {{kTopRight, kYellow}, {kBottomLeft, kRed}}},
        {T::diagonalTopRight, 1, {{kTopLeft, kBlue}, {kBottomRight, kYellow}}},
        {T::squeezeHorizontal, 1, {{kLeft, kBlue}, {kRight, kYellow}}},
        {T::squeezeVertical, 0, {{kLeft, kRed}, {kRight, kGreen}}},
        {T::zoomIn, 1, {{kLeft, kBlue}, {kRight, kYellow}}},
        {T::pixelize, 0, {{kLeft, kRed}}},
        {T::pixelize, 1, {{kLeft, kBlue}}},
        {T::blurFadeStandard, 1, {{kLeft, kBlue}}},
        {T::blurFade, 0, {{kLeft, kRed}}},
        {T::fadeGrays, 1, {{kRight, kYellow}}},
    };
    for (const Case& c : cases) {
        // Many cases share this loop, so the trace has to name both the transition and its
        // progress.
        SCOPED_TRACE(rawValue(c.transition).toStdString() + " at " + std::to_string(c.progress));
        const QImage frame = drawn(c.transition, c.progress);
        for (const Seen& seen : c.seen) {
            const QColor colour = frame.pixelColor(seen.at);
            // The tolerance of 12 levels leaves room for blending and rounding, while the colours
            // of the halves differ by 255 in at least one channel.
            EXPECT_TRUE(near(colour, seen.colour, 12))
                << "(" << seen.at.x() << ", " << seen.at.y() << ") is " << colour.red() << ","
                << colour.green() << "," << colour.blue();
        }
    }
}

TEST(TransitionDrawing, TwinTransitionsDrawTheSameFrames)
{
    // Whole frames are compared, bit for bit, and away from the ends too, where the twins could
    // drift apart while still starting and finishing alike.
    for (double p : {0.2, 0.5, 0.8}) {
        EXPECT_EQ(drawn(T::circleCrop, p), drawn(T::circleClose, p));
        EXPECT_EQ(drawn(T::smoothUp, p), drawn(T::wipeUp, p));
        EXPECT_EQ(drawn(T::smoothDown, p), drawn(T::wipeDown, p));
    }
    // Grey in the middle of fade through greys: the colour drains away.
    const QColor middle = drawn(T::fadeGrays, 0.5).pixelColor(kLeft);
    EXPECT_NEAR(middle.red(), middle.blue(), 40);
}

TEST(TransitionDrawing, WipeEdgeIsFeathered)
{
    // The band ends at x = 32; just beyond it the next image (yellow there) shows faintly
    // over the current one (green), fading out within three pixels.
    const QImage frame = drawn(T::wipeLeft, 0.5);
    // Green has no red and yellow has it in full, so the red channel measures how much of the next
    // image shows. Between 60 and 200 means a mixture, neither a hard edge nor a band that stops
    // short.
    EXPECT_GT(frame.pixelColor(32, 40).red(), 60);
    EXPECT_LT(frame.pixelColor(32, 40).red(), 200);
    EXPECT_LT(frame.pixelColor(34, 40).red(), frame.pixelColor(32, 40).red());
    // Eight pixels past the edge nothing of the next image may be left.
    EXPECT_TRUE(near(frame.pixelColor(40, 40), kGreen, 4));
    // The width follows the frame but not in strict proportion: 24 of 1080 is about 2.2 %, 3 of
    // 100 is 3 %.
    EXPECT_DOUBLE_EQ(TransitionMasks::featherWidth(QRectF(0, 0, 1080, 1920)), 24);
    EXPECT_DOUBLE_EQ(TransitionMasks::featherWidth(QRectF(0, 0, 100, 100)), 3);
    const QRectF frameRect(0, 0, kWidth, kHeight);
    // At progress 0 nothing of the next image shows, feather included.
    for (T transition : {T::wipeLeft, T::diagonalTopLeft, T::circleOpen, T::wipeTopRight})
        EXPECT_EQ(drawn(transition, 0), current()) << rawValue(transition).toStdString();
    // At the end the polygon has four points, as many as the frame has corners.
    EXPECT_EQ(
        TransitionMasks::diagonalMaskPoints(frameRect, 1, TransitionCorner::bottomRight).size(), 4);
}

TEST(TransitionDrawing, MasksCoverAsTheRasterEngineFillsThem)
{
    // Rectangles, circles and convex polygons are covered without the raster engine: each pixel
    // by its area inside them, one mask over the other, which the shapes sampled within the pixel
    // must bear out. That is near what filling them antialiased gave, whose arcs are flattened
    // and its areas rounded; any other shape is still filled by the raster engine.
    const QRectF frame(0, 0, kWidth, kHeight);
    using Mask = UpFramePainter::Mask;
    // Qt builds an ellipse from curves, so this tests whether a circle is recognised from its path
    // alone.
    const auto circle = [](QPointF centre, double radius) {
        QPainterPath path;
        path.addEllipse(centre, radius, radius);
        return path;
    };
    // Closing the path joins the last point to the first, so callers list each corner once.
    const auto polygon = [](const QList<QPointF>& points) {
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
        return path;
    };
    // An L shape: the corner at (20.3, 20.1) points inward, which is what makes it not convex.
    const QPainterPath corner =
        polygon({{4.5, 3.2}, {40.7, 3.2}, {40.7, 20.1}, {20.3, 20.1}, {20.3, 50.6}, {4.5, 50.6}});
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(6.5, 8.2, 40, 50), 9, 9);
    const struct
    {
        const char* name;
        QList<Mask> masks;
        // Where this is set, the result has to equal the raster engine's exactly; elsewhere it may
        // differ within the limits below.
        bool filled = false; // by the raster engine itself
    } cases[] = {
        {"between pixels", {{UpFramePainter::rectPath(QRectF(3.3, 5.7, 20.45, 31.2)), 1}}},
        {"partly off the frame", {{UpFramePainter::rectPath(QRectF(-4.6, 50.2, 30, 40)), 0.6}}},
        {"a wipe's feathered edge",
         TransitionMasks::wipeMasks(frame, 0.43, TransitionDirection::left).masks},
        {"a wipe upward", TransitionMasks::wipeMasks(frame, 0.61, TransitionDirection::up).masks},
        {"a slide's feathered edge",
         TransitionMasks::slideInMasks(frame, frame.translated(0, 27.35), TransitionDirection::up)
             .masks},
        {"over one another",
         {{UpFramePainter::rectPath(QRectF(10.25, 10.5, 30, 20)), 0.3},
          {UpFramePainter::rectPath(QRectF(20.75, 15.1, 30.4, 40)), 0.45},
          {UpFramePainter::rectPath(QRectF(0, 0, 64, 80)), 0.2}}},
        {"a circle", {{circle(QPointF(30.3, 41.7), 17.2), 0.8}}},
        {"a circle off the frame", {{circle(QPointF(-3.6, 70.2), 25.35), 1}}},
        {"an opening circle's feathered edge",
         TransitionMasks::circleMasks(frame, 0.47, TransitionMaskMode::open).masks},
        {"a diagonal's feathered edge",
         TransitionMasks::diagonalWipeMasks(frame, 0.38, TransitionCorner::topLeft).masks},
        {"a triangle", {{polygon({{50.2, 4.7}, {12.9, 33.3}, {60.1, 75.5}}), 0.9}}},
        {"a rectangle, a circle and a triangle",
         {{UpFramePainter::rectPath(QRectF(3.3, 5.7, 20, 30)), 1},
          {circle(QPointF(40.5, 30.5), 12.3), 0.5},
          {polygon({{2.2, 78.1}, {62.3, 79.4}, {30.8, 41.6}}), 0.7}}},
        {"not convex", {{corner, 1}}, true},
        {"rounded corners", {{rounded, 0.7}}, true},
        {"a tiny circle", {{circle(QPointF(20.4, 20.6), 1.3), 1}}, true},
    };
    // Maps y to height - y, turning the masks' upward y into the image's downward one: an edge at
    // 5.7 lands at 74.3 in the frame of 80.
    const QTransform flip(1, 0, 0, -1, 0, frame.height());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is an alpha image together with the place in the frame where its first pixel
        // belongs.
        const auto covered = UpFramePainter::coverage(frame, c.masks);
        ASSERT_TRUE(covered.has_value());
        QList<QPainterPath> paths;
        for (const Mask& mask : c.masks)
            paths.append(flip.map(mask.path));
        // Has the size of the computed coverage, so the two can be compared pixel by pixel.
        QImage filled(covered->alpha.size(), QImage::Format_Alpha8);
        filled.fill(Qt::transparent);
        QPainter painter(&filled);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Moves the frame's coordinates so that the patch's own corner falls on pixel 0, 0;
        // without it a patch that starts further in would be compared with the wrong part.
        painter.translate(-covered->at);
        // The order of the masks is kept, each laid over those before it as in the coverage
        // itself.
        for (qsizetype k = 0; k < paths.size(); ++k)
            painter.fillPath(paths[k], QColor::fromRgbF(0, 0, 0, float(c.masks[k].alpha)));
        // Painting has to be over before the pixels are read through the scan lines.
        painter.end();
        // Where the two differ, the shapes sampled 16 x 16 times in the pixel say how much of
        // it they cover.
        const auto sampled = [&](int x, int y) {
            double value = 0;
            for (qsizetype k = 0; k < paths.size(); ++k) {
                int inside = 0;
                // One index walks the 16 columns and 16 rows. Samples sit in the middle of their
                // cells, the first 1/32 of a pixel in from the corner, so no side is favoured.
                for (int i = 0; i < 256; ++i)
                    inside += paths[k].contains(
                        QPointF(x + (i % 16 + 0.5) / 16, y + (i / 16 + 0.5) / 16) + covered->at);
                const double source = inside / 256.0 * c.masks[k].alpha;
                // Each mask covers its share and lets the rest of what lies below through. With
                // 0.3 under 0.45 that is 0.45 + 0.3 * 0.55 = 0.615, or about 157 of 255.
                value = source + value * (1 - source);
            }
            return 255 * value;
        };
        double worstFromShapes = 0, fromFilled = 0;
        for (int y = 0; y < filled.height(); ++y)
            for (int x = 0; x < filled.width(); ++x) {
                const int ours = covered->alpha.constScanLine(y)[x];
                const int theirs = filled.constScanLine(y)[x];
                if (c.filled) {
                    // These shapes go no further: the two sums stay 0, and the limits after the
                    // loop hold by themselves.
                    ASSERT_EQ(ours, theirs) << x << ", " << y;
                    continue;
                }
                fromFilled += std::abs(ours - theirs);
                // Sampling tests 256 points against every path, so it is kept for pixels where the
                // two differ by more than 2 levels.
                if (std::abs(ours - theirs) > 2)
                    worstFromShapes = std::max(worstFromShapes, std::abs(ours - sampled(x, y)));
            }
        // Two limits work together: no doubtful pixel may be more than 10 levels from the sampled
        // shapes, and the average gap to the filled image must stay below 1.5, which catches a
        // small error spread over the whole patch.
        EXPECT_LE(worstFromShapes, 10);
        EXPECT_LT(fromFilled / (filled.width() * filled.height()), 1.5);
    }
}

TEST(TransitionDrawing, MaskedImagesComeOutTheSameStraightIntoTheFrameOrThroughALayer)
{
    // Smooth ramps, partly transparent in one image and with stray alpha bytes in the RGB32 one,
    // so every rounding of the blend shows; a clip covering the whole frame changes nothing seen
    // but sends the image through the painter's layer.
    const auto ramp = [](QImage::Format format, int seed) {
        // The seed shifts the colours and the slope of the alpha, so the images differ nearly
        // everywhere and a mix-up between them would show.
        QImage image(kWidth, kHeight, format);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // For the premultiplied images this runs from 56 to 255: often partly transparent,
                // never quite invisible.
                const int alpha = format == QImage::Format_RGB32 ? (x * 7 + y) % 256
                                                                 : 255 - (x * 3 + y * seed) % 200;
                const QRgb colour = qRgba((x * 4 + seed * 40) % 256, (y * 3) % 256,
                                          (x + y + seed * 90) % 256, alpha);
                // A premultiplied image stores colours already scaled by alpha, so no channel may
                // exceed it; plain RGB32 has no such rule.
                image.setPixel(x, y,
                               format == QImage::Format_RGB32 ? colour : qPremultiply(colour));
            }
        return image;
    };
    const QImage from = ramp(QImage::Format_ARGB32_Premultiplied, 1);
    const QList<QImage> tos = {ramp(QImage::Format_ARGB32_Premultiplied, 2),
                               ramp(QImage::Format_RGB32, 3)};
    const QRectF rect(0, 0, kWidth, kHeight);
    const auto draw = [&](const QImage& to, T transition, double progress, bool clipped) {
        QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        // An opaque colour that is not black, so a difference in how much background shines
        // through changes the pixels as well.
        frame.fill(QColor(20, 90, 160));
        QPainter painter(&frame);
        if (clipped)
            painter.setClipRect(rect);
        TransitionDrawing::drawTransition(painter, from, to, transition, progress, rect);
        return frame;
    };
    // Two images, six transitions and three moments make 36 pairs of frames. Each pair must be
    // equal to the last bit, since a tolerance would hide the rounding this is about.
    for (const QImage& to : tos)
        for (T transition : {T::wipeLeft, T::circleOpen, T::circleClose, T::diagonalTopLeft,
                             T::wipeTopRight, T::squeezeHorizontal})
            for (double p : {0.15, 0.5, 0.85})
                EXPECT_EQ(draw(to, transition, p, false), draw(to, transition, p, true))
                    << rawValue(transition).toStdString() << " at " << p << ", "
                    << (to.format() == QImage::Format_RGB32 ? "RGB32" : "premultiplied");
}

// At either end of a video there is only one image, and black stands in for the other: an entry
// goes from black to the image, an exit from the image to black.
TEST(TransitionDrawing, IntroFromBlackAndOutroToBlack)
{
    const QImage black = *TransitionDrawing::makeBlackImage(kWidth, kHeight);
    const auto boundary = [&](T transition, double progress,
                              BoundaryTransitionDirection direction) {
        QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        TransitionDrawing::drawBoundaryTransition(painter, current(), black, transition, progress,
                                                  direction, QRectF(0, 0, kWidth, kHeight));
        return frame;
    };
    // A quarter of the way in, red has reached 255 * 0.25, rounded to 64. The fade runs straight
    // up from black, without the dip to black halfway that it has between two images.
    EXPECT_TRUE(near(boundary(T::fade, 0.25, BoundaryTransitionDirection::entry).pixelColor(kLeft),
                     QColor(64, 0, 0), 2));
    // Halfway, black has slid over the right half from the right, while the image beneath has not
    // moved and still shows red on the left.
    const QImage outro = boundary(T::coverLeft, 0.5, BoundaryTransitionDirection::exit);
    EXPECT_TRUE(near(outro.pixelColor(kLeft), kRed, 2));
    EXPECT_TRUE(near(outro.pixelColor(kRight), kBlack, 2));
    // A finished entry must show the image itself, with no black left even at the far edge.
    EXPECT_TRUE(near(boundary(T::wipeUp, 1, BoundaryTransitionDirection::entry).pixelColor(kTop),
                     kGreen, 2));

    // A width of 0 has to come back as an error with its reason, not as an empty image that fails
    // later on.
    const auto refused = TransitionDrawing::makeBlackImage(0, 1080);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().reason, VideoExportError::Reason::cannotCreatePixelBuffer);
}

TEST(TransitionMasks, BlurSoftensTheSeamWithoutDarkeningTheEdges)
{
    const QRectF rect(0, 0, kWidth, kHeight);
    const auto blurred = TransitionMasks::blurredImage(current(), rect, 0.05); // radius 3.2
    ASSERT_TRUE(blurred.has_value());
    // Blurring spreads colour outward, but the result must keep the size of its source to fit the
    // same rectangle.
    ASSERT_EQ(blurred->size(), current().size());
    // A blur that took in transparent or black pixels from beyond the border would darken the
    // corners; they have to stay within 6 levels of the full colour.
    EXPECT_TRUE(near(blurred->pixelColor(0, 0), kRed, 6));
    EXPECT_TRUE(near(blurred->pixelColor(kWidth - 1, kHeight - 1), kGreen, 6));
    // Column 31 is the last red one and had no green at all, so any green here came across the
    // seam. Red has to remain as well, since the blur mixes the two sides and does not shift them.
    const QColor seam = blurred->pixelColor(31, 40);
    EXPECT_GT(seam.green(), 60);
    EXPECT_GT(seam.red(), 60);

    const auto grey = TransitionMasks::monochromeImage(next());
    ASSERT_TRUE(grey.has_value());
    const QColor yellowAsGrey = grey->pixelColor(kRight);
    // Yellow has full red and no blue, so the two can be equal only once the colour is gone.
    EXPECT_EQ(yellowAsGrey.red(), yellowAsGrey.blue());
    EXPECT_GT(yellowAsGrey.red(), grey->pixelColor(kLeft).red()); // yellow is lighter than blue
}
