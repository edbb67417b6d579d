/*
 * Draws sample slides through SlideRenderer and compares each picture with its stored PNG. Each
 * builder function assembles a Slide with fixtures from ReferenceFixtures, wraps it in a Project
 * and returns a QImage, mostly through panel(), while the panorama case calls the renderer itself.
 * kCases pairs a builder with a file name and a tolerance, and the parameterised test at the end
 * runs one case at a time, handing the picture to matchesReference. The cases share no mutable
 * state, so they can run alone or in any order. Any edit to a builder's values changes the
 * expected picture, so its PNG must be regenerated with it.
 */
#include <QPainter>

#include <gtest/gtest.h>

#include "ReferenceFixtures.h"
#include "ReferenceImages.h"
#include "rendering/SlideRenderer.h"

// Whole slides at a small size against tests/rendering/reference/. Regenerate the PNGs after a
// deliberate change with BRELVO_UPDATE_REFERENCE=1 (see ReferenceImages.h).

using namespace ReferenceFixtures;
using ReferenceImages::Tolerance;

namespace {

// Part of what the stored PNGs pin: a render of another size fails before any pixel is compared.
// Both sizes are 4:5, and the small one has a quarter of the pixels (108 x 135 against 216 x 270).
const QSizeF kPanel(216, 270);
// Grain and film effects are noise that PNG cannot compress: those pictures stay smaller.
const QSizeF kSmallPanel(108, 135);

// Bitmaps side by side, so the panels of one slide make one picture.
QImage sideBySide(const QList<QImage>& images)
{
    // Widths add up and the tallest image sets the height, so two 216 by 270 panels give 432 by
    // 270. The size must be known before the joined image can be allocated, hence a first pass
    // over the list.
    int width = 0, height = 0;
    for (const QImage& image : images) {
        width += image.width();
        height = std::max(height, image.height());
    }
    // A new QImage holds uninitialised memory. The transparent fill gives the area below a shorter
    // image a fixed value, without which the comparison would not be repeatable.
    QImage joined(width, height, QImage::Format_ARGB32_Premultiplied);
    joined.fill(Qt::transparent);
    QPainter painter(&joined);
    int x = 0;
    for (const QImage& image : images) {
        painter.drawImage(x, 0, image);
        x += image.width();
    }
    return joined;
}

// Draws panel `index` of `count` from the project's first slide, so the project must hold at least
// one; later slides are ignored.
QImage panel(const Project& project, qint64 index = 0, qint64 count = 1, QSizeF size = kPanel)
{
    const auto image =
        SlideRenderer().renderPanel(project.slides.at(0), project, {size, 1}, index, count);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns an image. After a failed render the null QImage travels on to
    // matchesReference, which fails the case as well.
    EXPECT_TRUE(image.hasValue());
    return image.hasValue() ? *image : QImage();
}

// Every kind of canvas object over a picture, with sharpening and a rounded border.
QImage singleWithEveryObject()
{
    Slide s = slide("single", SlideLayout::singleImage);
    s.assetId = QStringLiteral("photo");
    s.overlay = 0.15;
    s.border = BorderSettings{18, QStringLiteral("#1D3557"), 36};

    ShapeOverlay star;
    star.id = "star";
    star.kind = ShapeOverlayKind::star;
    star.frame = {0.06, 0.06, 0.26, 0.21};
    star.fillColorHex = QStringLiteral("#FFB000");
    star.strokeColorHex = QStringLiteral("#7A2E00");
    star.strokeWidth = 0.012;
    star.rotationDegrees = 12;
    star.shadow = ShapeShadow{QStringLiteral("#000000"), 0.6, 0.02, 0.01, 0.015};
    ShapeOverlay pill;
    pill.id = "pill";
    pill.kind = ShapeOverlayKind::roundedRectangle;
    pill.frame = {0.1, 0.72, 0.8, 0.16};
    pill.fillColorHex = QStringLiteral("#FFFFFF");
    pill.cornerRadius = 0.5;
    pill.opacity = 0.85;

    IconOverlay icon;
    icon.id = "icon";
    // symbolName depends on the provider: an icon's name for lucide here, the emoji character
    // itself for the one below.
    icon.provider = IconOverlayProvider::lucide;
    icon.symbolName = QStringLiteral("heart");
    icon.frame = {0.72, 0.06, 0.2, 0.16};
    icon.colorHex = QStringLiteral("#E63946");
    IconOverlay emoji;
    emoji.id = "emoji";
    emoji.provider = IconOverlayProvider::emoji;
    emoji.symbolName = QStringLiteral("\U0001F680");
    emoji.frame = {0.4, 0.05, 0.2, 0.16};
    emoji.rotationDegrees = -10;

    MediaOverlay sticker;
    sticker.id = "sticker";
    sticker.assetId = QStringLiteral("sticker");
    sticker.frame = {0.58, 0.3, 0.34, 0.22};
    sticker.rotationDegrees = 8;
    sticker.opacity = 0.9;

    TextBlock title = text("title", QStringLiteral("Weekend Trip"), {0.05, 0.5, 0.9, 0.12},
                           QStringLiteral("Inter"), 130, QStringLiteral("#FFFFFF"));
    RichTextBlock rich;
    rich.id = "rich";
    rich.text = QStringLiteral("Pack light, go far");
    // Lies inside the pill's frame with 0.02 to spare on each side: 0.12 to 0.88 within 0.1 to 0.9
    // across, 0.74 to 0.86 within 0.72 to 0.88 down. Move the two together.
    rich.frame = {0.12, 0.74, 0.76, 0.12};
    rich.baseStyle.fontName = QStringLiteral("DejaVu Sans");
    rich.baseStyle.fontSize = 70;
    rich.baseStyle.fontWeight = 400;
    rich.baseStyle.colorHex = QStringLiteral("#222222");
    rich.baseStyle.alignment = TextAlignment::center;
    // Ranges are start and length, counted in the text above: {0, 10} covers "Pack light" and {12,
    // 6} covers "go far". The comma and space at 10 and 11 keep the base style. Changing the text
    // means recounting both.
    rich.applyRunStyle({.fontWeight = 800, .colorHex = QStringLiteral("#E63946")}, {0, 10});
    rich.applyRunStyle({.isItalic = true, .isUnderlined = true}, {12, 6});

    s.shapeOverlays = {star, pill};
    s.iconOverlays = {icon, emoji};
    s.mediaOverlays = {sticker};
    s.textBlocks = {title};
    s.richTextBlocks = {rich};
    // Called once the object lists are filled, as in every builder here that adds overlays or text
    // blocks.
    s.normalizeCanvasObjectOrder();
    // The asset ids have to equal the assetId values set on the slide and on the sticker, since
    // the ids are what link them.
    Project p = project({s}, {imageAsset("photo", landscape({240, 300}, 200)),
                              imageAsset("sticker", landscape({90, 60}, 20))});
    // Has to follow project(), which sets sharpening to 0.
    p.sharpening = 0.28;
    return panel(p);
}

QImage textEffects()
{
    // The title layout draws its own layout text ("Editorial" without a title) as well.
    Slide s = slide("effects", SlideLayout::title);
    // Replaces the near-white #F4F1EA that slide() sets, on which the white soft-shadow row would
    // hardly show.
    s.background = SlideBackground::solid(QStringLiteral("#2B2D42"));
    const struct
    {
        TextEffect effect;
        const char* font;
        const char* color;
    } rows[] = {{TextEffect::softShadow, "Inter", "#FFFFFF"},
                {TextEffect::outline, "DejaVu Sans", "#FFD166"},
                {TextEffect::neon, "Liberation Sans", "#06D6A0"},
                {TextEffect::sticker, "Inter", "#EF476F"},
                {TextEffect::editorialHighlight, "DejaVu Serif", "#111111"}};
    // Rows start 0.18 apart and are 0.15 tall, which leaves a gap of 0.03. The fifth starts at
    // 0.78 and ends at 0.93, so a sixth row would run past the bottom edge at 1.
    double y = 0.06;
    for (const auto& row : rows) {
        // The words drawn are the effect's display name, so renaming an effect in the model
        // changes this picture too.
        TextBlock block = text(rawValue(row.effect), displayName(row.effect), {0.06, y, 0.88, 0.15},
                               QString::fromLatin1(row.font), 110, QString::fromLatin1(row.color));
        block.effect = row.effect;
        s.textBlocks.append(block);
        y += 0.18;
    }
    s.normalizeCanvasObjectOrder();
    return panel(project({s}, {}));
}

// Four cells, each with a colour preset of its own, in a bordered collage.
QImage collageWithLooks()
{
    Slide s = slide("collage", SlideLayout::collage);
    s.collagePreset = QStringLiteral("classic-2x2");
    s.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
    s.border = BorderSettings{8, QStringLiteral("#FFFFFF"), 0};
    // Indexed by the loop below, so the list and the loop's bound of 4 must change together.
    const char* presets[] = {"clarendon", "moon", "valencia", "lo-fi"};
    QList<Asset> assets;
    for (int i = 0; i < 4; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        cell.assetId = QStringLiteral("photo-%1").arg(i);
        cell.imageLook.selectFilterPreset(QString::fromLatin1(presets[i]));
        cell.imageLook.filterIntensity = 1;
        // Extra adjustments go to single cells, on top of their presets: a vignette on cell 0
        // (clarendon) and warmth settings on cell 2 (valencia). The other two cells show their
        // preset alone.
        cell.imageLook.vignette = i == 0 ? 0.6 : 0;
        cell.imageLook.temperature = i == 2 ? 0.4 : 0;
        s.cells.append(cell);
        // Hues 10, 70, 130 and 190 give each cell a picture of its own, so swapped cells would
        // show as a mismatch.
        assets.append(imageAsset(*cell.assetId, landscape({120, 150}, 60 * i + 10)));
    }
    return panel(project({s}, assets));
}

QImage creativeEffect()
{
    Slide s = slide("creative", SlideLayout::singleImage);
    s.assetId = QStringLiteral("photo");
    s.imageLook.selectCreativeEffect(QStringLiteral("analog-heat"));
    s.textBlocks = {text("t", QStringLiteral("Analog"), {0.1, 0.78, 0.8, 0.12},
                         QStringLiteral("Inter"), 120, QStringLiteral("#FFFFFF"))};
    s.normalizeCanvasObjectOrder();
    // Hue 330 makes the fixture's other hues wrap past 360: the sky ends at 10 and the hills get
    // 90.
    return panel(project({s}, {imageAsset("photo", landscape({240, 300}, 330))}), 0, 1,
                 kSmallPanel);
}

QImage plainLookWithGrain()
{
    Slide s = slide("grain", SlideLayout::singleImage);
    s.assetId = QStringLiteral("photo");
    // Only direct adjustments, with neither a filter preset nor a creative effect selected. The
    // grain values are in tens, while the tone values above them are fractions or factors near 1.
    s.imageLook.brightness = 0.05;
    s.imageLook.contrast = 1.15;
    s.imageLook.saturation = 0.8;
    s.imageLook.fade = 0.2;
    s.imageLook.grainAmount = 45;
    s.imageLook.grainSize = 20;
    s.imageLook.grainRoughness = 60;
    return panel(project({s}, {imageAsset("photo", landscape({240, 300}, 140))}), 0, 1,
                 kSmallPanel);
}

// A two-panel ribbon collage drawn as the strip the video pans over; the title crosses the
// joint.
QImage panoramaStrip()
{
    Slide s = slide("panorama", SlideLayout::collage);
    s.collagePreset = QStringLiteral("twin-peaks");
    s.span = 2;
    s.background = SlideBackground::gradient(SlideBackgroundGradientPreset::softPastel);
    QList<Asset> assets;
    for (int i = 0; i < 3; ++i) {
        CollageCell cell;
        cell.id = QStringLiteral("cell-%1").arg(i);
        cell.assetId = QStringLiteral("photo-%1").arg(i);
        s.cells.append(cell);
        assets.append(imageAsset(*cell.assetId, landscape({150, 120}, 90 * i + 30)));
    }
    // The frame is measured across the whole two-panel strip: it runs from 0.2 to 0.8, so its
    // middle falls on the joint at 0.5.
    s.textBlocks = {text("t", QStringLiteral("Across the joint"), {0.2, 0.44, 0.6, 0.12},
                         QStringLiteral("Inter"), 110, QStringLiteral("#1D3557"))};
    s.normalizeCanvasObjectOrder();
    const Project p = project({s}, assets);
    const SlideRenderer renderer;
    // The strip call below is given a literal 2. This check reports separately when the renderer's
    // own count for the slide no longer agrees with it.
    EXPECT_EQ(renderer.panelCount(s), 2);
    const auto strip = renderer.renderPanoramaStrip(s, p, {kPanel, 1}, 2);
    EXPECT_TRUE(strip.hasValue());
    return strip.hasValue() ? *strip : QImage();
}

// Both panels of a split-focus slide, side by side; the border frames the pair as a whole.
QImage splitFocus()
{
    Slide s = slide("split", SlideLayout::splitFocus);
    s.span = 2;
    s.assetId = QStringLiteral("wide");
    s.border = BorderSettings{10, QStringLiteral("#264653"), 24};
    // At 400 by 250 the picture has the shape of the two panels together: 1.6, the same as 432 by
    // 270.
    const Project p = project({s}, {imageAsset("wide", landscape({400, 250}, 280))});
    // Each half is rendered by its own call, as panel 0 and panel 1 of 2, so an offset between the
    // halves shows at the seam.
    return sideBySide({panel(p, 0, 2), panel(p, 1, 2)});
}

// A cover whose two-line title stands on its two-line caption, over a darkened picture.
QImage coverTitleAndCaption()
{
    // Title and caption are fields of the slide, placed by the layout itself. With no text blocks
    // or overlays there is no object order to normalise.
    Slide s = slide("cover", SlideLayout::cover);
    s.assetId = QStringLiteral("photo");
    s.overlay = 0.5;
    s.title = QStringLiteral("Six ideas for a calmer morning");
    s.caption = QStringLiteral("A short routine for slow starts, tried for a month by six people "
                               "who wake early");
    return panel(project({s}, {imageAsset("photo", landscape({240, 300}, 40))}));
}

// Paragraphs of both directions: each runs and aligns from its own side, in one block and in
// blocks side by side, the Arabic joined and the Hebrew in logical order.
QImage rightToLeftBesideLatin()
{
    Slide s = slide("directions", SlideLayout::singleImage);
    TextBlock mixed = text(
        "mixed",
        QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                       "2026\nHello, world 2026"),
        {0.08, 0.08, 0.84, 0.3}, QStringLiteral("DejaVu Sans"), 90, QStringLiteral("#1D3557"));
    // text() centres its blocks, and centred paragraphs would not show which side each direction
    // starts from. The Hebrew and Latin blocks below are overridden for the same reason.
    mixed.style.alignment = TextAlignment::leading;
    TextBlock hebrew =
        text("hebrew", QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
             {0.52, 0.45, 0.42, 0.2}, QStringLiteral("DejaVu Sans"), 80, QStringLiteral("#E63946"));
    hebrew.style.alignment = TextAlignment::leading;
    // Mirrors the Hebrew block about the middle: 0.06 to 0.48 here, 0.52 to 0.94 there, on the
    // same row.
    TextBlock latin = text("latin", QStringLiteral("Shalom, world"), {0.06, 0.45, 0.42, 0.2},
                           QStringLiteral("DejaVu Sans"), 80, QStringLiteral("#E63946"));
    latin.style.alignment = TextAlignment::leading;
    RichTextBlock rich;
    rich.id = "rich";
    rich.text = QStringLiteral("Brelvo \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD ok");
    rich.frame = {0.06, 0.72, 0.88, 0.16};
    rich.baseStyle.fontName = QStringLiteral("DejaVu Sans");
    rich.baseStyle.fontSize = 80;
    rich.baseStyle.fontWeight = 400;
    rich.baseStyle.colorHex = QStringLiteral("#222222");
    rich.baseStyle.alignment = TextAlignment::leading;
    // "Brelvo " takes positions 0 to 6, so {7, 5} covers exactly the five-letter Arabic word and
    // leaves the Hebrew and "ok" in the base style. The run border thus falls between scripts of
    // different directions.
    rich.applyRunStyle({.fontWeight = 800, .colorHex = QStringLiteral("#2A9D8F")}, {7, 5});
    s.textBlocks = {mixed, hebrew, latin};
    s.richTextBlocks = {rich};
    s.normalizeCanvasObjectOrder();
    return panel(project({s}, {}));
}

