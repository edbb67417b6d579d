/*
 * Checks the path from a web export's bytes to a ProjectEnvelope. The importer accepts a wrapper
 * with a "state" key or a bare state, refuses foreign apps and newer versions, and then maps the
 * project, its assets, slides and credits, turning percentages into fractions and unknown words
 * into fallbacks. One large fixture covers the mapping of fields; small documents cover fallbacks,
 * refusals, error choice, number limits and credits. Expected objects are built in full and
 * compared as a whole, so a field left unset in them must hold its default.
 */
#include "model/WebProjectImporter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Shared by the project test and the slide test, so a change here affects both. Many values are
// off on purpose: percentages outside 0 to 100, words in the wrong case, empty strings, fractions
// for whole numbers, and a text block id used twice.
const char* const kFullExport = R"({
  "app": "brelvo", "schemaVersion": 2, "webOnly": true,
  "state": {
    "schemaVersion": 1, "selectedSlideId": "s2",
    "project": {
      "id": "p1", "title": "Launch", "subtitle": "", "ratio": "16:9", "resolution": 1920,
      "sharpen": 50, "jpegQuality": 150, "exportFormat": "png",
      "videoSlideDuration": 3, "videoTransitionType": "dissolve", "videoPanDirection": "rtl",
      "videoPanDuration": 4, "videoFps": 29.97,
      "borderColor": "#000000", "borderWidth": 4, "borderRadius": 12,
      "guidesEnabled": true, "guideMode": "grid", "safeZonePreset": "reel",
      "watermark": {"enabled": true, "name": "@me", "opacity": 40},
      "publicationCredits": {"items": [
        {"provider": "pexels", "photoId": "42", "authorName": "Bo", "copyright": "Pexels"},
        {"provider": "Flickr", "photoId": ""},
        {"sourceUrl": "https://example.com/p"}]},
      "assets": [
        {"id": "a1", "name": "sea.jpg", "type": "image", "src": "https://cdn.example.com/sea.jpg",
         "stock": {"provider": "pexels", "id": "42", "htmlUrl": "https://pexels.com/42",
                   "creditName": "Bo", "creditUrl": "https://pexels.com/bo",
                   "copyright": "Pexels", "width": 1200, "height": 800}},
        {"id": "a2", "type": "x", "src": "data:image/png;base64,AAAA",
         "unsplash": {"id": "u7", "htmlUrl": "https://unsplash.com/u7", "userName": "ann",
                      "authorName": "Ann A", "userUrl": "https://unsplash.com/ann",
                      "copyright": "Unsplash"}},
        {"id": "a3", "type": "image", "src": "HTTPS://shout.example.com/x.png",
         "stock": {"provider": "Unsplash", "width": 10, "height": 20, "copyright": "c"}}
      ],
      "slides": [
        {"id": "s1", "title": "Hello", "caption": "Sub", "titleSize": 120, "captionSize": 80,
         "titleColor": "#111111", "captionColor": "#222222", "layout": "split-focus", "span": 25,
         "assetId": "a1", "sourceType": "stock",
         "background": {"enabled": true, "type": "gradient", "gradient": " paper ", "color": "#f00"},
         "zoom": 250, "overlay": 130, "focusX": -20, "focusY": 40,
         "borderMode": "custom", "borderColor": "", "borderWidth": 500, "borderRadius": 8,
         "watermarkMode": "off", "watermark": {"opacity": 250},
         "videoDurationMode": "custom", "videoDuration": 5,
         "transitionMode": "custom", "entryTransitionType": "fade-black",
         "entryTransitionDuration": 0.6, "exitTransitionType": "",
         "panMode": "custom", "panDirection": "right-to-left", "panDuration": 7,
         "filterPreset": "warm", "filterIntensity": 0.7,
         "adjustments": {"brightness": 0.1, "contrast": 80, "saturation": -60, "temperature": 5,
                         "fade": 2, "vignette": 3, "grainAmount": 4, "grainSize": 6,
                         "grainRoughness": 7},
         "collagePreset": "grid-2",
         "cells": [{"id": "c1", "assetId": "a2", "zoom": 50, "overlay": 25, "focusX": 150,
                    "filterPreset": "", "adjustments": {"contrast": -160}},
                   {"id": "c2", "assetId": ""}],
         "textBlocks": [
           {"id": "t1", "text": "Hi", "x": 120, "y": -10, "widthMode": "auto",
            "fontFamily": "Inter", "fontSize": 40, "fontWeight": 500, "lineHeight": 1.3,
            "letterSpacing": 2, "color": "#123456", "align": "center", "rotation": 15,
            "opacity": 50, "effect": "neon", "zIndex": 3.7, "visible": false, "locked": true,
            "groupId": "g1"},
           {"id": "t0", "x": 10, "y": 20, "width": 30, "align": "justify", "effect": "Neon",
            "zIndex": -2.9, "color": "", "groupId": ""},
           {"id": "t1", "align": "right", "zIndex": 9}
         ]},
        {"id": "s2", "layout": "editorial-ribbon", "span": 3, "assetId": "a1",
         "sourceType": "background", "background": {"enabled": true},
         "transitionMode": "custom", "entryTransitionType": "dissolve",
         "entryTransitionDuration": 0.6, "panMode": "custom",
         "watermarkMode": "custom", "watermark": {"enabled": false, "name": ""}},
        {"id": "s3", "layout": "cover", "span": 3, "assetId": "a3", "sourceType": "stock",
         "background": {"color": "#abcdef"}, "transitionMode": "Custom",
         "entryTransitionType": "fade"}
      ]
    }
  }
})";

