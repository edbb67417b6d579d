#include "rendering/CreativeEffectCatalog.h"

#include <gtest/gtest.h>

#include "rendering/FilmLegendProfile.h"

using namespace Qt::StringLiterals;

namespace {

CreativeEffect effect(const QString& id, double amount, double exposure = 0, double contrast = 0,
                      double grain = 0, double halation = 0, double print = 0, double motion = 0)
{
    return CreativeEffect{id, amount, exposure, contrast, grain, halation, print, motion};
}

TEST(CreativeEffectCatalog, TableOrderAndBlackAndWhiteEntries)
{
    const auto& all = CreativeEffectCatalog::allDefinitions();
    ASSERT_EQ(all.size(), 16);
    EXPECT_EQ(all.first().id, u"analog-heat"_s);
    EXPECT_EQ(all.last().id, u"neopan-acros-100"_s);
    int blackAndWhite = 0;
    for (const auto& definition : all) {
        if (definition.category != CreativeEffectCategory::blackAndWhiteFilm)
            continue;
        ++blackAndWhite;
        EXPECT_EQ(definition.saturation, 0) << qPrintable(definition.id);
        EXPECT_EQ(definition.temperature, 0) << qPrintable(definition.id);
    }
    EXPECT_EQ(blackAndWhite, 5);
    const auto dream = CreativeEffectCatalog::definition(u"dream-vhs");
    ASSERT_TRUE(dream);
    EXPECT_EQ(dream->category, CreativeEffectCategory::retro);
    EXPECT_EQ(dream->name, u"Dream VHS"_s);
    EXPECT_EQ(dream->leakCenter, (UnitPoint2D{0.74, 0.72}));
    EXPECT_FALSE(CreativeEffectCatalog::definition(u"Dream-VHS"));
}

TEST(CreativeEffectCatalog, RenderFamilies)
{
    using F = CreativeEffectRenderFamily;
    const std::pair<const char16_t*, std::optional<F>> cases[] = {
        {u"analog-heat", F::analogHeat},
        {u"soft-viral", F::softViral},
        {u"night-chrome", F::nightChrome},
        {u"editorial-matte", F::editorialMatte},
        {u"neo-flash", F::neoFlash},
        {u"dream-vhs", F::dreamVHS},
        {u"portra-400", F::filmLegend},
        {u"hp5-plus-400", F::filmLegend},
        {u"", std::nullopt},
        {u"Analog-Heat", std::nullopt},
        {u"sepia", std::nullopt},
    };
    for (const auto& [id, family] : cases)
        EXPECT_EQ(CreativeEffectCatalog::renderFamily(id), family)
            << QStringView(id).toString().toStdString();
    EXPECT_EQ(label(F::dreamVHS), u"Dream VHS"_s);
    EXPECT_EQ(creativeEffectRenderFamilyFromRawValue(u"filmLegend"), F::filmLegend);
    EXPECT_FALSE(creativeEffectCategoryFromRawValue(u"Film"));
}

TEST(CreativeEffectCatalog, PreviewStyleExamples)
{
    EXPECT_FALSE(CreativeEffectCatalog::previewStyle(std::nullopt));
    EXPECT_FALSE(CreativeEffectCatalog::previewStyle(effect(u"analog-heat"_s, 0)));
    EXPECT_FALSE(CreativeEffectCatalog::previewStyle(effect(u"analog-heat"_s, -5)));
    EXPECT_FALSE(CreativeEffectCatalog::previewStyle(effect(u"sepia"_s, 100)));

    const auto full =
        CreativeEffectCatalog::previewStyle(effect(u"analog-heat"_s, 100, 0, 0, 50, 50, 50));
    ASSERT_TRUE(full);
    EXPECT_DOUBLE_EQ(full->brightness, 1.05);
    EXPECT_DOUBLE_EQ(full->contrast, 1.06);
    EXPECT_DOUBLE_EQ(full->saturation, 0.98);
    EXPECT_DOUBLE_EQ(full->fadeOpacity, 0.1215);
    EXPECT_DOUBLE_EQ(full->glowOpacity, 0.144);
    EXPECT_DOUBLE_EQ(full->leakOpacity, 0.13125);
    EXPECT_DOUBLE_EQ(full->vignette, 18.2);
    EXPECT_DOUBLE_EQ(full->grainAmount, 45.9);
    EXPECT_EQ(full->leakCenterY, 0.82);
    EXPECT_EQ(full->grainRoughness, 72);
    EXPECT_EQ(CreativeEffectCatalog::previewStyle(effect(u"analog-heat"_s, 150, 0, 0, 50, 50, 50)),
              full);

    const auto half = CreativeEffectCatalog::previewStyle(effect(u"analog-heat"_s, 50, 100, -100));
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->brightness, 1.185);
    EXPECT_DOUBLE_EQ(half->contrast, 0.79825);
}

