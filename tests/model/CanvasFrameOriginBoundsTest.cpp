#include "model/CanvasFrameOriginBounds.h"

#include <cmath>
#include <gtest/gtest.h>

#include "model/Project.h"
#include "model/ProjectMutationsCanvas.h"

TEST(CanvasFrameOriginBounds, KeepsTheRotatedBoxOnTheCanvas)
{
    struct Case
    {
        double w, h, rotation;
        ExportResolution resolution;
        double minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {0.3, 0.2, 0, {1080, 1350}, 0, 0.7, 0, 0.8},
        {0.5, 0.5, 90, {1080, 1350}, 0.0625, 0.4375, -0.05, 0.55},
        {0.5, 0.5, -90, {1080, 1350}, 0.0625, 0.4375, -0.05, 0.55},
        {0.9, 0.9, 45, {1080, 1080}, -0.0864, 0.1864, -0.0864, 0.1864},
        // Wider than the canvas: the ends swap.
        {1, 0.5, 30, {1000, 1000}, -0.0580, 0.0580, 0.2165, 0.2835},
    };
    for (const Case& c : cases) {
        const auto b = CanvasFrameOriginBounds::make(c.w, c.h, c.rotation, c.resolution);
        EXPECT_NEAR(b.minX, c.minX, 1e-4) << c.rotation;
        EXPECT_NEAR(b.maxX, c.maxX, 1e-4) << c.rotation;
        EXPECT_NEAR(b.minY, c.minY, 1e-4) << c.rotation;
        EXPECT_NEAR(b.maxY, c.maxY, 1e-4) << c.rotation;
        EXPECT_LE(b.minX, b.maxX);
    }
    const auto empty = CanvasFrameOriginBounds::make(0.5, 0.5, 30, {0, 0});
    EXPECT_TRUE(std::isfinite(empty.minX) && std::isfinite(empty.maxY));
    EXPECT_LE(empty.minY, empty.maxY);
}

TEST(CanvasFrameOriginBounds, TheFrameNormaliserUsesTheSameBounds)
{
    Project project;
    project.resolution = {1080, 1350};
    const UnitRect frame{0.9, -0.4, 0.5, 0.5};
    const UnitRect normalized = ProjectMutations::normalizedObjectFrame(frame, 90, project);
    const auto bounds = CanvasFrameOriginBounds::make(0.5, 0.5, 90, project.resolution);
    EXPECT_DOUBLE_EQ(normalized.x, bounds.maxX);
    EXPECT_DOUBLE_EQ(normalized.y, bounds.minY);
    // Writing x = 2 on an unrotated frame half as wide stores 0.5.
    EXPECT_DOUBLE_EQ(ProjectMutations::normalizedObjectFrame({2, 0, 0.5, 0.2}, 0, project).x, 0.5);
}
