/*
 * Pins down the decisions behind the start assistant: what to do at launch, how many recent
 * projects to keep and list, the preset texts, and the geometry of the small format glyphs. The
 * functions are called directly with literal inputs, so no window is needed. The last test alone
 * paints, into an off-screen image, to compare the plate's opacity with the value the code
 * declares.
 */
#include "BrelvoMac/StartAssistant/StartAssistantDecisions.h"

#include <QPainter>

#include <gtest/gtest.h>

#include "BrelvoMac/StartAssistant/StartAssistantGlyphs.h"

using namespace StartAssistantDecisions;

// The first argument wins: when it is true nothing happens, whatever the second says. The second
// only chooses between the assistant and a new document.
TEST(StartAssistantDecisions, LaunchDecision)
{
    EXPECT_EQ(launchOutcome(true, true), LaunchOutcome::nothing);
    EXPECT_EQ(launchOutcome(true, false), LaunchOutcome::nothing);
    EXPECT_EQ(launchOutcome(false, true), LaunchOutcome::showAssistant);
    EXPECT_EQ(launchOutcome(false, false), LaunchOutcome::newDocument);
}

TEST(StartAssistantDecisions, RecentProjectsAreCutToFiveAndThePanelListsTwo)
{
    const QStringList seven{"/p/1.brelvo", "/p/2.brelvo", "/p/3.brelvo", "/p/4.brelvo",
                            "/p/5.brelvo", "/p/6.brelvo", "/p/7.brelvo"};
    // Both cuts keep the front of the list in order, and a list already shorter than the limit
    // passes unchanged.
    EXPECT_EQ(recentProjectsForWindow(seven), seven.mid(0, 5));
    EXPECT_EQ(recentProjectsForWindow(seven.mid(0, 3)), seven.mid(0, 3));
    EXPECT_EQ(listedRecentProjects(recentProjectsForWindow(seven)), seven.mid(0, 2));
    EXPECT_EQ(listedRecentProjects(seven.mid(0, 1)), seven.mid(0, 1));
    EXPECT_TRUE(listedRecentProjects({}).isEmpty());
}

TEST(StartAssistantDecisions, PresetTexts)
{
    const QList<ProjectPreset> offered = offeredPresets();
    ASSERT_EQ(offered.size(), 9);
    EXPECT_EQ(offered.constFirst(), ProjectPreset::instagramPortrait);
    EXPECT_EQ(offered.constLast(), ProjectPreset::landscapeThreeTwo);
    EXPECT_FALSE(offered.contains(ProjectPreset::custom));

    EXPECT_EQ(detailLine(ProjectPreset::youtubeHD), QStringLiteral("16:9 - 1920 x 1080"));
    EXPECT_EQ(accessibilityValue(ProjectPreset::instagramPortrait),
              QStringLiteral("Instagram Portrait, 4:5, 1080 x 1350"));
    EXPECT_EQ(blankProjectSubtitle(ProjectPreset::instagramPortrait),
              QStringLiteral("Start from a clean 4:5 project."));
    EXPECT_EQ(blankProjectSubtitle(ProjectPreset::tiktok),
              QStringLiteral("Start from a clean TikTok project."));
    // Custom is never offered but still draws as its own format.
    EXPECT_EQ(detailLine(ProjectPreset::custom), QStringLiteral("4:5 - 1080 x 1350"));
}

