/*
 * Checks the structs that mirror the web export, before any mapping to the app's own project
 * model. Optional values stay absent when the JSON leaves them out, and present ones are kept as
 * written, without defaults or clamping. One bad record anywhere fails the whole document, and the
 * error carries a reason and a path to the offending key. The tests build their input with
 * stateWith, or parse whole documents where the outer shape itself matters.
 */
#include "model/WebProjectFormat.h"

#include <gtest/gtest.h>

namespace {

// A bare state whose project holds the given asset and slide objects.
QJsonValue stateWith(const char* assets, const char* slides, const char* extraProjectKeys = "")
{
    // The numbered markers follow the argument order, not their place in the text, so %3 is filled
    // from extraProjectKeys. That text must bring its own trailing comma, since "assets" follows
    // directly. One arg call with all three values also keeps a percent sign inside an inserted
    // value from being replaced in turn.
    const QString json =
        QStringLiteral(R"({"project": {%3 "assets": [%1], "slides": [%2]}})")
            .arg(QLatin1String(assets), QLatin1String(slides), QLatin1String(extraProjectKeys));
    return parseJsonDocument(json.toUtf8()).value();
}

} // namespace

TEST(WebProjectFormat, MinimalRecordsDecodeWithEverythingAbsent)
{
    // Covers three kinds of nothing: unknown keys such as webOnly are ignored, a null cells reads
    // like a missing one, and null credit items leave the credits object itself present.
    const auto state = decodeJson<WebState>(
        stateWith(R"({"id": "a1", "type": "image", "src": "x.png", "webOnly": 1})",
                  R"({"id": "s1", "cells": null}, {"id": "s2"})",
                  R"("publicationCredits": {"items": null},)"));
    ASSERT_TRUE(state.hasValue()) << qPrintable(state.error().description());
    const WebProject& project = state->project;
    EXPECT_FALSE(state->schemaVersion.has_value());
    EXPECT_FALSE(state->selectedSlideId.has_value());
    ASSERT_EQ(project.assets.size(), 1);
    EXPECT_EQ(project.assets[0], (WebAsset{"a1", std::nullopt, "image", "x.png", {}, {}}));
    ASSERT_EQ(project.slides.size(), 2);
    // Comparing with a slide that has only an id proves that the decoder fills in no defaults.
    // Those are added later, by the importer.
    WebSlide bare;
    bare.id = "s1";
    EXPECT_EQ(project.slides[0], bare);
    EXPECT_TRUE(project.slides[1].cells.isEmpty());
    EXPECT_EQ(project.publicationCredits, WebPublicationCredits{});
    EXPECT_FALSE(project.ratio.has_value());
}

TEST(WebProjectFormat, PresentValuesAreReadAsWritten)
{
    const auto state = decodeJson<WebState>(stateWith(
        R"({"id": "a1", "type": "image", "src": "x", "stock": {"provider": "pexels", "width": 1200}})",
        R"({"id": "s1", "zoom": 120.5, "span": 2, "assetId": "", "background": {"enabled": false},
            "textBlocks": [{"id": "t1", "zIndex": 3.7, "visible": false}],
            "cells": [{"id": "c1", "adjustments": {"contrast": -20}}]})"));
    ASSERT_TRUE(state.hasValue()) << qPrintable(state.error().description());
    const WebSlide& slide = state->project.slides[0];
    EXPECT_EQ(slide.zoom, 120.5);
    EXPECT_EQ(slide.span, 2);
    EXPECT_EQ(slide.assetId, QString()); // an empty string is present
    EXPECT_EQ(slide.background->enabled, false);
    // The fraction survives at this stage. The importer is what cuts a z-index of 3.7 down to 3.
    EXPECT_EQ(slide.textBlocks[0].zIndex, 3.7);
    EXPECT_EQ(slide.textBlocks[0].visible, false);
    EXPECT_EQ(slide.cells[0].adjustments->contrast, -20.0);
    EXPECT_EQ(state->project.assets[0].stock->width, 1200);
}

// One document that must be refused, with the exact error it has to give. The assets and slides
// texts go between the array brackets of stateWith, so an empty string makes an empty array.
struct StrictCase
{
    const char* name;
    const char* assets;
    const char* slides;
    // keyNotFound covers a required key that is missing or null, typeMismatch a value of the wrong
    // JSON kind, and dataCorrupted a number with a fraction where a whole one is needed.
    JsonDecodingError::Reason reason;
    const char* path;
};

constexpr auto kMissing = JsonDecodingError::Reason::keyNotFound;
constexpr auto kType = JsonDecodingError::Reason::typeMismatch;
constexpr auto kCorrupt = JsonDecodingError::Reason::dataCorrupted;
// A macro and not a constant, because the last row joins it to a second literal, and the compiler
// only concatenates adjacent string literals.
#define ASSET R"({"id": "a1", "type": "image", "src": "x"})"

