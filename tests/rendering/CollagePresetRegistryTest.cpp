#include "rendering/CollagePresetRegistry.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const CollagePresetRegistry& registry()
{
    return CollagePresetRegistry::shared();
}

constexpr CollageLayoutID kFour = CollageLayoutID::collage4;
constexpr CollageLayoutID kRibbon = CollageLayoutID::editorialRibbon;

QString text(const CollageSpanRange& range)
{
    return QStringLiteral("%1...%2").arg(range.lower).arg(range.upper);
}

struct RuleCase
{
    const char* name;
    std::function<QString()> actual;
    const char* expected;
};

const RuleCase kRules[] = {
    {"layout: no id, span 1", [] { return rawValue(registry().layoutID(std::nullopt, 1)); },
     "collage-4"},
    {"layout: no id, span 2", [] { return rawValue(registry().layoutID(std::nullopt, 2)); },
     "editorial-ribbon"},
    {"layout: unknown id, span 1", [] { return rawValue(registry().layoutID(u"nope"_s, 1)); },
     "collage-4"},
    {"layout: four-cell preset spanning 3",
     [] { return rawValue(registry().layoutID(u"hero-top"_s, 3)); }, "editorial-ribbon"},
    {"layout: ribbon preset with span 1",
     [] { return rawValue(registry().layoutID(u"twin-peaks"_s, 1)); }, "editorial-ribbon"},
    {"layout: ids are case-sensitive",
     [] { return rawValue(registry().layoutID(u"Twin-Peaks"_s, 1)); }, "collage-4"},
    {"definition: four-cell id in the ribbon family",
     [] { return registry().definition(u"hero-top"_s, kRibbon).id; }, "ribbon-story"},
    {"definition: ribbon id in the four-cell family",
     [] { return registry().definition(u"twin-peaks"_s, kFour).id; }, "classic-2x2"},
    {"definition: archived preset still resolves",
     [] { return registry().definition(u"magazine-split"_s, kFour).id; }, "magazine-split"},
    {"definition: no id", [] { return registry().definition(std::nullopt, kFour).id; },
     "classic-2x2"},
    {"span: ribbon-story below its minimum",
     [] { return QString::number(registry().normalizedSpan(u"ribbon-story"_s, kRibbon, 2, 20)); },
     "4"},
    {"span: clamped to the maximum",
     [] { return QString::number(registry().normalizedSpan(u"ribbon-story"_s, kRibbon, 30, 20)); },
     "20"},
    {"span: minimum wins over a lower maximum",
     [] { return QString::number(registry().normalizedSpan(u"ribbon-story"_s, kRibbon, 6, 3)); },
     "4"},
    {"span: no minimum raises 0 to 1",
     [] { return QString::number(registry().normalizedSpan(u"twin-peaks"_s, kRibbon, 0, 20)); },
     "1"},
    {"span: four-cell family is always 1",
     [] { return QString::number(registry().normalizedSpan(u"hero-top"_s, kFour, 9, 20)); }, "1"},
    {"range: ribbon-story",
     [] { return text(registry().spanRange(u"ribbon-story"_s, kRibbon, 20)); }, "4...20"},
    {"range: ribbon-story, low maximum",
     [] { return text(registry().spanRange(u"ribbon-story"_s, kRibbon, 2)); }, "4...4"},
    {"range: twin-peaks", [] { return text(registry().spanRange(u"twin-peaks"_s, kRibbon, 20)); },
     "1...20"},
    {"range: four-cell", [] { return text(registry().spanRange(std::nullopt, kFour, 20)); },
     "1...1"},
};

TEST(CollagePresetRegistry, FallbacksAndSpanRules)
{
    for (const RuleCase& rule : kRules) {
        SCOPED_TRACE(rule.name);
        EXPECT_EQ(rule.actual(), QString::fromUtf8(rule.expected));
    }
}