TEST(CreativeEffectCatalog, PreviewStyleCapsHoldForEveryLook)
{
    const double extremes[] = {-1000, -100, 0, 37, 100, 1000};
    for (const auto& definition : CreativeEffectCatalog::allDefinitions()) {
        for (double control : extremes) {
            SCOPED_TRACE(qPrintable(u"%1 at %2"_s.arg(definition.id).arg(control)));
            const auto style = CreativeEffectCatalog::previewStyle(
                effect(definition.id, 100, control, control, control, control, control, control));
            ASSERT_TRUE(style);
            EXPECT_LE(style->fadeOpacity, 0.34);
            EXPECT_LE(style->glowOpacity, 0.42);
            EXPECT_LE(style->leakOpacity, 0.46);
            EXPECT_LE(style->vignette, 100);
            EXPECT_LE(style->grainAmount, 100);
            EXPECT_GE(style->brightness, 0.05);
            EXPECT_GE(style->contrast, 0.35 * definition.contrast - 1e-12);
            EXPECT_GE(style->glowOpacity, 0);
        }
    }
}

TEST(FilmLegendProfile, TableAndBlackAndWhiteInvariants)
{
    using CreativeEffectRenderer::FilmLegendProfile;
    int profiles = 0;
    for (const auto& definition : CreativeEffectCatalog::allDefinitions()) {
        const auto profile = FilmLegendProfile::profile(definition.id);
        const bool film = definition.category == CreativeEffectCategory::film ||
                          definition.category == CreativeEffectCategory::blackAndWhiteFilm;
        if (!profile) {
            EXPECT_NE(CreativeEffectCatalog::renderFamily(definition.id),
                      CreativeEffectRenderFamily::filmLegend);
            continue;
        }
        ++profiles;
        SCOPED_TRACE(qPrintable(definition.id));
        EXPECT_TRUE(film);
        const bool mono = definition.category == CreativeEffectCategory::blackAndWhiteFilm;
        ASSERT_EQ(profile->monochromeMix.has_value(), mono);
        if (mono) {
            const auto [r, g, b] = *profile->monochromeMix;
            EXPECT_NEAR(r + g + b, 1.0, 1e-12);
            EXPECT_EQ(profile->saturation, 0);
            EXPECT_EQ(profile->redCurve, profile->greenCurve);
            EXPECT_EQ(profile->redCurve, profile->blueCurve);
        }
    }
    EXPECT_EQ(profiles, 10);
    const auto triX = FilmLegendProfile::profile(u"tri-x-400");
    ASSERT_TRUE(triX);
    EXPECT_EQ(*triX->monochromeMix, (std::array<double, 3>{0.34, 0.54, 0.12}));
    EXPECT_EQ(FilmLegendProfile::profile(u"vision3-500t")->halationOpacity, 0.145);
    EXPECT_FALSE(FilmLegendProfile::profile(u"analog-heat"));
    EXPECT_FALSE(FilmLegendProfile::profile(u"dream-vhs"));
    EXPECT_FALSE(FilmLegendProfile::profile(u"Portra-400"));
}

} // namespace