ProjectEnvelope imported(const char* json)
{
    const auto result = WebProjectImporter::decode(QByteArray(json));
    // ADD_FAILURE records the problem and goes on, since a fatal ASSERT cannot be used in a
    // function that returns a value. The caller then gets an empty envelope, so its later
    // comparisons may fail too; the decoder's message is the one to read first.
    if (!result)
        ADD_FAILURE() << qPrintable(result.error().description());
    return result.valueOr(ProjectEnvelope{});
}

ImageLook look(QString preset, double intensity, double brightness, double contrast,
               double saturation, double temperature, double fade, double vignette,
               double grainAmount, double grainSize, double grainRoughness)
{
    // The last two arguments are fixed at 0 and nullopt, as the looks expected in these tests
    // never set them.
    return ImageLook::make(std::move(preset), intensity, brightness, contrast, saturation,
                           temperature, fade, vignette, grainAmount, grainSize, grainRoughness, 0,
                           std::nullopt);
}

} // namespace

TEST(WebProjectImporter, MapsEveryProjectField)
{
    const ProjectEnvelope envelope = imported(kFullExport);
    EXPECT_EQ(envelope.app, QStringLiteral("brelvo"));
    EXPECT_EQ(envelope.schemaVersion, 2);
    EXPECT_EQ(envelope.state.schemaVersion, 2); // the export's 1 is not kept
    // Kept because a slide s2 exists. The bare state test shows what happens to an id without a
    // slide.
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("s2"));

    const Project& p = envelope.state.project;
    EXPECT_EQ(p.id, QStringLiteral("p1"));
    EXPECT_EQ(p.title, QStringLiteral("Launch"));
    EXPECT_EQ(p.subtitle, QString(""));
    EXPECT_EQ(p.format, CanvasFormat::landscapeSixteenNine);
    // The export gives only the width. The height follows from the ratio: 1920 * 9 / 16 = 1080.
    EXPECT_EQ(p.resolution, (ExportResolution{1920, 1080}));
    // The fixture names no preset, so this one has to be worked out from the format and the size.
    EXPECT_EQ(p.preset, ProjectPreset::youtubeHD);
    EXPECT_EQ(p.exportFormat, ImageExportFormat::png);
    EXPECT_DOUBLE_EQ(p.jpegQuality, 1.5); // ranges are the validator's
    EXPECT_DOUBLE_EQ(p.sharpening, 0.5);
    EXPECT_EQ(p.border, (BorderSettings{4, "#000000", 12}));
    EXPECT_EQ(p.guideMode, GuideMode::safe); // unknown mode, guides enabled
    EXPECT_EQ(p.safeZonePreset, SafeZonePreset::reelUI);
    EXPECT_EQ(p.watermark, (WatermarkSettings{true, QStringLiteral("@me"), 0.4}));
    EXPECT_EQ(p.componentLibrary, CanvasComponentLibrary{});

    VideoSettings video;
    // The frame rate is cut, not rounded: 29.97 becomes 29.
    video.frameRate = 29;
    video.slideDuration = 3;
    video.transition = video.entryTransition = video.exitTransition = SlideTransition::dissolve;
    // No transition duration is exported, so all three take 0.8 with the dissolve. In the bare
    // state test, which has no transition, they are 0.
    video.transitionDuration = video.entryTransitionDuration = video.exitTransitionDuration = 0.8;
    video.panDirection = VideoPanDirection::rightToLeft;
    video.panDuration = 4;
    EXPECT_EQ(p.video, video);

    ASSERT_EQ(p.assets.size(), 3);
    const StockPhotoMetadata pexels{StockProvider::pexels,   "42",    "Bo", "https://pexels.com/bo",
                                    "https://pexels.com/42", "Pexels"};
    EXPECT_EQ(p.assets[0],
              Asset::make("a1", AssetSource::remoteURL("https://cdn.example.com/sea.jpg"),
                          MediaType::image, "sea.jpg", 1200, 800, pexels, {}, "Bo", "Pexels"));
    // Built from the older "unsplash" object, with userName preferred to authorName: "ann", not
    // "Ann A".
    const StockPhotoMetadata legacy{
        StockProvider::unsplash,   "u7",      "ann", "https://unsplash.com/ann",
        "https://unsplash.com/u7", "Unsplash"};
    EXPECT_EQ(p.assets[1],
              Asset::make("a2", AssetSource::embeddedDataURL("data:image/png;base64,AAAA"),
                          MediaType::image, {}, {}, {}, legacy, {}, "ann", {}));
    // A provider in capitals is no provider: no metadata, not stock, yet the size still counts.
    EXPECT_EQ(p.assets[2],
              Asset::make("a3", AssetSource::fileReference("HTTPS://shout.example.com/x.png"),
                          MediaType::image, {}, 10, 20, {}, {}, {}, "c"));

    // The export's own credits are kept as they are, and disable the fallback.
    ASSERT_EQ(p.publicationCredits.size(), 3);
    // The id is the provider and the photo id joined by a hyphen. Credits carry it as their
    // identity, so its form should stay stable.
    EXPECT_EQ(p.publicationCredits[0],
              (PublicationCredit{"pexels-42", StockProvider::pexels, {}, {}, "Bo", {}, "Pexels"}));
    // An unknown provider is dropped as a value, yet its text still goes into the id. With an
    // empty photo id that leaves "Flickr-", and the missing author reads as an empty string.
    EXPECT_EQ(p.publicationCredits[1], (PublicationCredit{"Flickr-", {}, {}, {}, "", {}, {}}));
    // Without a provider, the source address takes its place in the id.
    EXPECT_EQ(p.publicationCredits[2].id, QStringLiteral("credit-https://example.com/p"));
    EXPECT_EQ(p.publicationCredits[2].sourceURL, QStringLiteral("https://example.com/p"));
}

