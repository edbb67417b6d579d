/*
 * Checks the setters that edit one slide of a ProjectEnvelope: a test builds the three-slide
 * project, calls a setter with a slide id and reads the stored slide back. Numbers out of range
 * are expected to be pulled to the nearest limit, not refused, and an unknown slide or cell id
 * must leave the envelope equal to a copy taken before. Some normalising functions are also called
 * directly. Where a test edits one envelope several times, later checks build on the state left by
 * earlier calls, so their order matters.
 */
#include "model/ProjectMutationsSlideProperties.h"

#include <QSet>

#include <gtest/gtest.h>
#include <limits>

#include "model/ProjectValidator.h"

using namespace ProjectMutations;

namespace {

Slide slideWithId(const QString& id, SlideLayout layout)
{
    Slide slide;
    slide.id = id;
    slide.layout = layout;
    return slide;
}

// Slide "a" (cover), "b" (split focus), "c" (collage with one cell "cell-1").
ProjectEnvelope threeSlides()
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Test"));
    Slide collage = slideWithId(QStringLiteral("c"), SlideLayout::collage);
    // Given an empty list, normalizedCells makes the one cell and names it "cell-1", the literal
    // id that the crop and overlay checks below rely on.
    collage.cells = normalizedCells({}, 1);
    envelope.state.project.slides = {slideWithId(QStringLiteral("a"), SlideLayout::cover),
                                     slideWithId(QStringLiteral("b"), SlideLayout::splitFocus),
                                     collage};
    return envelope;
}

// The index is a position, 0 for "a" to 2 for "c". The reference is writable, so tests can also
// set fields directly, past the setters' limits.
Slide& slide(ProjectEnvelope& envelope, int index)
{
    return envelope.state.project.slides[index];
}

} // namespace

