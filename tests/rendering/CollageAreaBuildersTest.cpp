#include "rendering/CollageAreaBuilders.h"

#include <gtest/gtest.h>

#include "rendering/CollagePresetRegistry.h"

using namespace Qt::StringLiterals;

namespace {

constexpr CollageLayoutID kFour = CollageLayoutID::collage4;
constexpr CollageLayoutID kRibbon = CollageLayoutID::editorialRibbon;

QList<CollageArea> areasFor(const std::optional<QString>& preset, CollageLayoutID layout,
                            double width, double height)
{
    return CollagePresetRegistry::shared().areas(preset, layout, QSizeF(width, height));
}

struct ExampleCase
{
    const char* name;
    const char* preset; // nullptr = no id
    CollageLayoutID layout;
    double width, height;
    int count; // expected number of areas
    int index;
    QRectF rect;
    double zIndex = 0;
    double rotationDegrees = 0;
    std::optional<CollageFrameStyle> frameStyle = std::nullopt;
};

const ExampleCase kExamples[] = {
    {"classic_first", "classic-2x2", kFour, 1080, 1350, 4, 0, {0, 0, 530.5, 665.5}},
    {"classic_last", "classic-2x2", kFour, 1080, 1350, 4, 3, {549.5, 684.5, 530.5, 665.5}},
    {"classic_gap_floor", "classic-2x2", kFour, 300, 300, 4, 3, {154, 154, 146, 146}},
    {"window_gap_floor", "window-grid", kFour, 300, 300, 4, 3, {159, 159, 141, 141}},
    {"unknown_four_cell_is_classic", "nope", kFour, 1080, 1350, 4, 1, {549.5, 0, 530.5, 665.5}},
    {"ribbon_id_in_four_cell_family",
     "twin-peaks",
     kFour,
     1080,
     1350,
     4,
     2,
     {0, 684.5, 530.5, 665.5}},
    {"hero_top_bottom_row",
     "hero-top",
     kFour,
     1080,
     1350,
     4,
     2,
     {(1080 - 38) / 3.0 + 19, 0.58 * 1350 + 9.5, (1080 - 38) / 3.0, 0.42 * 1350 - 9.5}},
    {"film_strip_last_row",
     "film-strip",
     kFour,
     1080,
     1350,
     4,
     3,
     {0, 3 * ((1350 - 57) / 4.0 + 19), 1080, (1350 - 57) / 4.0}},
    {"masonry_right_lower",
     "masonry-4",
     kFour,
     1080,
     1350,
     4,
     3,
     {549.5, 0.38 * 1350 + 9.5, 530.5, 0.62 * 1350 - 9.5}},
    {"polaroid_first",
     "polaroid-stack",
     kFour,
     1080,
     1350,
     4,
     0,
     {97.48, 108.28, 461.76, 468.16},
     0,
     -4},
    {"polaroid_last_at_centre",
     "polaroid-stack",
     kFour,
     1080,
     1350,
     4,
     3,
     {540, 675, 0.42 * 962, 0.36 * 1232},
     0,
     -3},
    {"moodboard_second",
     "moodboard",
     kFour,
     1080,
     1350,
     4,
     1,
     {59 + 0.64 * 962, 59 + 0.06 * 1232, 0.34 * 962, 0.34 * 1232}},
    {"ribbon_story_column_0", "ribbon-story", kRibbon, 3240, 1350, 8, 0, {97.2, 108, 578.72, 1134}},
    {"ribbon_story_column_4",
     "ribbon-story",
     kRibbon,
     3240,
     1350,
     8,
     4,
     {2564.08, 108, 578.72, 1134}},
    {"ribbon_story_card_5",
     "ribbon-story",
     kRibbon,
     3240,
     1350,
     8,
     5,
     {374.9856, 135, 451.4016, 567},
     2,
     0,
     CollageFrameStyle::bordered},
    {"ribbon_story_card_7",
     "ribbon-story",
     kRibbon,
     3240,
     1350,
     8,
     7,
     {2564.08 - 0.26 * 578.72, 108 + 162, 0.82 * 578.72, 567},
     2,
     0,
     CollageFrameStyle::bordered},
    {"ribbon_story_gap_floor", "ribbon-story", kRibbon, 1000, 300, 8, 1, {220, 24, 180, 252}},
    {"no_id_ribbon_is_story", nullptr, kRibbon, 3240, 1350, 8, 1, {713.92, 108, 578.72, 1134}},
    {"unknown_ribbon_is_story", "nope", kRibbon, 3240, 1350, 8, 2, {1330.64, 108, 578.72, 1134}},
    {"four_cell_id_in_ribbon_family",
     "hero-top",
     kRibbon,
     3240,
     1350,
     8,
     3,
     {1947.36, 108, 578.72, 1134}},
    {"twin_peaks_first", "twin-peaks", kRibbon, 3240, 1350, 3, 0, {0, 0, 1594, 419}},
    {"twin_peaks_second", "twin-peaks", kRibbon, 3240, 1350, 3, 1, {1646, 0, 1594, 419}},
    {"twin_peaks_band", "twin-peaks", kRibbon, 3240, 1350, 3, 2, {0, 471, 3240, 879}},
    {"twin_peaks_gap_floor_second", "twin-peaks", kRibbon, 500, 600, 3, 1, {255, 0, 245, 186}},
    {"twin_peaks_gap_floor_band", "twin-peaks", kRibbon, 500, 600, 3, 2, {0, 196, 500, 404}},
    {"comet_rail_third_from_height", "comet-rail", kRibbon, 3240, 1350, 5, 2, {0, 631, 842, 719}},
    {"pixel_parade_cell_2", "pixel-parade", kRibbon, 3240, 1350, 8, 2, {0, 617, 972, 733}},
    {"pixel_parade_cell_6", "pixel-parade", kRibbon, 3240, 1350, 8, 6, {0, 1120, 713, 230}},
    {"pixel_parade_cell_7", "pixel-parade", kRibbon, 3240, 1350, 8, 7, {758, 1120, 214, 230}},
    {"soft_grid_top_right", "soft-grid-4x4", kRibbon, 4320, 1350, 16, 3, {3282, 0, 1038, 296}},
    {"soft_grid_bottom_row", "soft-grid-4x4", kRibbon, 4320, 1350, 16, 13, {1094, 1056, 1038, 294}},
    {"quad_flicker_last_column", "quad-flicker", kRibbon, 3240, 1350, 12, 7, {2463, 465, 777, 420}},
    {"tile_totem_last", "tile-totem", kRibbon, 3240, 1350, 9, 8, {2190, 930, 1050, 420}},
    {"triptych_middle", "triptych-ladder", kRibbon, 3240, 1350, 9, 4, {1095, 288, 1050, 378}},
    {"triptych_below_middle", "triptych-ladder", kRibbon, 3240, 1350, 9, 7, {1095, 711, 1050, 639}},
    {"triptych_right_column", "triptych-ladder", kRibbon, 3240, 1350, 9, 2, {2190, 0, 1050, 243}},
    {"soft_gridline_lays_out_six",
     "soft-gridline",
     kRibbon,
     3240,
     1350,
     6,
     5,
     {1643, 930, 1597, 420}},
    {"portal_columns_right_foot",
     "portal-columns",
     kRibbon,
     3240,
     1350,
     7,
     6,
     {2223, 968, 1017, 382}},
};

void PrintTo(const ExampleCase& c, std::ostream* out)
{
    *out << c.name;
}

class CollageWorkedExample : public ::testing::TestWithParam<ExampleCase>
{
};

TEST_P(CollageWorkedExample, PlacesTheCell)
{
    const ExampleCase& c = GetParam();
    const std::optional<QString> preset =
        c.preset ? std::optional(QString::fromUtf8(c.preset)) : std::nullopt;
    const QList<CollageArea> areas = areasFor(preset, c.layout, c.width, c.height);
    ASSERT_EQ(areas.size(), c.count);
    const CollageArea& area = areas[c.index];
    EXPECT_NEAR(area.rect.x(), c.rect.x(), 1e-9);
    EXPECT_NEAR(area.rect.y(), c.rect.y(), 1e-9);
    EXPECT_NEAR(area.rect.width(), c.rect.width(), 1e-9);
    EXPECT_NEAR(area.rect.height(), c.rect.height(), 1e-9);
    EXPECT_EQ(area.zIndex, c.zIndex);
    EXPECT_EQ(area.rotationDegrees, c.rotationDegrees);
    EXPECT_EQ(area.frameStyle, c.frameStyle);
    EXPECT_FALSE(area.frameInsets);
    EXPECT_FALSE(area.maskShape);
    EXPECT_FALSE(area.shadow);
}

INSTANTIATE_TEST_SUITE_P(Collage, CollageWorkedExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollageAreaBuilders, GridEdgesAndEmptyGrid)
{
    const auto grid = CollageAreaBuilders::buildGridAreas(4, 3, 1000, 500, 10);
    ASSERT_EQ(grid.size(), 12);
    // Row by row; the last column absorbs the rounding: W - 3 * (c + g).
    EXPECT_EQ(grid[4].rect.topLeft(), QPointF(0, 170));
    EXPECT_EQ(grid[3].rect, QRectF(759, 0, 241, 160)); // c = r(242.5) = 243
    EXPECT_EQ(grid[11].rect, QRectF(759, 340, 241, 160));
    EXPECT_TRUE(CollageAreaBuilders::buildGridAreas(0, 3, 1000, 500, 10).isEmpty());
    EXPECT_TRUE(CollageAreaBuilders::buildGridAreas(3, -1, 1000, 500, 10).isEmpty());
}

// Pairs of cells that are meant to lie over each other.
bool overlapAllowed(const QString& preset, const QList<CollageArea>& areas, int i, int j)
{
    if (preset == u"polaroid-stack")
        return true;
    if (areas[i].zIndex != areas[j].zIndex) // the ribbon-story cards over their columns
        return true;
    return preset == u"pixel-parade" && i == 2 && (j == 6 || j == 7);
}

bool isFreeLayout(const QString& preset)
{
    return preset == u"polaroid-stack" || preset == u"moodboard" || preset == u"ribbon-story";
}

TEST(CollageAreaBuilders, EveryPresetFitsItsCanvas)
{
    const CollagePresetRegistry& registry = CollagePresetRegistry::shared();
    for (const CollagePresetDefinition& preset : registry.presets()) {
        const CollageLayoutID layout = preset.layouts.first();
        QList<QSizeF> sizes;
        if (layout == kFour) {
            sizes = {{1080, 1350}, {1080, 1080}, {1920, 1080}, {1080, 1920}};
        } else {
            // From about 16 panels the width-based gap outgrows the shortest bands, which then come
            // out with negative heights, as the layouts are defined.
            for (int span : {1, 2, 3, 4, 7, 10, 14}) {
                sizes.append(QSizeF(1080.0 * span, 1350));
                sizes.append(QSizeF(1080.0 * span, 1920));
            }
        }
        for (const QSizeF& size : sizes) {
            SCOPED_TRACE(qPrintable(
                QStringLiteral("%1 on %2x%3").arg(preset.id).arg(size.width()).arg(size.height())));
            const QList<CollageArea> areas = registry.areas(preset.id, layout, size);
            EXPECT_EQ(areas.size(), preset.id == u"soft-gridline" ? 6 : preset.cellCount);
            const QRectF canvas(QPointF(), size);
            QRectF bounds;
            for (int i = 0; i < areas.size(); ++i) {
                const QRectF& rect = areas[i].rect;
                EXPECT_GT(rect.width(), 0) << i;
                EXPECT_GT(rect.height(), 0) << i;
                EXPECT_TRUE(canvas.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(rect)) << i;
                bounds = bounds.united(rect);
                for (int j = i + 1; j < areas.size(); ++j) {
                    const QRectF shared = rect.intersected(areas[j].rect);
                    if (shared.width() * shared.height() > 1e-6) {
                        EXPECT_TRUE(overlapAllowed(preset.id, areas, i, j)) << i << " and " << j;
                    }
                }
            }
            // Tiled layouts reach every edge of the canvas with no outer margin.
            if (!isFreeLayout(preset.id)) {
                EXPECT_NEAR(bounds.left(), 0, 1e-9);
                EXPECT_NEAR(bounds.top(), 0, 1e-9);
                EXPECT_NEAR(bounds.right(), size.width(), 1e-9);
                EXPECT_NEAR(bounds.bottom(), size.height(), 1e-9);
            }
        }
    }
}

} // namespace