TEST(CollagePresetRegistry, FixedSpanAndEmptyFamilyFallBackThroughTheTable)
{
    CollagePresetDefinition fixed{u"fixed"_s, u"Fixed"_s, {kRibbon}, 3, true, 2, 0, false};
    CollagePresetDefinition four{u"only-four"_s, u"Only Four"_s, {kFour}, 4, false, {}, {}, false};
    const CollagePresetRegistry custom({four, fixed}, {});
    // A fixed span of 0 still means one panel, whatever was asked.
    EXPECT_EQ(custom.normalizedSpan(u"fixed"_s, kRibbon, 7, 20), 1);
    EXPECT_EQ(custom.spanRange(u"fixed"_s, kRibbon, 20), (CollageSpanRange{1, 1}));
    // No default id in either family: the family's first preset.
    EXPECT_EQ(custom.definition(u"missing"_s, kRibbon).id, u"fixed"_s);
    const CollagePresetRegistry fourOnly({four}, {});
    EXPECT_EQ(fourOnly.definition(std::nullopt, kRibbon).id, u"only-four"_s);
    EXPECT_EQ(CollagePresetRegistry({}, {}).definition(std::nullopt, kFour),
              CollagePresetDefinition());
}

TEST(CollagePresetRegistry, PickerOptions)
{
    const QList<CollagePresetPickerOption> four = registry().pickerOptions(kFour, std::nullopt);
    QStringList ids;
    for (const auto& option : four)
        ids.append(option.id);
    EXPECT_EQ(ids,
              (QStringList{u"classic-2x2"_s, u"hero-top"_s, u"polaroid-stack"_s, u"moodboard"_s,
                           u"film-strip"_s, u"window-grid"_s, u"masonry-4"_s}));
    EXPECT_EQ(four.first().label, u"Classic 2x2"_s);

    const auto archived = registry().pickerOptions(kFour, u"poster-focus"_s);
    ASSERT_EQ(archived.size(), 8);
    EXPECT_EQ(archived.first(),
              (CollagePresetPickerOption{u"poster-focus"_s, u"Current: poster-focus"_s}));
    EXPECT_EQ(registry().pickerOptions(kFour, u"window-grid"_s), four);
    EXPECT_EQ(registry().pickerOptions(kRibbon, std::nullopt).size(), 30);
}

TEST(CollagePresetRegistry, BuiltInTable)
{
    const auto presets = CollagePresetRegistry::defaultPresets();
    ASSERT_EQ(presets.size(), 39);
    EXPECT_EQ(
        presets[9],
        (CollagePresetDefinition{
            u"ribbon-story"_s, u"Ribbon Story"_s, {kRibbon}, 8, true, 4, std::nullopt, false}));
    EXPECT_EQ(presets[38].id, u"soft-grid-4x4"_s);
    EXPECT_EQ(presets[38].cellCount, 16);
    for (const auto& preset : presets) {
        EXPECT_EQ(preset.supportsMultiPanel, preset.layouts == QList{kRibbon})
            << qPrintable(preset.id);
        EXPECT_FALSE(preset.fixedSpan);
    }
    EXPECT_EQ(registry().presets(), presets);
}

TEST(CollagePresetRegistry, CustomAreaBuilderWins)
{
    QHash<QString, CollagePresetRegistry::AreaBuilder> builders;
    builders.insert(u"classic-2x2"_s, [](const QSizeF& size) {
        CollageArea whole;
        whole.rect = QRectF(QPointF(), size);
        return QList<CollageArea>{whole};
    });
    const CollagePresetRegistry custom(CollagePresetRegistry::defaultPresets(), builders);
    const auto areas = custom.areas(u"unknown"_s, kFour, QSizeF(100, 50));
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas.first().rect, QRectF(0, 0, 100, 50));
}

struct ImageRectCase
{
    const char* name;
    QRectF rect;
    std::optional<CollageFrameStyle> style;
    std::optional<CollageFrameInsets> insets;
    std::optional<QString> preset;
    QRectF expected;
};

const ImageRectCase kImageRects[] = {
    {"no frame", {10, 20, 300, 200}, {}, {}, {}, {10, 20, 300, 200}},
    {"bordered", {0, 0, 300, 200}, CollageFrameStyle::bordered, {}, {}, {12, 12, 276, 176}},
    {"stacked, raised to 8",
     {0, 0, 300, 200},
     CollageFrameStyle::stacked,
     {},
     {},
     {8, 8, 284, 184}},
    {"stacked ignores explicit insets",
     {0, 0, 300, 200},
     CollageFrameStyle::stacked,
     CollageFrameInsets{1, 2, 3, 4},
     {},
     {8, 8, 284, 184}},
    {"explicit insets, bottom on minimum y",
     {0, 0, 300, 200},
     CollageFrameStyle::bordered,
     CollageFrameInsets{1, 2, 3, 4},
     {},
     {4, 3, 294, 196}},
    {"polaroid cells keep their rectangle",
     {0, 0, 300, 200},
     CollageFrameStyle::bordered,
     {},
     u"polaroid-stack"_s,
     {0, 0, 300, 200}},
    {"negative size is standardised first",
     {300, 200, -300, -200},
     CollageFrameStyle::bordered,
     {},
     {},
     {12, 12, 276, 176}},
    {"inset larger than the cell", {0, 0, 12, 12}, CollageFrameStyle::stacked, {}, {}, QRectF()},
};