TEST(WebProjectImporter, MapsEverySlideField)
{
    const QList<Slide> slides = imported(kFullExport).state.project.slides;
    ASSERT_EQ(slides.size(), 3);

    TextBlock t1;
    t1.id = "t1";
    t1.text = "Hi";
    // Positions are percentages, divided by 100 and held within 0 to 1: x 120 becomes 1 and y -10
    // becomes 0. The export gives no width or height for this block, hence 0.45 and 0.2.
    t1.frame = {1, 0, 0.45, 0.2};
    t1.style = TextStyle{"Inter", 40, 500, 1.3, 2, "#123456", TextAlignment::center};
    t1.widthMode = TextWidthMode::auto_;
    t1.rotationDegrees = 15;
    t1.opacity = 0.5;
    t1.effect = TextEffect::neon;
    t1.zIndex = 3;
    t1.isVisible = false;
    t1.isLocked = true;
    t1.groupId = "g1";
    // Stands for the block whose words are not recognised. "justify" falls back to leading, "Neon"
    // is not neon because of its capital, and an empty colour becomes white. Effect and group id
    // stay at the TextBlock defaults.
    TextBlock t0;
    t0.id = "t0";
    t0.frame = {0.1, 0.2, 0.3, 0.2};
    t0.style = TextStyle{std::nullopt, 64, 700, 1.1, 0, "#ffffff", TextAlignment::leading};
    // Cut toward zero, so -2.9 gives -2 and not -3.
    t0.zIndex = -2;
    // Starts as a copy of t0 because both blocks share the same fallback style. The frame, id,
    // z-index and alignment are then set to what the third block gives.
    TextBlock t1Again = t0;
    t1Again.id = "t1";
    t1Again.frame = {0, 0, 0.45, 0.2};
    t1Again.zIndex = 9;
    t1Again.style.alignment = TextAlignment::trailing;

    Slide first;
    first.id = "s1";
    first.title = "Hello";
    first.caption = "Sub";
    first.titleSize = 120;
    first.captionSize = 80;
    first.titleColor = "#111111";
    first.captionColor = "#222222";
    first.layout = SlideLayout::splitFocus;
    // The exported span of 25 is capped at 20.
    first.span = 20;
    first.assetId = "a1";
    first.sourceType = SlideSourceType::stock;
    // The blanks around "paper" do not prevent the match. The colour in the same object has no
    // effect, because the type is gradient.
    first.background = SlideBackground::gradient(SlideBackgroundGradientPreset::softPastel);
    // For c1, focusX 150 is held at 1, the missing focusY becomes 0.5, and zoom 50 is raised to 1.
    // Contrast -160 arrives as 0, and the grain size and roughness missing from its adjustments
    // become 10 and 50. For c2, an empty asset id means no asset, and having neither filter nor
    // adjustments gives the neutral look.
    first.cells = {
        CollageCell{"c1",
                    "a2",
                    {0, 0, 1, 1},
                    {1, 0.5, 1},
                    0,
                    0.25,
                    look("", 0, 0, 0, 1, 0, 0, 0, 0, 10, 50)},
        CollageCell{"c2", std::nullopt, {0, 0, 1, 1}, {0.5, 0.5, 1}, 0, 0, ImageLook::neutral()},
    };
    first.collagePreset = "grid-2";
    // All three blocks stay, in export order and with the repeated id. By z-index they run t0 at
    // -2, t1 at 3 and the second t1 at 9, which gives the order below once the repeat is left out.
    first.textBlocks = {t1, t0, t1Again};
    // Legacy order by z-index; the second "t1" is dropped from the order only.
    first.canvasObjectOrder = {{CanvasObjectReferenceKind::textBlock, "t0"},
                               {CanvasObjectReferenceKind::textBlock, "t1"}};
    // Focus -20 is held at 0, 40 becomes 0.4, and zoom 250 becomes 2.5.
    first.crop = {0, 0.4, 2.5};
    first.overlay = 1;
    first.watermarkMode = WatermarkMode::hidden;
    // The opacity of 250 is held at 1, while the missing enabled flag reads as false. The
    // project's own watermark, which is on and has a name, is not used to fill the gaps.
    first.localWatermark = WatermarkSettings{false, std::nullopt, 1};
    // Contrast 80 becomes 1.5, which agrees with the cell above if the value is divided by 160 and
    // added to 1. Saturation -60 becomes 0.5. The other adjustments and the intensity pass through
    // unchanged.
    first.imageLook = look("warm", 0.7, 0.1, 1.5, 0.5, 5, 2, 3, 4, 6, 7);
    // "fade-black" maps to fade. The empty exit type means none, but the exit duration, which is
    // absent, still takes the entry's 0.6.
    first.timing = SlideTiming{.duration = 5,
                               .entryTransition = SlideTransition::fade,
                               .entryTransitionDuration = 0.6,
                               .exitTransition = SlideTransition::none,
                               .exitTransitionDuration = 0.6,
                               .panDirection = VideoPanDirection::rightToLeft,
                               .panDuration = 7};
    // An empty colour gives white and not the project's black. The width of 500 is passed on
    // without a limit.
    first.border = BorderSettings{500, "#ffffff", 8};
    EXPECT_EQ(slides[0], first);

    Slide second;
    second.id = "s2";
    second.layout = SlideLayout::singleImage; // the ribbon keeps only its span
    second.span = 3;
    second.assetId = "a1";
    // The export's word "background" is mapped to generated.
    second.sourceType = SlideSourceType::generated;
    // An enabled background without a colour gets this dark one. A background that is not enabled
    // gives white, even if it names a colour, as the third slide shows.
    second.background = SlideBackground::solid("#111827");
    second.watermarkMode = WatermarkMode::custom;
    // 0.82 is the opacity used when none is exported, and an empty name counts as no name.
    second.localWatermark = WatermarkSettings{false, std::nullopt, 0.82};
    // Only the first slide keeps an entry transition.
    second.timing = SlideTiming{.exitTransition = SlideTransition::dissolve,
                                .exitTransitionDuration = 0.6,
                                .panDirection = VideoPanDirection::leftToRight};
    EXPECT_EQ(slides[1], second);

    // Two things are left unset on purpose. The exported span of 3 is not carried over for a cover
    // layout, so the default must remain. The mode "Custom" does not match because of its capital,
    // so the fade entry is ignored and the timing stays empty.
    Slide third;
    third.id = "s3";
    third.layout = SlideLayout::cover;
    third.assetId = "a3";
    third.sourceType = SlideSourceType::local;            // a3 carries no provider metadata
    third.background = SlideBackground::solid("#ffffff"); // not enabled
    third.localWatermark = WatermarkSettings{false, std::nullopt, 0.82};
    EXPECT_EQ(slides[2], third);
}

