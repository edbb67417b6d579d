/*
 * Checks where an image lands when it is scaled to fill a frame, given a focus point and a zoom. A
 * table pairs each input with the expected rectangle, and one loop runs them all.
 */
#include "model/ImageCropPlacement.h"

#include <gtest/gtest.h>
#include <limits>

TEST(ImageCropPlacement, AspectFillPlacesTheImageByFocusAndZoom)
{
    struct Case
    {
        const char* name;
        QSizeF image;
        CropSettings crop;
        QRectF destination;
        double minimumZoom;
        QRectF expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QSizeF wide(2000, 1000);
    const QSizeF tall(1000, 2000);
    const QRectF frame(100, 50, 500, 500);
    // The scale is the larger of the two side ratios, times the zoom. For "centred" that is
    // max(500/2000, 500/1000) = 0.5, giving 1000 × 500, and x = 100 + (500 - 1000) * 0.5 = -150.
    // The same formula places a shrunk image: y = 50 + (500 - 250) * 0.5 = 175. A zoom under the
    // minimum is raised to it, and an empty image or frame returns the frame unchanged.
    const Case cases[] = {
        {"centred", wide, {0.5, 0.5, 1}, frame, 1, {-150, 50, 1000, 500}},
        {"left part", wide, {0, 0.5, 1}, frame, 1, {100, 50, 1000, 500}},
        {"right part", wide, {1, 0.5, 1}, frame, 1, {-400, 50, 1000, 500}},
        {"focus below 0 is 0", wide, {-3, 0.5, 1}, frame, 1, {100, 50, 1000, 500}},
        {"focus above 1 is 1", wide, {7, 0.5, 1}, frame, 1, {-400, 50, 1000, 500}},
        {"focus NaN is 0", wide, {nan, nan, 1}, frame, 1, {100, 50, 1000, 500}},
        // y grows downward: focus 0 keeps the top of a tall image, 1 its bottom.
        {"top part", tall, {0.5, 0, 1}, frame, 1, {100, 50, 500, 1000}},
        {"bottom part", tall, {0.5, 1, 1}, frame, 1, {100, -450, 500, 1000}},
        {"zoom below minimum", wide, {0.5, 0.5, 0.5}, frame, 1, {-150, 50, 1000, 500}},
        {"shrunk and centred", wide, {0.5, 0.5, 0.5}, frame, 0.25, {100, 175, 500, 250}},
        {"shrunk at the top left", wide, {0, 0, 0.5}, frame, 0.25, {100, 50, 500, 250}},
        {"shrunk at the bottom", wide, {0, 1, 0.5}, frame, 0.25, {100, 300, 500, 250}},
        {"zoomed in",
         QSizeF(100, 100),
         {0.5, 0.5, 2},
         QRectF(0, 0, 200, 100),
         1,
         {-100, -150, 400, 400}},
        {"no image width", QSizeF(0, 10), {0.5, 0.5, 1}, frame, 1, frame},
        {"no frame height", wide, {0.5, 0.5, 1}, QRectF(3, 4, 10, 0), 1, QRectF(3, 4, 10, 0)},
        {"negative frame width",
         wide,
         {0.5, 0.5, 1},
         QRectF(3, 4, -10, 5),
         1,
         QRectF(3, 4, -10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF r =
            ImageCropPlacement::aspectFillRect(c.image, c.crop, c.destination, c.minimumZoom);
        // Comparing each component tolerates rounding in the last places and names the side that
        // is off.
        EXPECT_DOUBLE_EQ(r.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(r.y(), c.expected.y());
        EXPECT_DOUBLE_EQ(r.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(r.height(), c.expected.height());
    }
}
