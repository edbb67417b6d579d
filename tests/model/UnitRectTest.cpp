/*
 * Checks the geometry of UnitRect and the JSON form of UnitRect and CropSettings. Resizing keeps
 * the centre where it can and then fits the rectangle into 0 to 1, while encoding and decoding
 * leave out-of-range values alone.
 */
#include "model/UnitRect.h"

#include <gtest/gtest.h>

#include "model/CropSettings.h"

TEST(UnitRect, ResizedAroundCenterStaysInsideTheSlide)
{
    struct Case
    {
        UnitRect start;
        double width, height;
        UnitRect expected;
    };
    // Row one raises width 0 to 0.01, so x is 0.5 - 0.005 = 0.495. Row three has its centre at
    // 0.85, which would give x = 0.65 and a right edge of 1.05, so x moves back to 0.6.
    const Case cases[] = {
        {{0.4, 0.4, 0.2, 0.2}, 0, 0.2, {0.495, 0.4, 0.01, 0.2}},
        {{0.4, 0.4, 0.2, 0.2}, 2, 0.2, {0, 0.4, 1, 0.2}},
        {{0.8, 0.8, 0.1, 0.1}, 0.4, 0.4, {0.6, 0.6, 0.4, 0.4}},
        {{0, 0, 0.2, 0.2}, 0.5, 0.5, {0, 0, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        const UnitRect result = c.start.resizedAroundCenter(c.width, c.height);
        EXPECT_DOUBLE_EQ(result.x, c.expected.x);
        EXPECT_DOUBLE_EQ(result.y, c.expected.y);
        EXPECT_DOUBLE_EQ(result.width, c.expected.width);
        EXPECT_DOUBLE_EQ(result.height, c.expected.height);
    }
}

TEST(UnitRect, EveryKeyIsRequiredAndValuesRoundTrip)
{
    const QJsonValue partial = parseJsonDocument(R"({"x": 0.1, "y": 0.2, "width": 0.3})").value();
    EXPECT_FALSE(decodeJson<UnitRect>(partial).hasValue());

    const UnitRect rect{0.1, -0.25, 3.5, 0.3};
    EXPECT_EQ(decodeJson<UnitRect>(encodeJson(rect)).value(), rect);

    const CropSettings crop{-3, 0.5, 0.1}; // stored unchanged, never clamped
    EXPECT_EQ(decodeJson<CropSettings>(encodeJson(crop)).value(), crop);
    const QJsonValue noZoom = parseJsonDocument(R"({"focusX": 0.5, "focusY": 0.5})").value();
    EXPECT_FALSE(decodeJson<CropSettings>(noZoom).hasValue());
}
