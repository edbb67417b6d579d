/*
 * Checks how snapping finds its lines and picks one of them. CanvasSnapCandidateCollector turns
 * the visible objects of a slide into line positions, axisCandidates() puts the canvas and safe
 * zone lines in front of them, and bestSnap() chooses the nearest line for a set of anchors. Order
 * matters along that path, because a tie goes to the earlier entry. The remaining tests cover
 * guide ids and the stored on/off preference.
 */
#include "canvas/CanvasSnapping.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

#include "CanvasTestFixtures.h"

using namespace CanvasTestFixtures;

namespace {

const QSizeF kCanvas(1000, 1000);

} // namespace

TEST(CanvasSnapEngine, NearestLineWithinEightPointsAndItsTieOrder)
{
    using CanvasSnapEngine::bestSnap;
    struct Case
    {
        const char* name;
        // An anchor is a position in points and an offset, and the offset comes back in the result
        // next to the line and the distance.
        QList<SnapAnchor> anchors;
        QList<double> candidates;
        std::optional<AxisSnap> expected;
    };
    const Case cases[] = {
        {"exactly 8 snaps", {{108, 0}}, {100}, AxisSnap{100, 0, 8}},
        {"8.0001 does not", {{108.0001, 0}}, {100}, std::nullopt},
        {"earlier candidate wins a tie", {{50, 0}}, {55, 45}, AxisSnap{55, 0, 5}},
        {"earlier anchor wins a tie", {{10, 0}, {60, 25}, {110, 50}}, {5, 115}, AxisSnap{5, 0, 5}},
        {"a nearer centre beats both",
         {{10, 0}, {60, 25}, {110, 50}},
         {5, 63, 115},
         AxisSnap{63, 25, 3}},
        {"no candidates", {{10, 0}}, {}, std::nullopt},
        {"no anchors", {}, {10}, std::nullopt},
        {"not a number never snaps",
         {{std::nan(""), 0}, {20, 0}},
         {std::nan(""), 21},
         AxisSnap{21, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bestSnap(c.anchors, c.candidates), c.expected);
    }
}

TEST(CanvasSnapEngine, GuideIdsRoundAndNeverOverflow)
{
    using Axis = SnapGuideAxis;
    // Halves round away from zero, so 120.5 becomes 121 and -0.5 becomes -1. NaN and infinity are
    // spelled out, and 1e300 is held at the largest 64-bit integer, because converting it directly
    // would be undefined.
    const std::pair<SnapGuide, const char*> cases[] = {
        {{Axis::vertical, 120.3}, "vertical-120"},
        {{Axis::vertical, 119.6}, "vertical-120"},
        {{Axis::vertical, 120.4}, "vertical-120"},
        {{Axis::vertical, 120.5}, "vertical-121"},
        {{Axis::horizontal, -3.2}, "horizontal--3"},
        {{Axis::horizontal, -0.5}, "horizontal--1"},
        {{Axis::horizontal, std::nan("")}, "horizontal-nan"},
        {{Axis::vertical, -INFINITY}, "vertical--inf"},
        {{Axis::vertical, 1e300}, "vertical-9223372036854775807"},
    };
    for (const auto& [guide, id] : cases)
        EXPECT_EQ(guide.id(), QLatin1String(id));

    const QList<SnapGuide> guides = {
        {Axis::vertical, 119.6}, {Axis::horizontal, 120}, {Axis::vertical, 120.4}};
    // Guides count as duplicates when their ids match: 119.6 and 120.4 both round to vertical-120
    // and the first stays. The horizontal one at 120 survives because the axis is part of the id.
    EXPECT_EQ(CanvasSnapEngine::uniqueGuides(guides),
              (QList<SnapGuide>{{Axis::vertical, 119.6}, {Axis::horizontal, 120}}));
    // Equality, unlike the id, compares the exact position.
    EXPECT_FALSE((SnapGuide{Axis::vertical, 119.6} == SnapGuide{Axis::vertical, 120.4}));
}

TEST(CanvasSnapEngine, SafeZoneLinesOnlyInSafeModeAfterTheCanvasLines)
{
    const QRectF safe =
        CanvasSnapEngine::safeZoneRect(SafeZonePreset::story, CanvasFormat::story, kCanvas);
    const QList<double> objects = {42};
    using CanvasSnapEngine::axisCandidates;
    // The expected values reuse safeZoneRect(), so this pins the order of the lines and not the
    // size of the insets. Canvas lines come first and therefore win ties against the others.
    EXPECT_EQ(axisCandidates(SnapGuideAxis::vertical, kCanvas, GuideMode::safe, CanvasFormat::story,
                             SafeZonePreset::story, objects),
              (QList<double>{0, 500, 1000, safe.left(), safe.center().x(), safe.right(), 42}));
    const QRectF wide = CanvasSnapEngine::safeZoneRect(SafeZonePreset::story, CanvasFormat::story,
                                                       QSizeF(1000, 800));
    EXPECT_EQ(axisCandidates(SnapGuideAxis::horizontal, QSizeF(1000, 800), GuideMode::safe,
                             CanvasFormat::story, SafeZonePreset::story, {}),
              (QList<double>{0, 400, 800, wide.top(), wide.center().y(), wide.bottom()}));
    // The vertical insets scale with the canvas height, here 800 / 1000.
    EXPECT_NEAR(wide.top(), safe.top() * 0.8, 1e-9);
    for (GuideMode mode : {GuideMode::off, GuideMode::thirds, GuideMode::joints})
        EXPECT_EQ(axisCandidates(SnapGuideAxis::horizontal, kCanvas, mode, CanvasFormat::story,
                                 SafeZonePreset::story, objects),
                  (QList<double>{0, 500, 1000, 42}));

    // Insets that leave nothing still give a rectangle of a point.
    const QRectF tiny =
        CanvasSnapEngine::safeZoneRect(SafeZonePreset::story, CanvasFormat::story, QSizeF(0, 0));
    EXPECT_EQ(tiny.size(), QSizeF(1, 1));
}

TEST(CanvasSnapCandidateCollector, ListsVisibleObjectsAndLeavesOutTheExcluded)
{
    Slide slide = slideWith({shape(QStringLiteral("locked"), {0.1, 0.1, 0.2, 0.2}),
                             shape(QStringLiteral("hidden"), {0.5, 0.5, 0.1, 0.1}),
                             shape(QStringLiteral("turned"), {0.6, 0.0, 0.2, 0.1}, 45)});
    slide.shapeOverlays[0].isLocked = true;
    slide.shapeOverlays[1].isVisible = false;
    slide.mediaOverlays = {media(QStringLiteral("m"), {0.0, 0.8, 0.1, 0.2})};
    slide.iconOverlays = {icon(QStringLiteral("i"), {0.9, 0.9, 0, 0})};
    TextBlock empty;
    empty.id = QStringLiteral("t");
    slide.textBlocks = {empty};
    slide.normalizeCanvasObjectOrder();
    const CanvasSnapCandidateCollector collector(slide, kCanvas);

    // An object gives its left edge, centre and right edge, shapes first, then icons, then media.
    // The hidden shape and the empty text give nothing, while the locked shape counts. The turned
    // shape is listed by its unrotated frame, and the icon without a size counts as 1 point wide,
    // hence 900, 900.5 and 901. The repeated 100 is kept. The list type is spelled out because the
    // call also takes a list of CanvasSelection.
    EXPECT_EQ(collector.verticalCandidates(QList<CanvasSnapExclusion>{}),
              (QList<double>{100, 200, 300, 600, 700, 800, 900, 900.5, 901, 0, 50, 100}));
    // Skips the three lines of the locked shape to reach those of the turned one.
    EXPECT_EQ(collector.horizontalCandidates(QList<CanvasSnapExclusion>{}).mid(3, 3),
              (QList<double>{0, 50, 100}));

    const QList<CanvasSelection> group = {
        CanvasSelection::object(CanvasObjectReferenceKind::shapeOverlay, "s1", "turned"),
        CanvasSelection::object(CanvasObjectReferenceKind::mediaOverlay, "s1", "m"),
        CanvasSelection::collageCell("s1", "locked"),
    };
    // The collage cell shares its id with the locked shape but excludes nothing, since an
    // exclusion has to match in kind as well.
    EXPECT_EQ(collector.verticalCandidates(group), (QList<double>{100, 200, 300, 900, 900.5, 901}));
    // Naming the icon twice removes it once; the locked shape, the turned shape and the media
    // overlay remain.
    EXPECT_EQ(collector
                  .snapRects({{CanvasSnapCandidateKind::iconOverlay, "i"},
                              {CanvasSnapCandidateKind::iconOverlay, "i"}})
                  .size(),
              3);
}

TEST(CanvasSnappingPreferences, AbsentMeansOn)
{
    // Declared before the settings so that it is destroyed after them: QSettings may still write
    // its file on destruction, and the directory has to exist until then.
    QTemporaryDir dir;
    QSettings settings(dir.filePath("prefs.ini"), QSettings::IniFormat);
    EXPECT_TRUE(CanvasSnappingPreferences::isEnabled(settings));
    CanvasSnappingPreferences::setEnabled(settings, false);
    EXPECT_FALSE(CanvasSnappingPreferences::isEnabled(settings));
    // Reads the key directly, because renaming it would make choices saved earlier look absent,
    // and absent means on.
    EXPECT_EQ(settings.value("canvasSnappingEnabled").toBool(), false);
}