// Emoji sequences inside text effects: each one colour picture, with the effect drawn around
// it as around the letters.
QImage emojiInTextEffects()
{
    Slide s = slide("emoji-effects", SlideLayout::singleImage);
    s.background = SlideBackground::solid(QStringLiteral("#2B2D42"));
    // The rows cover different ways of building one emoji from several code points: people joined
    // by U+200D (four people and three joiners make one family), a flag from two regional
    // indicators, keycaps ending in U+20E3, and a skin tone modifier.
    const struct
    {
        TextEffect effect;
        const char* text;
        const char* color;
    } rows[] = {
        {TextEffect::outline, "Family \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
         "#FFD166"},
        {TextEffect::neon, "Pride \U0001F3F3\uFE0F\u200D\U0001F308 \U0001F1EB\U0001F1F7",
         "#06D6A0"},
        {TextEffect::sticker, "Step 1\uFE0F\u20E3 #\uFE0F\u20E3", "#EF476F"},
        {TextEffect::softShadow, "Hi \U0001F44B\U0001F3FD \u2764\uFE0F\u200D\U0001F525", "#FFFFFF"},
    };
    double y = 0.07;
    for (const auto& row : rows) {
        // These strings hold multi-byte UTF-8, so they need fromUtf8; fromLatin1 would turn each
        // byte into a character. The colours are plain ASCII, where either works.
        TextBlock block =
            text(rawValue(row.effect), QString::fromUtf8(row.text), {0.05, y, 0.9, 0.18},
                 QStringLiteral("Inter"), 110, QString::fromLatin1(row.color));
        block.effect = row.effect;
        s.textBlocks.append(block);
        y += 0.22;
    }
    s.normalizeCanvasObjectOrder();
    return panel(project({s}, {}));
}