// Array positions in the paths count from zero, so the second cell is cells[1]. In the row with
// two bad keys, title is reported and zoom is not, which ties the result to the order in which the
// decoder reads the keys. Reordering those reads changes the reported path.
const StrictCase kStrictCases[] = {
    {"slide id missing", "", R"({"title": "t"})", kMissing, "project.slides[0].id"},
    {"slide id null", "", R"({"id": null})", kMissing, "project.slides[0].id"},
    {"zoom as text", "", R"({"id": "s", "zoom": "120"})", kType, "project.slides[0].zoom"},
    {"span as text", "", R"({"id": "s", "span": "2"})", kType, "project.slides[0].span"},
    {"fractional span", "", R"({"id": "s", "span": 2.5})", kCorrupt, "project.slides[0].span"},
    {"background enabled 1", "", R"({"id": "s", "background": {"enabled": 1}})", kType,
     "project.slides[0].background.enabled"},
    {"watermark enabled 1", "", R"({"id": "s", "watermark": {"enabled": 1}})", kType,
     "project.slides[0].watermark.enabled"},
    {"background as text", "", R"({"id": "s", "background": "#fff"})", kType,
     "project.slides[0].background"},
    {"cell without id", "", R"({"id": "s", "cells": [{"id": "c1"}, {"zoom": 100}]})", kMissing,
     "project.slides[0].cells[1].id"},
    {"text visible 1", "", R"({"id": "s", "textBlocks": [{"id": "t", "visible": 1}]})", kType,
     "project.slides[0].textBlocks[0].visible"},
    {"adjustment as text", "", R"({"id": "s", "adjustments": {"fade": "3"}})", kType,
     "project.slides[0].adjustments.fade"},
    {"first failing key wins", "", R"({"id": "s", "title": 1, "zoom": "x"})", kType,
     "project.slides[0].title"},
    {"asset without type", R"({"id": "a1", "src": "x"})", "", kMissing, "project.assets[0].type"},
    {"asset type null", R"({"id": "a1", "type": null, "src": "x"})", "", kMissing,
     "project.assets[0].type"},
    {"fractional stock width",
     R"({"id": "a1", "type": "image", "src": "x", "stock": {"width": 1200.5}})", "", kCorrupt,
     "project.assets[0].stock.width"},
    {"legacy credit as number",
     R"({"id": "a1", "type": "image", "src": "x", "unsplash": {"id": 4}})", "", kType,
     "project.assets[0].unsplash.id"},
    {"broken asset fails a valid slide", ASSET R"(, {"id": 3, "type": "image", "src": "x"})",
     R"({"id": "s"})", kType, "project.assets[1].id"},
};

TEST(WebProjectFormat, StrictDecodingFailsTheWholeDocument)
{
    for (const StrictCase& c : kStrictCases) {
        SCOPED_TRACE(c.name);
        const auto state = decodeJson<WebState>(stateWith(c.assets, c.slides));
        // Must be fatal, since error() is read next. It leaves the whole test, so the rows after a
        // failing one are not run.
        ASSERT_FALSE(state.hasValue());
        EXPECT_EQ(state.error().reason, c.reason);
        EXPECT_EQ(state.error().codingPath, QLatin1String(c.path));
    }
}

TEST(WebProjectFormat, TopLevelShapesAndRequiredArrays)
{
    const auto parsed = [](const char* json) { return parseJsonDocument(json).value(); };
    // The wrapper accepts a schemaVersion of -4 because decoding only asks for a whole number.
    // Whether a version is supported is decided by the importer.
    const auto wrapper = decodeJson<WebWrapper>(parsed(R"({"app": "brelvo", "schemaVersion": -4,
                   "state": {"schemaVersion": 2, "selectedSlideId": "s1",
                             "project": {"assets": [], "slides": []}}})"));
    ASSERT_TRUE(wrapper.hasValue());
    EXPECT_EQ(wrapper->app, QStringLiteral("brelvo"));
    EXPECT_EQ(wrapper->schemaVersion, -4);
    EXPECT_EQ(wrapper->state.schemaVersion, 2);
    EXPECT_EQ(wrapper->state.selectedSlideId, QStringLiteral("s1"));

    const auto textVersion = decodeJson<WebWrapper>(
        parsed(R"({"schemaVersion": "2", "state": {"project": {"assets": [], "slides": []}}})"));
    ASSERT_FALSE(textVersion.hasValue());
    EXPECT_EQ(textVersion.error().codingPath, QStringLiteral("schemaVersion"));

    // Both arrays are required even when they would be empty. The JSON is written out here because
    // stateWith always supplies the two of them.
    const auto noSlides = decodeJson<WebState>(parsed(R"({"project": {"assets": []}})"));
    ASSERT_FALSE(noSlides.hasValue());
    EXPECT_EQ(noSlides.error().codingPath, QStringLiteral("project.slides"));
    const auto noAssets = decodeJson<WebState>(parsed(R"({"project": {"slides": []}})"));
    ASSERT_FALSE(noAssets.hasValue());
    EXPECT_EQ(noAssets.error().codingPath, QStringLiteral("project.assets"));

    // An empty credits object is present and its items are absent. This differs from a missing
    // publicationCredits key, where the object itself would have no value.
    const auto creditsWithoutItems = decodeJson<WebState>(
        parsed(R"({"project": {"publicationCredits": {}, "assets": [], "slides": []}})"));
    ASSERT_TRUE(creditsWithoutItems.hasValue());
    EXPECT_FALSE(creditsWithoutItems->project.publicationCredits->items.has_value());
}
