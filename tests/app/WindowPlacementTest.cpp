#include "BrelvoMac/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace WindowPlacement;

TEST(WindowPlacement, TheFirstWindowFitsItsScreenAtAnyScale)
{
    const QSize preferred(1440, 900);
    const QSize minimum(1040, 500);
    struct Case
    {
        QRect device;
        double scale;
        QRect expected;
    };
    for (const Case& c : {
             // Room to spare: the preferred size, centred.
             Case{{0, 0, 2560, 1440}, 1.0, {560, 270, 1440, 900}},
             // 1600x1000 at 1.5 is 1066x666 to lay out in.
             Case{{0, 0, 1600, 1000}, 1.5, {8, 24, 1050, 618}},
             // A panel at the top of a second screen.
             Case{{1920, 32, 1920, 1048}, 1.0, {2160, 106, 1440, 900}},
             // Smaller than the minimum: the screen wins.
             Case{{0, 0, 1024, 600}, 1.0, {8, 24, 1008, 552}},
             // 1280x800 at 1.5 is 853x533: narrower than the minimum too.
             Case{{0, 0, 1280, 800}, 1.5, {8, 24, 837, 485}},
         }) {
        const QRect area = logicalArea(c.device, c.scale);
        const QRect placed = fitted(preferred, minimum, area);
        EXPECT_EQ(placed, c.expected) << c.scale;
        EXPECT_TRUE(area.contains(placed));
    }
}

TEST(WindowPlacement, FurtherWindowsCascadeInsideTheScreenAndPanelsCentreOverTheirWindow)
{
    const QRect area(0, 0, 1600, 1000);
    const QSize size(1200, 800);
    EXPECT_EQ(cascaded(QRect(100, 50, 1200, 800), size, area), QRect(128, 78, 1200, 800));
    // Off the bottom right: back to the top left corner.
    EXPECT_EQ(cascaded(QRect(390, 170, 1200, 800), size, area), QRect(14, 14, 1200, 800));

    // The frame is centred: it starts above and left of the window by the room for it.
    EXPECT_EQ(centred(QRect(100, 100, 1000, 800), QSize(400, 200), area),
              QRect(392, 376, 400, 200));
    // Over a window hanging off the left edge: kept on the screen.
    EXPECT_EQ(centred(QRect(-900, 0, 1000, 800), QSize(400, 200), area), QRect(0, 276, 400, 200));
    // A sheet as tall as a 1024x600 screen allows, over a window larger than the screen: its
    // frame's bottom edge stays on the screen too.
    const QRect small(0, 0, 1024, 600);
    const QRect sheet = centred(QRect(0, 0, 1440, 900), QSize(920, 552), small);
    EXPECT_EQ(sheet, QRect(88, 0, 920, 552));
    EXPECT_TRUE(small.contains(sheet.adjusted(0, 0, kDecorationWidth, kDecorationHeight)));

    const QRect first(600, 400, 420, 190);
    EXPECT_EQ(avoidingStack(first, {}, area), first);
    EXPECT_EQ(avoidingStack(first, {first}, area), QRect(628, 428, 420, 190));
    EXPECT_EQ(avoidingStack(first, {first, QRect(628, 428, 420, 190)}, area),
              QRect(656, 456, 420, 190));
}