TEST(WebProjectImporter, BareStateWithOnlyRequiredKeysTakesEveryFallback)
{
    // There is no "state" key, so this is read as a bare state. The app name and version must then
    // come from the importer.
    const ProjectEnvelope envelope = imported(
        R"({"selectedSlideId": "gone", "project": {
              "assets": [{"id": "a1", "type": "image", "src": "/tmp/a.png"}],
              "slides": [{"id": "s1"}]}})");
    EXPECT_EQ(envelope.app, QStringLiteral("brelvo"));
    EXPECT_EQ(envelope.schemaVersion, 2);
    // No slide is called "gone", so the selection moves to the first slide.
    EXPECT_EQ(envelope.state.selectedSlideId, QStringLiteral("s1"));

    Project expected;
    expected.id = "project-imported";
    expected.border = BorderSettings{0, "#ffffff", 0};
    expected.video.slideDuration = 2.5;
    // Without a transition the durations are 0. They have to be set here because the defaults of a
    // new project carry 0.8.
    expected.video.transitionDuration = expected.video.entryTransitionDuration =
        expected.video.exitTransitionDuration = 0;
    expected.assets = {
        Asset::make("a1", AssetSource::fileReference("/tmp/a.png"), MediaType::image)};
    Slide slide;
    slide.id = "s1";
    slide.layout = SlideLayout::singleImage;
    slide.background = SlideBackground::solid("#ffffff");
    slide.localWatermark = WatermarkSettings{false, std::nullopt, 0.82};
    expected.slides = {slide};
    expected.watermark = WatermarkSettings{false, std::nullopt, 0.82};
    EXPECT_EQ(envelope.state.project, expected);
    // These two look at the expected object, not the import. They spell out defaults that the
    // comparison above has already required of the imported project.
    EXPECT_EQ(expected.preset, ProjectPreset::instagramPortrait);
    EXPECT_EQ(expected.safeZonePreset, SafeZonePreset::feedPortrait);

    const ProjectEnvelope empty =
        imported(R"({"state": {"project": {"assets": [], "slides": []}}})");
    // With no slides there is nothing to select, so the id is absent and not an empty string.
    EXPECT_FALSE(empty.state.selectedSlideId.has_value());
    EXPECT_TRUE(empty.state.project.slides.isEmpty());
}