TEST(ProjectMutationsSlideProperties, NumbersAreClamped)
{
    // Pairs a setter with a reader for the field it writes. Both are plain function pointers, so
    // the lambdas below must stay free of captures to convert.
    struct Case
    {
        const char* name;
        void (*apply)(double, ProjectEnvelope&);
        double (*read)(const Slide&);
        double given;
        double expected;
    };
    const auto titleSize = [](double v, ProjectEnvelope& e) { setSlideTitleSize(v, "a", e); };
    const auto captionSize = [](double v, ProjectEnvelope& e) { setSlideCaptionSize(v, "a", e); };
    const auto overlay = [](double v, ProjectEnvelope& e) { setSlideOverlay(v, "a", e); };
    const auto readTitle = [](const Slide& s) { return s.titleSize; };
    const auto readCaption = [](const Slide& s) { return s.captionSize; };
    const auto readOverlay = [](const Slide& s) { return s.overlay; };
    // Both text sizes are held to 70 to 160 and the overlay to 0 to 1, so 40 becomes 70 and 1.5
    // becomes 1. The "inside" rows catch a setter that alters a valid value.
    const Case cases[] = {
        {"title size low", titleSize, readTitle, 40, 70},
        {"title size high", titleSize, readTitle, 200, 160},
        {"title size inside", titleSize, readTitle, 120, 120},
        {"caption size low", captionSize, readCaption, 40, 70},
        {"caption size high", captionSize, readCaption, 200, 160},
        {"overlay low", overlay, readOverlay, -0.5, 0},
        {"overlay high", overlay, readOverlay, 1.5, 1},
        {"overlay inside", overlay, readOverlay, 0.35, 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnvelope envelope = threeSlides();
        c.apply(c.given, envelope);
        EXPECT_EQ(c.read(slide(envelope, 0)), c.expected);
    }
}

// A look is stored within the ranges the validator accepts, or the document could not be saved
// until the user found the value and moved it back.
TEST(ProjectMutationsSlideProperties, ImageLooksAreHeldToTheSaveableRanges)
{
    // NaN compares false with every number, so a limit written as plain less-than and greater-than
    // tests would let it through. It therefore needs a case of its own.
    for (const double outside : {1e9, -1e9, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(outside);
        ImageLook look;
        for (double* field :
             {&look.filterIntensity, &look.brightness, &look.contrast, &look.saturation,
              &look.temperature, &look.fade, &look.vignette, &look.grainAmount, &look.grainSize,
              &look.grainRoughness, &look.blurRadius})
            *field = outside;
        look.creativeEffect = CreativeEffect{QStringLiteral("analog-heat"),
                                             outside,
                                             outside,
                                             outside,
                                             outside,
                                             outside,
                                             outside,
                                             outside};
        ProjectEnvelope envelope = threeSlides();
        const QString cellId = slide(envelope, 2).cells.at(0).id;
        setSlideImageLook(look, QStringLiteral("a"), envelope);
        setCollageCellImageLook(look, cellId, QStringLiteral("c"), envelope);
        // The validator judges the whole envelope, so the fixture must be valid in itself for this
        // to say anything about the looks. The error is read only when the check fails.
        const auto verdict = ProjectValidator().validate(envelope);
        EXPECT_TRUE(verdict.hasValue()) << verdict.error().description().toStdString();
        // For NaN, outside > 0 is false, so it is expected at the lower limit just like -1e9:
        // brightness -100 and, in the cell, grain size 1.
        EXPECT_EQ(slide(envelope, 0).imageLook.brightness, outside > 0 ? 100 : -100);
        EXPECT_EQ(slide(envelope, 2).cells.at(0).imageLook.grainSize, outside > 0 ? 100 : 1);
    }
    // Values inside the ranges are kept as given.
    ImageLook tuned;
    tuned.brightness = -37.5;
    tuned.grainSize = 1;
    ProjectEnvelope envelope = threeSlides();
    setSlideImageLook(tuned, QStringLiteral("a"), envelope);
    EXPECT_EQ(slide(envelope, 0).imageLook, tuned);
}

TEST(ProjectMutationsSlideProperties, SpanDependsOnTheLayout)
{
    struct Case
    {
        const char* slideId;
        qint64 given;
        qint64 expected;
    };
    // Split focus and collage slides hold a span from 1 to 20, so 25 becomes 20 and 0 becomes 1. A
    // cover is held to 1, even for a 7 that the other layouts would accept.
    const Case cases[] = {
        {"b", 7, 7}, {"b", 25, 20}, {"b", 0, 1}, {"c", 20, 20}, {"a", 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slideId) + " " + std::to_string(c.given));
        ProjectEnvelope envelope = threeSlides();
        setSlideSpan(c.given, QString::fromLatin1(c.slideId), envelope);
        for (const Slide& s : envelope.state.project.slides) {
            if (s.id == QLatin1String(c.slideId)) {
                EXPECT_EQ(s.span, c.expected);
            }
        }
    }
}

TEST(ProjectMutationsSlideProperties, TextFieldsTrimOrKeepAsEachRuleSays)
{
    ProjectEnvelope envelope = threeSlides();
    // A caption keeps the blanks around its text, but one made of whitespace alone is stored as no
    // caption.
    setSlideCaption(QStringLiteral("  Hello "), "a", envelope);
    EXPECT_EQ(slide(envelope, 0).caption, QStringLiteral("  Hello "));
    setSlideCaption(QStringLiteral(" \n\t"), "a", envelope);
    EXPECT_EQ(slide(envelope, 0).caption, std::nullopt);

    // Font names follow another rule: the whitespace around them is cut off, and a name with
    // nothing left becomes nullopt, as if none had been given.
    setSlideTitleFontName(QStringLiteral("  Inter \n"), "a", envelope);
    EXPECT_EQ(slide(envelope, 0).titleFontName, QStringLiteral("Inter"));
    setSlideTitleFontName(QStringLiteral("   "), "a", envelope);
    EXPECT_EQ(slide(envelope, 0).titleFontName, std::nullopt);
    setSlideCaptionFontName(QStringLiteral(" Lora"), "a", envelope);
    EXPECT_EQ(slide(envelope, 0).captionFontName, QStringLiteral("Lora"));
    setSlideCaptionFontName(std::nullopt, "a", envelope);
    EXPECT_EQ(slide(envelope, 0).captionFontName, std::nullopt);

    setSlideTitle(QStringLiteral(" T "), "a", envelope);
    setSlideTitleColor(QString(), "a", envelope);
    EXPECT_EQ(slide(envelope, 0).title, QStringLiteral(" T "));
    EXPECT_EQ(slide(envelope, 0).titleColor, QString());

    // An unknown slide changes nothing.
    const ProjectEnvelope before = envelope;
    setSlideTitle(QStringLiteral("X"), "missing", envelope);
    setSlideCrop(CropSettings{0, 0, 3}, "missing", envelope);
    EXPECT_EQ(envelope, before);
}

TEST(ProjectMutationsSlideProperties, CropBackgroundAndBorderAreNormalised)
{
    // The first two values are held to 0 to 1 and the third is raised to at least 1, so {-0.5,
    // 1.5, 0.3} becomes {0, 1, 1}. A third value of 8 is kept.
    EXPECT_EQ(normalizedCrop({-0.5, 1.5, 0.3}), (CropSettings{0, 1, 1}));
    EXPECT_EQ(normalizedCrop({0.2, 0.7, 8}), (CropSettings{0.2, 0.7, 8}));

    // A solid colour is trimmed, and white replaces one with nothing left. An asset id keeps its
    // blanks, since a trimmed id would be a different id.
    EXPECT_EQ(normalizedBackground(SlideBackground::solid(QStringLiteral(" #112233\n"))),
              SlideBackground::solid(QStringLiteral("#112233")));
    EXPECT_EQ(normalizedBackground(SlideBackground::solid(QStringLiteral("  "))),
              SlideBackground::solid(QStringLiteral("#FFFFFF")));
    EXPECT_EQ(normalizedBackground(SlideBackground::solid(QString())),
              SlideBackground::solid(QStringLiteral("#FFFFFF")));
    EXPECT_EQ(normalizedBackground(SlideBackground::asset(QStringLiteral(" a "))),
              SlideBackground::asset(QStringLiteral(" a ")));

    ProjectEnvelope envelope = threeSlides();
    setSlideBorder(BorderSettings{500, QStringLiteral(" "), -4}, "a", envelope);
    EXPECT_EQ(slide(envelope, 0).border, (BorderSettings{160, QStringLiteral("#FFFFFF"), 0}));
    setSlideBorder(std::nullopt, "a", envelope);
    EXPECT_EQ(slide(envelope, 0).border, std::nullopt);

    // The cell setters take the cell id before the slide id. They apply the slide's crop limits,
    // so {2, -1, 0} becomes {1, 0, 1}, and cut the overlay of 4 to 1.
    setCollageCellCrop({2, -1, 0}, "cell-1", "c", envelope);
    setCollageCellOverlay(4, "cell-1", "c", envelope);
    EXPECT_EQ(slide(envelope, 2).cells[0].crop, (CropSettings{1, 0, 1}));
    EXPECT_EQ(slide(envelope, 2).cells[0].overlay, 1);
    const ProjectEnvelope before = envelope;
    setCollageCellOverlay(0.5, "cell-9", "c", envelope);
    EXPECT_EQ(envelope, before);
}

TEST(ProjectMutationsSlideProperties, TimingKeepsEntryOnlyOnTheFirstSlideAndFallsBackForExit)
{
    const SlideTiming given{.duration = 100,
                            .transition = SlideTransition::fade,
                            .transitionDuration = 12,
                            .entryTransition = SlideTransition::dissolve,
                            .entryTransitionDuration = -1,
                            .panDuration = 0.1,
                            .kenBurns = KenBurnsSettings{true, KenBurnsMotion::pushIn, 2}};
    ProjectEnvelope envelope = threeSlides();
    setSlideTiming(given, "a", envelope);
    setSlideTiming(given, "c", envelope);

    const SlideTiming& first = slide(envelope, 0).timing;
    // The limits show in these checks: a duration of 100 is cut to 60 and a transition of 12 to
    // 10, an entry of -1 is raised to 0 and a pan of 0.1 to 0.25, and the Ken Burns 2 is cut to
    // 1.25.
    EXPECT_EQ(first.duration, 60);
    EXPECT_EQ(first.transitionDuration, 10);
    EXPECT_EQ(first.entryTransition, SlideTransition::dissolve);
    EXPECT_EQ(first.entryTransitionDuration, 0);
    // No exit was given, so it takes over the slide's transition and duration. The duration is the
    // limited 10, not the 12 passed in.
    EXPECT_EQ(first.exitTransition, SlideTransition::fade);
    EXPECT_EQ(first.exitTransitionDuration, 10);
    EXPECT_EQ(first.panDuration, 0.25);
    EXPECT_EQ(first.kenBurns, (KenBurnsSettings{true, KenBurnsMotion::pushIn, 1.25}));

    const SlideTiming& third = slide(envelope, 2).timing;
    // Entry values are removed from a slide that is not the first, although dissolve and -1 were
    // given.
    EXPECT_EQ(third.entryTransition, std::nullopt);
    EXPECT_EQ(third.entryTransitionDuration, std::nullopt);
    EXPECT_EQ(third.exitTransition, SlideTransition::fade);

    // Given exit values win over the fallback; absent fields stay absent.
    const SlideTiming own = normalizedSlideTiming({.transitionDuration = 2,
                                                   .exitTransition = SlideTransition::pushLeft,
                                                   .exitTransitionDuration = 30},
                                                  false);
    EXPECT_EQ(own.exitTransition, SlideTransition::pushLeft);
    // An exit duration of its own meets the same limit of 10, so 30 becomes 10 and not the
    // transition's 2.
    EXPECT_EQ(own.exitTransitionDuration, 10);
    // The limits apply to values that are present and fill in nothing, so an empty timing comes
    // back empty even for the first slide.
    EXPECT_EQ(normalizedSlideTiming({}, true), SlideTiming{});
}

TEST(ProjectMutationsSlideProperties, CellsAreCutOrToppedUpWithFreshIds)
{
    QList<CollageCell> six = normalizedCells({}, 6);
    ASSERT_EQ(six.size(), 6);
    EXPECT_EQ(six[0].id, QStringLiteral("cell-1"));
    EXPECT_EQ(six[5].id, QStringLiteral("cell-6"));
    EXPECT_EQ(six[0].frame, (UnitRect{0, 0, 1, 1}));
    EXPECT_TRUE(six[0].imageLook.isNeutral());
    six[1].assetId = QStringLiteral("asset-1");

    const QList<CollageCell> four = normalizedCells(six, 4);
    EXPECT_EQ(four, six.mid(0, 4));
    EXPECT_TRUE(normalizedCells(six, 0).isEmpty());

    // A kept cell named "cell-2" pushes the new ids past it.
    CollageCell kept;
    kept.id = QStringLiteral("cell-2");
    const QList<CollageCell> grown = normalizedCells({kept}, 4);
    QSet<QString> ids;
    for (const CollageCell& cell : grown)
        ids.insert(cell.id);
    // A set ignores the order of the cells, and a repeated id would leave it with fewer than four
    // entries. "cell-1" is free here but is still not handed out.
    EXPECT_EQ(ids, (QSet<QString>{"cell-2", "cell-3", "cell-4", "cell-5"}));
    EXPECT_EQ(grown[0], kept);
}

TEST(ProjectMutationsSlideProperties, LayoutPresetsSetAndResetTheirFields)
{
    ProjectEnvelope envelope = threeSlides();
    Slide& s = slide(envelope, 0);
    // These values differ from the defaults, so the checks below can tell a field that a preset
    // resets from one it leaves alone.
    s.assetId = QStringLiteral("asset-1");
    s.background = SlideBackground::asset(QStringLiteral("asset-1"));
    s.crop = {0.1, 0.2, 2};
    s.overlay = 0.4;
    s.title = QStringLiteral("Kept");

    setSlideLayoutPreset(SlideLayoutPreset::editorialRibbon, "a", envelope);
    EXPECT_EQ(slide(envelope, 0).layout, SlideLayout::collage);
    EXPECT_EQ(slide(envelope, 0).span, 4);
    EXPECT_EQ(slide(envelope, 0).collagePreset, QStringLiteral("ribbon-story"));
    EXPECT_EQ(slide(envelope, 0).cells.size(), 8);
    EXPECT_EQ(slide(envelope, 0).assetId, QStringLiteral("asset-1"));

    setSlideLayoutPreset(SlideLayoutPreset::cover, "a", envelope);
    EXPECT_EQ(slide(envelope, 0).layout, SlideLayout::cover);
    // Leaving the collage undoes what it brought: the span goes from 4 back to 1, the preset name
    // is cleared and the eight cells are removed.
    EXPECT_EQ(slide(envelope, 0).span, 1);
    EXPECT_EQ(slide(envelope, 0).collagePreset, std::nullopt);
    EXPECT_TRUE(slide(envelope, 0).cells.isEmpty());

    setSlideLayoutPreset(SlideLayoutPreset::background, "a", envelope);
    const Slide& bg = slide(envelope, 0);
    EXPECT_EQ(bg.layout, SlideLayout::singleImage);
    EXPECT_EQ(bg.assetId, std::nullopt);
    EXPECT_EQ(bg.sourceType, SlideSourceType::generated);
    EXPECT_EQ(bg.crop, CropSettings{});
    EXPECT_EQ(bg.overlay, 0);
    // The asset background gives way to the gradient, whereas a solid colour is left alone, as the
    // end of this test shows.
    EXPECT_EQ(bg.background,
              SlideBackground::gradient(SlideBackgroundGradientPreset::instagramSunsetNeon));
    EXPECT_EQ(slideLayoutPresetFor(bg), SlideLayoutPreset::background);

    setSlideLayoutPreset(SlideLayoutPreset::noCaption, "a", envelope);
    // The source type returns to local, but the gradient brought in by the background preset
    // stays. The title has come through all four presets.
    EXPECT_EQ(slide(envelope, 0).sourceType, SlideSourceType::local);
    EXPECT_EQ(slide(envelope, 0).background,
              SlideBackground::gradient(SlideBackgroundGradientPreset::instagramSunsetNeon));
    EXPECT_EQ(slide(envelope, 0).title, QStringLiteral("Kept"));

    // A solid background survives the background preset.
    slide(envelope, 1).background = SlideBackground::solid(QStringLiteral("#000000"));
    setSlideLayoutPreset(SlideLayoutPreset::background, "b", envelope);
    EXPECT_EQ(slide(envelope, 1).background, SlideBackground::solid(QStringLiteral("#000000")));
}

TEST(ProjectMutationsSlideProperties, CollagePresetOnlyOnCollageSlides)
{
    ProjectEnvelope envelope = threeSlides();
    const ProjectEnvelope before = envelope;
    // Slide "a" is a cover, so the call is ignored as a whole: the name, the cell count of 4 and
    // the span of 3 are all dropped.
    setSlideCollagePreset(QStringLiteral("classic-2x2"), "a", 4, 3, envelope);
    EXPECT_EQ(envelope, before);

    const QList<CollageCell> cells = slide(envelope, 2).cells;
    // The cell count and the span follow the slide id, and nullopt leaves the value it stands for
    // untouched. Here the cells stay as they were and the span of 30 is cut to 20.
    setSlideCollagePreset(QStringLiteral("any-id"), "c", std::nullopt, 30, envelope);
    EXPECT_EQ(slide(envelope, 2).collagePreset, QStringLiteral("any-id"));
    EXPECT_EQ(slide(envelope, 2).span, 20);
    EXPECT_EQ(slide(envelope, 2).cells, cells);

    // Now the count is given and the span is not: the existing cell is kept and two are added
    // behind it, while the span keeps the 20 from the call before.
    setSlideCollagePreset(QStringLiteral("any-id"), "c", 3, std::nullopt, envelope);
    EXPECT_EQ(slide(envelope, 2).cells.size(), 3);
    EXPECT_EQ(slide(envelope, 2).cells[0], cells[0]);
    EXPECT_EQ(slide(envelope, 2).span, 20);
}
