#include "model/Slide.h"

#include <gtest/gtest.h>

namespace {

using Kind = CanvasObjectReferenceKind;

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

template <class Object> Object object(const char* id, qint64 zIndex = 0)
{
    Object o;
    o.id = QString::fromUtf8(id);
    o.zIndex = zIndex;
    return o;
}

TextBlock text(const char* id, const char* content, bool visible = true, qint64 zIndex = 0)
{
    TextBlock block = object<TextBlock>(id, zIndex);
    block.text = QString::fromUtf8(content);
    block.isVisible = visible;
    return block;
}

CanvasObjectReference ref(Kind kind, const char* id)
{
    return CanvasObjectReference{kind, QString::fromUtf8(id)};
}

// Only the eleven keys a slide cannot do without.
const char* const kMinimalSlide = R"({
    "id": "slide-1", "title": "Hello", "layout": "cover", "span": 1, "sourceType": "local",
    "background": {"kind": "solid", "value": "#FFFFFF"}, "cells": [], "textBlocks": [],
    "watermarkMode": "inheritProject", "imageLook": {}, "timing": {}
})";

} // namespace

TEST(Slide, LegacyOrderStacksKindsAndSortsByZIndexThenId)
{
    const QList<TextBlock> texts{text("t2", "x", true, 1), text("t1", "x", true, 1)};
    const QList<RichTextBlock> richTexts{object<RichTextBlock>("r1", -5)};
    const QList<ShapeOverlay> shapes{object<ShapeOverlay>("b"), object<ShapeOverlay>("a"),
                                     object<ShapeOverlay>("c", -1)};
    const QList<MediaOverlay> media{object<MediaOverlay>("m1", 9)};
    const QList<IconOverlay> icons{object<IconOverlay>("i1", 3)};

    const QList<CanvasObjectReference> expected{
        ref(Kind::shapeOverlay, "c"), ref(Kind::shapeOverlay, "a"),   ref(Kind::shapeOverlay, "b"),
        ref(Kind::iconOverlay, "i1"), ref(Kind::mediaOverlay, "m1"),  ref(Kind::textBlock, "t1"),
        ref(Kind::textBlock, "t2"),   ref(Kind::richTextBlock, "r1"),
    };
    EXPECT_EQ(Slide::legacyCanvasObjectOrder(texts, richTexts, shapes, media, icons), expected);
    EXPECT_EQ(
        Slide::sanitizedCanvasObjectOrder(std::nullopt, texts, richTexts, shapes, media, icons),
        expected);
}

TEST(Slide, LegacyOrderComparesIdsByScalarValue)
{
    // U+FB01 sorts after U+1F600 in UTF-16 units but before it by scalar value.
    const QList<ShapeOverlay> shapes{object<ShapeOverlay>("\xF0\x9F\x98\x80"),
                                     object<ShapeOverlay>("\xEF\xAC\x81")};
    const QList<CanvasObjectReference> order =
        Slide::legacyCanvasObjectOrder({}, {}, shapes, {}, {});
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(order[0].id, QString::fromUtf8("\xEF\xAC\x81"));
}