TEST(WebProjectImporter, RefusesForeignAppsAndNewerVersionsInOrder)
{
    struct Case
    {
        const char* json;
        std::optional<ProjectValidationError> expected;
        const char* description;
    };
    // The checks run in a fixed order: app, wrapper version, state version. The first row breaks
    // all three and reports the app; the third breaks both versions and reports the wrapper's. A
    // bare state has a single version, so 7 is reported as a state version. Only versions above 2
    // are refused, which lets -4 and 0 through.
    const Case cases[] = {
        {R"({"app": "other", "schemaVersion": 3, "state": {"schemaVersion": 3, "project": {"assets": [], "slides": []}}})",
         ProjectValidationError::unsupportedApp("other"),
         "Unsupported project app identifier: other."},
        {R"({"app": "Brelvo", "state": {"project": {"assets": [], "slides": []}}})",
         ProjectValidationError::unsupportedApp("Brelvo"),
         "Unsupported project app identifier: Brelvo."},
        {R"({"schemaVersion": 3, "state": {"schemaVersion": 3, "project": {"assets": [], "slides": []}}})",
         ProjectValidationError::unsupportedSchemaVersion(3),
         "Unsupported project schema version: 3."},
        {R"({"app": "brelvo", "schemaVersion": 2, "state": {"schemaVersion": 3, "project": {"assets": [], "slides": []}}})",
         ProjectValidationError::unsupportedStateSchemaVersion(3),
         "Unsupported project state schema version: 3."},
        {R"({"schemaVersion": 7, "project": {"assets": [], "slides": []}})",
         ProjectValidationError::unsupportedStateSchemaVersion(7),
         "Unsupported project state schema version: 7."},
        {R"({"schemaVersion": -4, "state": {"schemaVersion": 0, "project": {"assets": [], "slides": []}}})",
         std::nullopt, ""},
        {R"({"schemaVersion": 2, "project": {"assets": [], "slides": []}})", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = WebProjectImporter::decode(QByteArray(c.json));
        if (!c.expected) {
            EXPECT_TRUE(result.hasValue());
            continue;
        }
        ASSERT_FALSE(result.hasValue());
        // validationError() gives null when the failure is of another kind, so this must stop the
        // test before the pointer is read below.
        ASSERT_NE(result.error().validationError(), nullptr);
        EXPECT_EQ(*result.error().validationError(), *c.expected);
        EXPECT_EQ(result.error().description(), QLatin1String(c.description));
    }
}

TEST(WebProjectImporter, ReportsTheBareStateFailureWhenNeitherShapeDecodes)
{
    struct Case
    {
        const char* json;
        JsonDecodingError::Reason reason;
        const char* path;
    };
    // If the wrapper and the bare state both fail, the error of the bare state is the one
    // returned. In the second row the real fault is a zoom given as text inside the wrapper, but
    // the bare reading finds no top-level "project" and reports that. An empty path means that the
    // document as a whole was at fault.
    const Case cases[] = {
        // The bare state reads its own keys in order, so a text version fails there first.
        {R"({"schemaVersion": "2", "state": {"project": {"assets": [], "slides": []}}})",
         JsonDecodingError::Reason::typeMismatch, "schemaVersion"},
        // A broken wrapper is reported as a document without a project.
        {R"({"state": {"project": {"assets": [], "slides": [{"id": "s", "zoom": "1"}]}}})",
         JsonDecodingError::Reason::keyNotFound, "project"},
        {R"({"project": {"assets": [], "slides": [{"id": "s", "zoom": "1"}]}})",
         JsonDecodingError::Reason::typeMismatch, "project.slides[0].zoom"},
        {R"([1, 2])", JsonDecodingError::Reason::typeMismatch, ""},
        {R"({"project": )", JsonDecodingError::Reason::dataCorrupted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = WebProjectImporter::decode(QByteArray(c.json));
        ASSERT_FALSE(result.hasValue());
        ASSERT_NE(result.error().decodingError(), nullptr);
        EXPECT_EQ(result.error().decodingError()->reason, c.reason);
        EXPECT_EQ(result.error().decodingError()->codingPath, QLatin1String(c.path));
    }

    // With both shapes present the wrapper wins.
    const ProjectEnvelope both = imported(
        R"({"state": {"project": {"title": "wrapped", "assets": [], "slides": []}},
            "project": {"title": "bare", "assets": [], "slides": []}})");
    EXPECT_EQ(both.state.project.title, QStringLiteral("wrapped"));
}

TEST(WebProjectImporter, NumbersBeyondSixtyFourBitsSaturate)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // 1e30 and -1e19 lie outside the 64-bit range, and converting such a double directly is
    // undefined in C++. They must be held at the nearest limit first.
    const ProjectEnvelope envelope = imported(
        R"({"project": {"ratio": "9:16", "resolution": 1.7e308, "videoFps": -1e19, "assets": [],
            "slides": [{"id": "s", "textBlocks": [{"id": "a", "zIndex": 1e30},
                                                   {"id": "b", "zIndex": -9223372036854775808}]}]}})");
    const Project& project = envelope.state.project;
    EXPECT_EQ(project.resolution, (ExportResolution{kMax, kMax})); // the height overflows to inf
    EXPECT_EQ(project.preset, ProjectPreset::custom);
    EXPECT_EQ(project.video.frameRate, kMin);
    EXPECT_EQ(project.slides[0].textBlocks[0].zIndex, kMax);
    // This value is exactly the lower limit, so it checks the boundary itself and not a number
    // beyond it.
    EXPECT_EQ(project.slides[0].textBlocks[1].zIndex, kMin);

    // Width and height are treated differently. The width is cut to 1080, while the height is
    // worked out from the uncut 1080.6 and then rounded to 1081, so even a square may come out one
    // pixel off.
    EXPECT_EQ(WebProjectImporter::exportResolution(1080.6, CanvasFormat::square),
              (ExportResolution{1080, 1081}));
    // 1080 * 9 / 16 is 607.5, which rounds up to 608.
    EXPECT_EQ(WebProjectImporter::exportResolution(1080, CanvasFormat::landscapeSixteenNine),
              (ExportResolution{1080, 608}));
    EXPECT_EQ(WebProjectImporter::exportResolution(-1e300, CanvasFormat::story),
              (ExportResolution{kMin, kMin}));
    EXPECT_EQ(WebProjectImporter::saturatedInteger(-3.99), -3);
}

