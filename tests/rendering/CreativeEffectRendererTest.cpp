#include "rendering/CreativeEffectRenderer.h"

#include <QColor>

#include <cmath>
#include <gtest/gtest.h>

#include "rendering/AnalogFilmGrain.h"
#include "rendering/CreativeEffectStages.h"

using namespace Qt::StringLiterals;
using namespace CreativeEffectRenderer;

namespace {

// A small colourful picture: hue across, brightness down, so every stage has something to do.
QImage fixture(int width = 48, int height = 36)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y,
                                QColor::fromHsvF(double(x) / width, 0.7, 0.15 + 0.8 * y / height));
    return image;
}

CreativeEffect effect(const QString& id, double amount, double halation = 0, double print = 0,
                      double motion = 0, double grain = 0)
{
    return CreativeEffect{id, amount, 0, 0, grain, halation, print, motion};
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

TEST(CreativeEffectPipelineControls, ScaleTheUserControls)
{
    CreativeEffect e = effect(u"analog-heat"_s, 80, 50, 120, -10);
    EXPECT_EQ(CreativeEffectPipelineControls::make(e),
              (CreativeEffectPipelineControls{0.8, 0.8, 0.4, 0.8, 0}));
    e.amount = 250;
    EXPECT_EQ(CreativeEffectPipelineControls::make(e).amount, 1);
    EXPECT_EQ(CreativeEffectPipelineControls::make(e).intensity, 1);
    e.amount = -3;
    EXPECT_EQ(CreativeEffectPipelineControls::make(e), CreativeEffectPipelineControls());
}

TEST(CreativeEffectRenderer, NothingToDoReturnsTheInputItself)
{
    const QImage input = fixture();
    const std::optional<CreativeEffect> cases[] = {
        std::nullopt,
        effect(u"no-such-look"_s, 100, 50, 50),
        effect(u"analog-heat"_s, 0, 50, 50),
        effect(u"analog-heat"_s, -20, 50, 50),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imageByApplying(c, input, 0).cacheKey(), input.cacheKey());
        EXPECT_EQ(imageByApplyingCreativeEffect(c, input, u"slide-panel-0-of-1"_s, 0).cacheKey(),
                  input.cacheKey());
    }
}

// Every look runs, changes the picture, keeps its size and gives the same bytes every time.
class CreativeLook : public ::testing::TestWithParam<QString>
{
};

TEST_P(CreativeLook, RunsChangesAndRepeats)
{
    const QImage input = fixture();
    const CreativeEffect e = effect(GetParam(), 100, 60, 60, 40);
    const QImage first = imageByApplying(e, input, 1.3);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), input.size());
    EXPECT_NE(first.cacheKey(), input.cacheKey());
    EXPECT_GT(largestDifference(first, input), 4);
    EXPECT_EQ(imageByApplying(e, input, 1.3), first);
}

TEST_P(CreativeLook, MediaTimeMattersOnlyThroughPrintAndMotion)
{
    const QImage input = fixture();
    // Without print no drifting layer runs, whatever the halation and motion.
    const CreativeEffect still = effect(GetParam(), 100, 70, 0, 100);
    EXPECT_EQ(imageByApplying(still, input, 0), imageByApplying(still, input, 7.5));
    const CreativeEffect neither = effect(GetParam(), 100, 0, 0, 100);
    const CreativeEffect withBoth = effect(GetParam(), 100, 70, 70, 100);
    EXPECT_LT(pipeline(neither, input.size(), 0).operationCount(),
              pipeline(withBoth, input.size(), 0).operationCount());
}

INSTANTIATE_TEST_SUITE_P(AllLooks, CreativeLook, ::testing::ValuesIn([] {
                             std::vector<QString> ids;
                             for (const auto& d : CreativeEffectCatalog::allDefinitions())
                                 ids.push_back(d.id);
                             return ids;
                         }()),
                         [](const auto& info) {
                             std::string name = info.param.toStdString();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(CreativeEffectRenderer, DriftingLooksMoveWithMediaTime)
{
    const QImage input = fixture(96, 72);
    for (const QString& id : {u"analog-heat"_s, u"night-chrome"_s, u"soft-viral"_s,
                              u"editorial-matte"_s, u"neo-flash"_s, u"dream-vhs"_s}) {
        const CreativeEffect e = effect(id, 100, 0, 100, 100);
        EXPECT_NE(imageByApplying(e, input, 0), imageByApplying(e, input, 2.5)) << id.toStdString();
    }
}

TEST(CreativeEffectRenderer, HalfAmountLaysHalfOverTheSource)
{
    const QImage input = fixture();
    const CreativeEffect half = effect(u"neo-flash"_s, 50, 40, 40);
    const QImage mixed = imageByApplying(half, input, 0);
    const QImage processed = pipeline(half, input.size(), 0).render(input, 1);
    const FilterImage m = FilterImage::fromImage(mixed);
    const FilterImage p = FilterImage::fromImage(processed);
    const FilterImage s = FilterImage::fromImage(input);
    double largest = 0;
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x) {
            const LinearColor a = m.pixel(x, y), b = p.pixel(x, y), c = s.pixel(x, y);
            largest = std::max({largest, std::abs(a.r - (0.5 * b.r + 0.5 * c.r)),
                                std::abs(a.g - (0.5 * b.g + 0.5 * c.g)),
                                std::abs(a.b - (0.5 * b.b + 0.5 * c.b))});
        }
    EXPECT_LT(largest, 0.01); // one 8-bit step of the processed image, at most
    EXPECT_GT(largestDifference(processed, mixed), 2);
}

TEST(CreativeEffectRenderer, GrainComesAfterTheLookWithItsOwnSeed)
{
    const QImage input = fixture();
    const QString seed = u"slide-7-panel-0-of-2"_s;
    const CreativeEffect grained = effect(u"portra-400"_s, 100, 30, 30, 0, 50);
    const auto definition = CreativeEffectCatalog::definition(u"portra-400");
    const QImage look = imageByApplying(grained, input, 0);
    const QImage expected = AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
        definition->grainAmount * 0.5, definition->grainSize, definition->grainRoughness, look,
        seed + u"-creative-portra-400"_s, AnalogGrainStyle::colorFilm);
    ASSERT_NE(expected, look);
    EXPECT_EQ(imageByApplyingCreativeEffect(grained, input, seed, 0), expected);

    CreativeEffect noGrain = grained;
    noGrain.grain = 0;
    EXPECT_EQ(imageByApplyingCreativeEffect(noGrain, input, seed, 0), look);
}