TEST(CollagePresetRegistry, VisibleImageRect)
{
    for (const ImageRectCase& c : kImageRects) {
        SCOPED_TRACE(c.name);
        CollageArea area;
        area.rect = c.rect;
        area.frameStyle = c.style;
        area.frameInsets = c.insets;
        const QRectF result = CollagePresetRegistry::visibleImageRect(area, c.preset);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(result.isNull(), c.expected.isNull());
    }
}

TEST(CollagePresetRegistry, PolaroidCardAndRotation)
{
    const QRectF cell(100, 100, 200, 300);
    const QRectF topDown =
        CollagePresetRegistry::polaroidCardRect(cell, CollageVerticalAxis::topDown);
    EXPECT_EQ(topDown, QRectF(89, 89, 222, 330.8));
    const QRectF bottomUp =
        CollagePresetRegistry::polaroidCardRect(cell, CollageVerticalAxis::bottomUp);
    EXPECT_DOUBLE_EQ(bottomUp.y(), 80.2);
    EXPECT_DOUBLE_EQ(bottomUp.height(), 330.8);
    EXPECT_EQ(CollagePresetRegistry::polaroidCardRect({0, 0, 40, 40}, CollageVerticalAxis::topDown),
              QRectF(-8, -8, 56, 62.4));
    EXPECT_EQ(CollagePresetRegistry::topDownRotationDegrees(-4, 10), 6);
    EXPECT_EQ(CollagePresetRegistry::bottomUpRotationDegrees(-4, 10), -6);
}

TEST(CollageLayoutCoding, RoundTripsAndRejects)
{
    CollageArea area;
    area.rect = QRectF(1.5, 2, 30, 40.25);
    area.zIndex = 2;
    area.rotationDegrees = -3;
    area.frameStyle = CollageFrameStyle::bordered;
    area.frameInsets = CollageFrameInsets{1, 2, 3, 4};
    area.maskShape = CollageMaskShape::star6;
    area.shadow = CollageCellShadow{u"#000000"_s, 4, 1, -2, u"#ffffff"_s};
    EXPECT_EQ(decodeJson<CollageArea>(encodeJson(area)).value(), area);
    const QJsonObject encoded = encodeJson(area).toObject();
    EXPECT_EQ(encoded.value("rect").toArray(),
              (QJsonArray{QJsonArray{1.5, 2}, QJsonArray{30, 40.25}}));

    CollageArea plain;
    plain.rect = QRectF(0, 0, 1, 1);
    EXPECT_EQ(encodeJson(plain).toObject().keys(),
              (QStringList{u"rect"_s, u"rotationDegrees"_s, u"zIndex"_s}));

    for (const auto& definition : CollagePresetRegistry::defaultPresets())
        EXPECT_EQ(decodeJson<CollagePresetDefinition>(encodeJson(definition)).value(), definition);
    EXPECT_FALSE(
        encodeJson(CollagePresetRegistry::defaultPresets()[0]).toObject().contains("minimumSpan"));

    QJsonObject badShape = encoded;
    badShape.insert("maskShape", u"oval"_s);
    EXPECT_FALSE(decodeJson<CollageArea>(badShape).hasValue());
    QJsonObject badRect = encoded;
    badRect.insert("rect", QJsonArray{QJsonArray{1, 2}});
    EXPECT_FALSE(decodeJson<CollageArea>(badRect).hasValue());
    QJsonObject noZ = encoded;
    noZ.remove("zIndex");
    EXPECT_EQ(decodeJson<CollageArea>(noZ).error().reason, JsonDecodingError::Reason::keyNotFound);
    QJsonObject badLayout = encodeJson(CollagePresetRegistry::defaultPresets()[0]).toObject();
    badLayout.insert("layouts", QJsonArray{u"collage-5"_s});
    EXPECT_FALSE(decodeJson<CollagePresetDefinition>(badLayout).hasValue());
}

} // namespace