TEST(WebProjectImporter, BuildsCreditsFromAssetsOnlyWhenTheExportHasNone)
{
    // An empty items list counts as having no credits, so they are built from the assets. The
    // first two assets lead to the same id, pixabay-9, and a3 has no stock data to credit.
    const char* json = R"({"project": {"publicationCredits": {"items": []}, "assets": [
        {"id": "a1", "type": "image", "src": "x", "stock": {"provider": "pixabay", "id": "9", "creditName": "Cy"}},
        {"id": "a2", "type": "image", "src": "y", "stock": {"provider": "pixabay", "id": "9"}},
        {"id": "a3", "type": "image", "src": "z"}], "slides": []}})";
    const QList<PublicationCredit> credits = imported(json).state.project.publicationCredits;
    ASSERT_EQ(credits.size(), 1); // one credit per id, the first kept
    EXPECT_EQ(credits[0],
              (PublicationCredit{
                  "pixabay-9", StockProvider::pixabay, {}, {}, "Cy", std::nullopt, std::nullopt}));

    // An item with no provider and no address has nothing to build an id from, so it gets a
    // generated one. The two imports of the same text show that the id is new each time and must
    // not be used to match credits across imports.
    const char* anonymous =
        R"({"project": {"publicationCredits": {"items": [{}]}, "assets": [], "slides": []}})";
    // value(0) returns an empty credit if the list has no entry, so a failed import shows up in
    // the checks below and not as an out-of-range access.
    const QString first = imported(anonymous).state.project.publicationCredits.value(0).id;
    const QString second = imported(anonymous).state.project.publicationCredits.value(0).id;
    EXPECT_TRUE(first.startsWith(QLatin1String("credit-")));
    EXPECT_EQ(first.size(), 7 + 36);
    // Upper-casing changes the prefix too, so the prefix is put back before comparing. Equality
    // then means that the part after "credit-" has no lower-case letters.
    EXPECT_EQ(first, first.toUpper().replace(QLatin1String("CREDIT-"), QLatin1String("credit-")));
    EXPECT_NE(first, second);
}