TEST(Slide, SanitizedOrderKeepsFirstValidOccurrencesAndAppendsTheRest)
{
    struct Case
    {
        const char* name;
        QList<CanvasObjectReference> stored;
        QList<CanvasObjectReference> expected;
    };
    // Objects: text "t", shapes "s1" and "s2", icon "i"; legacy order s1, s2, i, t.
    const Case cases[] = {
        {"empty order gives the legacy order",
         {},
         {ref(Kind::shapeOverlay, "s1"), ref(Kind::shapeOverlay, "s2"), ref(Kind::iconOverlay, "i"),
          ref(Kind::textBlock, "t")}},
        {"named objects keep their places, missing ones follow in legacy order",
         {ref(Kind::textBlock, "t"), ref(Kind::shapeOverlay, "s2")},
         {ref(Kind::textBlock, "t"), ref(Kind::shapeOverlay, "s2"), ref(Kind::shapeOverlay, "s1"),
          ref(Kind::iconOverlay, "i")}},
        {"deleted, wrong kind and repeated references are dropped",
         {ref(Kind::iconOverlay, "gone"), ref(Kind::textBlock, "s1"), ref(Kind::iconOverlay, "i"),
          ref(Kind::textBlock, "t"), ref(Kind::iconOverlay, "i"), ref(Kind::shapeOverlay, "s2"),
          ref(Kind::shapeOverlay, "s1")},
         {ref(Kind::iconOverlay, "i"), ref(Kind::textBlock, "t"), ref(Kind::shapeOverlay, "s2"),
          ref(Kind::shapeOverlay, "s1")}},
        {"a sound order is kept as it is",
         {ref(Kind::textBlock, "t"), ref(Kind::iconOverlay, "i"), ref(Kind::shapeOverlay, "s2"),
          ref(Kind::shapeOverlay, "s1")},
         {ref(Kind::textBlock, "t"), ref(Kind::iconOverlay, "i"), ref(Kind::shapeOverlay, "s2"),
          ref(Kind::shapeOverlay, "s1")}},
        {"an order of the right length that repeats one object and misses another",
         {ref(Kind::shapeOverlay, "s2"), ref(Kind::textBlock, "t"), ref(Kind::shapeOverlay, "s2"),
          ref(Kind::iconOverlay, "i")},
         {ref(Kind::shapeOverlay, "s2"), ref(Kind::textBlock, "t"), ref(Kind::iconOverlay, "i"),
          ref(Kind::shapeOverlay, "s1")}},
        {"an order of the right length with an unknown reference",
         {ref(Kind::iconOverlay, "i"), ref(Kind::shapeOverlay, "s1"), ref(Kind::textBlock, "gone"),
          ref(Kind::textBlock, "t")},
         {ref(Kind::iconOverlay, "i"), ref(Kind::shapeOverlay, "s1"), ref(Kind::textBlock, "t"),
          ref(Kind::shapeOverlay, "s2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide;
        slide.textBlocks = {text("t", "x")};
        slide.shapeOverlays = {object<ShapeOverlay>("s1"), object<ShapeOverlay>("s2")};
        slide.iconOverlays = {object<IconOverlay>("i")};
        slide.canvasObjectOrder = c.stored;
        EXPECT_EQ(slide.sanitizedCanvasObjectOrder(), c.expected);
        EXPECT_EQ(slide.canvasObjectOrder, c.stored); // reading does not change the slide
    }
}

TEST(Slide, TextBlocksSharingAnIdGiveOneReference)
{
    Slide slide;
    slide.textBlocks = {text("t", "a"), text("t", "b")};
    EXPECT_EQ(slide.sanitizedCanvasObjectOrder(),
              QList<CanvasObjectReference>{ref(Kind::textBlock, "t")});
}

// The order is asked for many times per redraw and the last answer is kept; every change of
// the slide's lists, even one made in place on a copy, gives the order of the lists as they are.
TEST(Slide, TheOrderFollowsEachChangeOfTheLists)
{
    Slide slide;
    slide.shapeOverlays = {object<ShapeOverlay>("a"), object<ShapeOverlay>("b")};
    const QList<CanvasObjectReference> first = slide.sanitizedCanvasObjectOrder();
    EXPECT_EQ(first, (QList<CanvasObjectReference>{ref(Kind::shapeOverlay, "a"),
                                                   ref(Kind::shapeOverlay, "b")}));
    slide.shapeOverlays[0].zIndex = 5; // in place: the kept lists are not touched
    EXPECT_EQ(
        slide.sanitizedCanvasObjectOrder(),
        (QList<CanvasObjectReference>{ref(Kind::shapeOverlay, "b"), ref(Kind::shapeOverlay, "a")}));
    Slide other = slide;
    other.iconOverlays = {object<IconOverlay>("i")};
    EXPECT_EQ(other.sanitizedCanvasObjectOrder().size(), 3);
    EXPECT_EQ(slide.sanitizedCanvasObjectOrder().size(), 2);
    slide.canvasObjectOrder = first;
    EXPECT_EQ(slide.sanitizedCanvasObjectOrder(), first);
    slide.canvasObjectOrder.clear();
    EXPECT_EQ(slide.sanitizedCanvasObjectOrder().first(), ref(Kind::shapeOverlay, "b"));
}

TEST(Slide, SplitsTheOrderAtTheFirstVisibleText)
{
    Slide slide;
    slide.shapeOverlays = {object<ShapeOverlay>("s")};
    slide.iconOverlays = {object<IconOverlay>("i")};
    slide.textBlocks = {text("hidden", "Hidden", false), text("hi", "Hi"), text("empty", "")};
    slide.canvasObjectOrder = {ref(Kind::shapeOverlay, "s"), ref(Kind::textBlock, "hidden"),
                               ref(Kind::textBlock, "empty"), ref(Kind::textBlock, "hi"),
                               ref(Kind::iconOverlay, "i")};
    EXPECT_EQ(
        slide.canvasObjectOrderSegmentsAtFirstVisibleText(),
        (CanvasObjectOrderSegments{{ref(Kind::shapeOverlay, "s"), ref(Kind::textBlock, "hidden"),
                                    ref(Kind::textBlock, "empty")},
                                   {ref(Kind::textBlock, "hi"), ref(Kind::iconOverlay, "i")}}));

    slide.textBlocks[2].text = QStringLiteral(" "); // spaces count as text
    EXPECT_EQ(slide.canvasObjectOrderSegmentsAtFirstVisibleText().beforeFirstVisibleText.size(), 2);
    slide.textBlocks[2].text.clear();

    slide.textBlocks[1].isVisible = false;
    RichTextBlock rich = object<RichTextBlock>("r");
    rich.text = QStringLiteral("Rich");
    slide.richTextBlocks = {rich};
    const CanvasObjectOrderSegments richSplit = slide.canvasObjectOrderSegmentsAtFirstVisibleText();
    EXPECT_EQ(richSplit.fromFirstVisibleText,
              QList<CanvasObjectReference>{ref(Kind::richTextBlock, "r")});

    slide.richTextBlocks.clear();
    const CanvasObjectOrderSegments noText = slide.canvasObjectOrderSegmentsAtFirstVisibleText();
    EXPECT_EQ(noText.beforeFirstVisibleText, slide.sanitizedCanvasObjectOrder());
    EXPECT_TRUE(noText.fromFirstVisibleText.isEmpty());

    EXPECT_EQ(Slide().canvasObjectOrderSegmentsAtFirstVisibleText(), CanvasObjectOrderSegments{});
}

TEST(Slide, DecodesTheElevenRequiredKeysAndDefaultsTheRest)
{
    const Slide slide = decodeJson<Slide>(parsed(kMinimalSlide)).value();
    EXPECT_EQ(slide.id, QStringLiteral("slide-1"));
    EXPECT_FALSE(slide.role);
    EXPECT_FALSE(slide.caption);
    EXPECT_EQ(slide.titleSize, 100);
    EXPECT_EQ(slide.captionSize, 100);
    EXPECT_TRUE(slide.titleColor.isEmpty());
    EXPECT_TRUE(slide.captionColor.isEmpty());
    EXPECT_EQ(slide.crop, (CropSettings{0.5, 0.5, 1}));
    EXPECT_EQ(slide.overlay, 0);
    EXPECT_TRUE(slide.richTextBlocks.isEmpty());
    EXPECT_TRUE(slide.shapeOverlays.isEmpty());
    EXPECT_TRUE(slide.iconOverlays.isEmpty());
    EXPECT_TRUE(slide.mediaOverlays.isEmpty());
    EXPECT_TRUE(slide.objectGroups.isEmpty());
    EXPECT_FALSE(slide.localWatermark);
    EXPECT_FALSE(slide.border);
    EXPECT_EQ(slide.background, SlideBackground::solid("#FFFFFF"));

    const QJsonObject minimal = parsed(kMinimalSlide).toObject();
    for (const QString& key : minimal.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject without = minimal;
        without.remove(key);
        const auto missing = decodeJson<Slide>(without);
        ASSERT_FALSE(missing.hasValue());
        EXPECT_EQ(missing.error().reason, JsonDecodingError::Reason::keyNotFound);
        without.insert(key, QJsonValue::Null);
        EXPECT_FALSE(decodeJson<Slide>(without).hasValue());
    }

    const std::pair<const char*, QJsonValue> badValues[] = {
        {"layout", "Cover"},
        {"role", "practicalInfo"},
        {"sourceType", "ai"},
        {"watermarkMode", "off"},
        {"span", 1.5},
        {"titleSize", "big"},
        {"canvasObjectOrder", parsed(R"([{"kind": "sticker", "id": "x"}])")},
        {"objectGroups", parsed(R"([{"id": "g", "name": "G"}])")},
    };
    for (const auto& [key, value] : badValues) {
        SCOPED_TRACE(key);
        QJsonObject broken = minimal;
        broken.insert(QLatin1String(key), value);
        EXPECT_FALSE(decodeJson<Slide>(broken).hasValue());
    }
}

TEST(Slide, DecodingSanitizesTheStoredOrder)
{
    QJsonObject json = parsed(kMinimalSlide).toObject();
    json.insert("textBlocks", parsed(R"([{"id": "t", "text": "Hi",
        "frame": {"x": 0, "y": 0, "width": 1, "height": 1}}])"));
    json.insert("shapeOverlays", parsed(R"([{"id": "s", "zIndex": 4,
        "frame": {"x": 0, "y": 0, "width": 1, "height": 1}}])"));
    EXPECT_EQ(
        decodeJson<Slide>(json).value().canvasObjectOrder,
        (QList<CanvasObjectReference>{ref(Kind::shapeOverlay, "s"), ref(Kind::textBlock, "t")}));

    json.insert("canvasObjectOrder", parsed(R"([{"kind": "iconOverlay", "id": "gone"},
        {"kind": "textBlock", "id": "t"}, {"kind": "textBlock", "id": "t"}])"));
    EXPECT_EQ(
        decodeJson<Slide>(json).value().canvasObjectOrder,
        (QList<CanvasObjectReference>{ref(Kind::textBlock, "t"), ref(Kind::shapeOverlay, "s")}));
}

TEST(Slide, EncodesTheSanitizedOrderAndOnlyPresentOptionals)
{
    Slide slide = decodeJson<Slide>(parsed(kMinimalSlide)).value();
    slide.textBlocks = {text("t", "Hi")};
    slide.shapeOverlays = {object<ShapeOverlay>("s")};
    slide.canvasObjectOrder = {ref(Kind::textBlock, "t"), ref(Kind::iconOverlay, "gone")};

    const QJsonObject json = encodeJson(slide).toObject();
    for (const char* key : {"role", "caption", "titleFontName", "captionFontName", "assetId",
                            "collagePreset", "localWatermark", "border"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    for (const char* key :
         {"richTextBlocks", "iconOverlays", "objectGroups", "crop", "overlay", "titleColor"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;

    Slide normalized = slide;
    normalized.normalizeCanvasObjectOrder();
    EXPECT_NE(slide, normalized); // stale order compares as stored
    EXPECT_EQ(encodeJson(normalized), encodeJson(slide));
    EXPECT_EQ(decodeJson<Slide>(encodeJson(slide)).value(), normalized);

    slide.canvasObjectOrder.clear();
    EXPECT_EQ(
        decodeJson<Slide>(encodeJson(slide)).value().canvasObjectOrder,
        (QList<CanvasObjectReference>{ref(Kind::shapeOverlay, "s"), ref(Kind::textBlock, "t")}));
}

TEST(Slide, RoundTripsEveryOptionalField)
{
    Slide slide = decodeJson<Slide>(parsed(kMinimalSlide)).value();
    slide.role = SlideRole::cta;
    slide.caption = QStringLiteral("Caption");
    slide.titleSize = 72.5;
    slide.titleColor = QStringLiteral("#112233");
    slide.titleFontName = QStringLiteral("Inter");
    slide.captionFontName = QStringLiteral("Inter Bold");
    slide.layout = SlideLayout::collage;
    slide.span = 4;
    slide.assetId = QStringLiteral("asset-1");
    slide.sourceType = SlideSourceType::generated;
    slide.background = SlideBackground::gradient(SlideBackgroundGradientPreset::softPastel);
    slide.collagePreset = QStringLiteral("ribbon-story");
    slide.cells = {CollageCell{}};
    slide.mediaOverlays = {object<MediaOverlay>("m")};
    slide.objectGroups = {CanvasObjectGroup{"g", "G", {ref(Kind::mediaOverlay, "m")}}};
    slide.crop = CropSettings{0.2, 0.8, 1.5};
    slide.overlay = 0.4;
    slide.watermarkMode = WatermarkMode::custom;
    slide.localWatermark = WatermarkSettings{};
    slide.border = BorderSettings{};
    slide.normalizeCanvasObjectOrder();
    EXPECT_EQ(decodeJson<Slide>(encodeJson(slide)).value(), slide);
    EXPECT_EQ(slideLayoutPresetFor(slide), SlideLayoutPreset::editorialRibbon);
}

TEST(Slide, MakeStoresTheSanitizedOrder)
{
    const Slide slide = Slide::make(
        "s", "T", std::nullopt, std::nullopt, 100, 100, "", "", std::nullopt, std::nullopt,
        SlideLayout::cover, 1, std::nullopt, SlideSourceType::local, SlideBackground(), {},
        std::nullopt, {text("t", "x")}, {}, {object<ShapeOverlay>("s")}, {}, {}, {},
        QList<CanvasObjectReference>{ref(Kind::textBlock, "t"), ref(Kind::textBlock, "x")},
        CropSettings{}, 0, WatermarkMode::hidden, std::nullopt, ImageLook{}, SlideTiming{},
        std::nullopt);
    EXPECT_EQ(
        slide.canvasObjectOrder,
        (QList<CanvasObjectReference>{ref(Kind::textBlock, "t"), ref(Kind::shapeOverlay, "s")}));
}