TEST(StartAssistantDecisions, FittedSizeInTheSelectorAndTileBoxes)
{
    // The expected sizes match a usable area of the box less 14 in width and 12 in height, with
    // the aspect deciding which side limits. For 3:4 in 38 x 42 the area is 24 x 30; full width
    // would need a height of 32, so height limits and the width is 30 * 0.75 = 22.5. In 34 x 40
    // the area is 20 x 28 and width limits instead, giving a height of 20 / 0.75 = 26.67.
    const struct
    {
        CanvasFormat format;
        QSizeF selector; // in 38 x 42
        QSizeF tile;     // in 34 x 40
    } cases[] = {
        {CanvasFormat::portraitFourFive, {24, 30}, {20, 25}},
        {CanvasFormat::story, {16.875, 30}, {15.75, 28}},
        {CanvasFormat::square, {24, 24}, {20, 20}},
        {CanvasFormat::portraitThreeFour, {22.5, 30}, {20, 80.0 / 3}},
        {CanvasFormat::landscapeFourThree, {24, 18}, {20, 15}},
        {CanvasFormat::landscapeThreeTwo, {24, 16}, {20, 40.0 / 3}},
        {CanvasFormat::landscapeSixteenNine, {24, 13.5}, {20, 11.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.format).toStdString());
        const double aspect = aspectRatio(c.format);
        const QSizeF selector = fittedSize({38, 42}, aspect);
        const QSizeF tile = fittedSize({34, 40}, aspect);
        EXPECT_NEAR(selector.width(), c.selector.width(), 1e-9);
        EXPECT_NEAR(selector.height(), c.selector.height(), 1e-9);
        EXPECT_NEAR(tile.width(), c.tile.width(), 1e-9);
        EXPECT_NEAR(tile.height(), c.tile.height(), 1e-9);
    }
    // A box too small for the margins still works from a usable side of 12.
    EXPECT_EQ(fittedSize({20, 20}, 1.0), QSizeF(12, 12));
    // The width 10 - 14 is raised to 12 while the height stays 38, so the width limits and the
    // height is 12 / 0.5 = 24.
    EXPECT_EQ(fittedSize({10, 50}, 0.5), QSizeF(12, 24));
}

TEST(StartAssistantDecisions, GuidesReachPastTheFrameButStayInsideTheGlyph)
{
    const QSizeF box(38, 42);
    const QSizeF wide = fittedSize(box, aspectRatio(CanvasFormat::landscapeSixteenNine));
    EXPECT_DOUBLE_EQ(horizontalGuideLength(box, wide), 30); // 24 + 18 is capped at 38 - 8
    EXPECT_DOUBLE_EQ(verticalGuideLength(box, wide), 27.5); // 13.5 + 14
    const QSizeF tall = fittedSize(box, aspectRatio(CanvasFormat::story));
    EXPECT_DOUBLE_EQ(horizontalGuideLength(box, tall), 30); // 16.875 + 18 is capped too
    // In a larger box the cap is 60 - 8 = 52, so the full 34.875 is kept.
    EXPECT_DOUBLE_EQ(horizontalGuideLength({60, 60}, tall), 16.875 + 18);
    EXPECT_DOUBLE_EQ(verticalGuideLength(box, tall), 34); // 30 + 14 is capped at 42 - 8
}

TEST(StartAssistantGlyphs, MutedGlyphsDifferOnlyInTheirPlate)
{
    const QColor accent(175, 82, 222);
    auto render = [&](bool muted) {
        QImage image(StartAssistantActionGlyph::kSide, StartAssistantActionGlyph::kSide,
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the alpha checks below need a clear start.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        StartAssistantActionGlyph::paint(painter, StartAssistantVisualKind::ovanti, accent, muted,
                                         Qt::white);
        return image;
    };
    const QImage muted = render(true);
    const QImage plain = render(false);
    // A point of the plate that no drawing covers.
    const QPoint plateOnly(27, 48);
    // 0.07 * 255 is about 17.9 and 0.11 * 255 about 28.1, so a tolerance of 1.5 allows for
    // rounding and still tells the two apart.
    EXPECT_NEAR(qAlpha(muted.pixel(plateOnly)), 0.07 * 255, 1.5);
    EXPECT_NEAR(qAlpha(plain.pixel(plateOnly)), 0.11 * 255, 1.5);
    EXPECT_EQ(glyphPlateOpacity(true), 0.07);
    EXPECT_EQ(glyphPlateOpacity(false), 0.11);
    // Outside the rounded plate both are empty.
    EXPECT_EQ(qAlpha(muted.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 0);
}
