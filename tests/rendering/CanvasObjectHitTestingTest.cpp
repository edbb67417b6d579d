#include "rendering/CanvasObjectHitTesting.h"

#include <gtest/gtest.h>

using CanvasObjectHitTesting::contains;

TEST(CanvasObjectHitTesting, ContainmentIsHalfOpenAndFollowsRotation)
{
    const QRectF rect(0, 0, 100, 50);
    struct Case
    {
        QPointF point;
        double degrees;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, 0, true},     {{99.9, 49.9}, 0, true}, {{100, 25}, 0, false},
        {{50, 50}, 0, false},  {{50, 60}, 90, true},    {{90, 25}, 90, false},
        {{50, 60}, -90, true}, {{50, 60}, 270, true},   {{90, 25}, 270, false},
        {{10, 10}, 360, true}, {{99, 25}, 360, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " @" << c.degrees);
        EXPECT_EQ(contains(c.point, rect, c.degrees), c.inside);
    }
    EXPECT_FALSE(contains({0, 10}, QRectF(0, 0, 0, 50), 0));
    EXPECT_TRUE(contains({-5, 5}, QRectF(0, 0, -10, 10), 0)); // standardised
}

TEST(CanvasObjectHitTesting, TopTargetOrdersByZThenPriorityThenId)
{
    const QRectF r(0, 0, 10, 10);
    auto target = [&](QString id, qint64 z, qint64 priority, QRectF rect) {
        return CanvasObjectTarget{id, CanvasObjectKind::shapeOverlay, rect, 0, z, priority};
    };
    const QPointF p(5, 5);
    using CanvasObjectHitTesting::topTarget;
    EXPECT_EQ(topTarget(p, {target("a", 5, 0, r), target("b", 3, 0, r)})->id, "a");
    EXPECT_EQ(topTarget(p, {target("a", 3, 0, r), target("b", 5, 0, r)})->id, "b");
    EXPECT_EQ(topTarget(p, {target("a", 1, 1, r), target("b", 1, 0, r)})->id, "a");
    EXPECT_EQ(topTarget(p, {target("a", 1, 0, r), target("b", 1, 0, r)})->id, "b");
    EXPECT_EQ(topTarget(p, {target("text-10", 1, 0, r), target("text-2", 1, 0, r)})->id, "text-2");

    CanvasObjectTarget first = target("same", 1, 0, r);
    CanvasObjectTarget second = first;
    second.kind = CanvasObjectKind::textBlock;
    EXPECT_EQ(topTarget(p, {first, second})->kind, CanvasObjectKind::shapeOverlay);

    EXPECT_FALSE(topTarget(p, {target("miss", 9, 0, QRectF(20, 20, 5, 5))}));
    EXPECT_FALSE(topTarget(p, {}));
    EXPECT_EQ(canvasObjectKindFromRawValue(u"textBlock"), CanvasObjectKind::textBlock);
    EXPECT_FALSE(canvasObjectKindFromRawValue(u"iconOverlay"));
}
