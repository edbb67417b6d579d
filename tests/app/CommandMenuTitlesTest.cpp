#include "BrelvoMac/CommandMenuTitles.h"

#include <gtest/gtest.h>

TEST(CommandMenuTitles, MarksOnlyTheCurrentChoice)
{
    EXPECT_EQ(commandMenuTitle(SlideLayoutPreset::editorialRibbon, true), u"✓ Editorial Ribbon");
    EXPECT_EQ(commandMenuTitle(SlideLayoutPreset::collage2x2, false), u"2x2 Collage");
    EXPECT_EQ(commandMenuTitle(GuideMode::joints, true), u"✓ Panel Joints");
    EXPECT_EQ(commandMenuTitle(GuideMode::safe, false), u"Safe Zone");
    EXPECT_EQ(commandMenuTitle(SlideTransition::none, true), u"✓ Cut");
    EXPECT_EQ(commandMenuTitle(VideoPanDirection::rightToLeft, false), u"Right to Left");
}