TEST(CreativeEffectRenderer, BlackAndWhiteStocksTurnGreyAndGrainWithoutColour)
{
    const QImage input = fixture();
    for (const auto& definition : CreativeEffectCatalog::allDefinitions()) {
        if (definition.category != CreativeEffectCategory::blackAndWhiteFilm)
            continue;
        SCOPED_TRACE(qPrintable(definition.id));
        const auto profile = FilmLegendProfile::profile(definition.id);
        ASSERT_TRUE(profile);
        const CreativeImage chain = imageByApplyingFilmLegendCurve(
            *profile, imageByApplyingMonochromeMix(*profile, CreativeImage(input.size())), 1);
        const QImage grey = chain.render(input);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const QRgb p = grey.pixel(x, y);
                ASSERT_EQ(qRed(p), qGreen(p));
                ASSERT_EQ(qGreen(p), qBlue(p));
            }

        // Grain after a black-and-white stock is grain without colour.
        const CreativeEffect e = effect(definition.id, 100, 0, 0, 0, 100);
        const QImage look = imageByApplying(e, input, 0);
        const auto grainIn = [&](AnalogGrainStyle style) {
            return AnalogFilmGrain::imageByApplyingAnalogFilmGrain(
                definition.grainAmount, definition.grainSize, definition.grainRoughness, look,
                u"k-creative-"_s + definition.id, style);
        };
        const QImage grained = imageByApplyingCreativeEffect(e, input, u"k"_s, 0);
        EXPECT_EQ(grained, grainIn(AnalogGrainStyle::blackAndWhiteFilm));
        EXPECT_NE(grained, grainIn(AnalogGrainStyle::colorFilm));
    }
}

TEST(CreativeEffectRenderer, ColourStockKeepsColourWhereTriXTurnsGrey)
{
    const QImage input = fixture();
    const auto saturationOf = [](const QImage& image) {
        double total = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                total += image.pixelColor(x, y).hsvSaturationF();
        return total / (image.width() * image.height());
    };
    const double portra = saturationOf(imageByApplying(effect(u"portra-400"_s, 100), input, 0));
    const double triX = saturationOf(imageByApplying(effect(u"tri-x-400"_s, 100), input, 0));
    EXPECT_GT(portra, 0.25);
    EXPECT_LT(triX, 0.1); // the print's tints only
}

TEST(CreativeEffectRenderer, ConsecutiveRendersDoNotShareTheirPictures)
{
    // Renders of one size reuse their float bands; each must still start from its own input.
    const QImage first = fixture(64, 40);
    const QImage second = fixture(64, 40).mirrored(true, false);
    const CreativeEffect e = effect(u"soft-viral"_s, 100, 60, 60);
    const QImage fresh = imageByApplying(e, second, 0);
    imageByApplying(e, first, 0);
    EXPECT_EQ(imageByApplying(e, second, 0), fresh);
    imageByApplying(e, fixture(30, 20), 0);
    EXPECT_EQ(imageByApplying(e, second, 0), fresh);
}

TEST(CreativeEffectRenderer, HalfFloatPassesMatchFloatPasses)
{
    // Long strips keep the picture in half floats between passes; that must not show. The
    // picture is wide enough for reduced glow copies and many bands.
    const QImage input = fixture(2400, 300);
    const CreativeEffect e = effect(u"night-chrome"_s, 100, 80, 50, 30);
    const CreativeImage chain = pipeline(e, input.size(), 0.5);
    const QImage kept = chain.render(input);
    const QImage halves = chain.render(input, 1, 0);
    ASSERT_EQ(kept.size(), input.size());
    EXPECT_LE(largestDifference(kept, halves), 2);
    EXPECT_EQ(imageByApplying(e, input, 0.5), kept);
}

} // namespace