// One row of the test table. `name` is both the stem of the PNG and the source of the test's name,
// so it must be unique. `render` is a plain function pointer: building the table draws nothing,
// and a picture is made only when its test runs. An empty `tolerance` allows no difference at all.
struct ReferenceCase
{
    const char* name;
    QImage (*render)();
    Tolerance tolerance;
};

// Every case is exact, grain and film effects included: their noise is seeded by the slide, and
// the renders came out byte for byte the same run after run and on one core or eight. A case that
// stops being so gets a stated tolerance here, not a looser default.
const ReferenceCase kCases[] = {
    {"single-every-object", singleWithEveryObject, {}},
    {"text-effects", textEffects, {}},
    {"collage-looks", collageWithLooks, {}},
    {"creative-effect", creativeEffect, {}},
    {"plain-look-grain", plainLookWithGrain, {}},
    {"panorama-strip", panoramaStrip, {}},
    {"split-focus", splitFocus, {}},
    {"cover-title-caption", coverTitleAndCaption, {}},
    {"right-to-left-text", rightToLeftBesideLatin, {}},
    {"emoji-text-effects", emojiInTextEffects, {}},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const ReferenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReferenceRender : public ::testing::TestWithParam<ReferenceCase>
{
};

} // namespace

TEST_P(ReferenceRender, MatchesTheCheckedInPicture)
{
    // The AssertionResult carries its own message, so a failure prints the size or pixel
    // differences and the paths of the written images.
    const ReferenceCase& c = GetParam();
    EXPECT_TRUE(
        ReferenceImages::matchesReference(c.render(), QString::fromLatin1(c.name), c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Slides, ReferenceRender, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so "split-focus" is listed as split_focus while its PNG
                             // keeps the hyphen. Only hyphens are replaced; other punctuation in a
                             // case name would be rejected.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
