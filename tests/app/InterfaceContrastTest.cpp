#include "BrelvoMac/InterfaceContrast.h"

#include <gtest/gtest.h>

TEST(InterfaceContrast, RatiosMatchTheKnownFigures)
{
    EXPECT_NEAR(InterfaceContrast::ratio(Qt::black, Qt::white), 21.0, 1e-6);
    EXPECT_NEAR(InterfaceContrast::ratio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(InterfaceContrast::ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(InterfaceContrast, AColourThatIsTooFaintIsMixedUntilItStandsOut)
{
    const QColor darkWindow(0x2b, 0x2b, 0x2e);
    const QColor darkMid(0x24, 0x24, 0x27);
    const QColor text(0xec, 0xec, 0xee);
    ASSERT_LT(InterfaceContrast::ratio(darkMid, darkWindow), 3.0);
    const QColor track = InterfaceContrast::atLeast(darkMid, darkWindow, text);
    EXPECT_GE(InterfaceContrast::ratio(track, darkWindow), 3.0);
    // Not further than needed: one step less would not do.
    EXPECT_LT(InterfaceContrast::ratio(track, darkWindow), 3.4);

    // A colour that already stands out is kept as it is, alpha and all.
    QColor accent(0x4c, 0x9a, 0xff);
    EXPECT_EQ(InterfaceContrast::atLeast(accent, darkWindow, text), accent);
    QColor faint = text;
    faint.setAlphaF(0.1f);
    EXPECT_GE(
        InterfaceContrast::ratio(InterfaceContrast::atLeast(faint, darkWindow, text), darkWindow),
        3.0);
}
