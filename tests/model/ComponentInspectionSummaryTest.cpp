#include "model/ComponentInspectionSummary.h"

#include <gtest/gtest.h>

#include "model/ComponentThumbnailLayout.h"
#include "tests/model/ComponentFixtures.h"

using namespace ComponentFixtures;

namespace {

TextBlock fontText(const QString& id, const QString& text, const std::optional<QString>& font)
{
    TextBlock block = textBlock(id, text);
    block.style.fontName = font;
    return block;
}

ComponentInspectionSummary summaryOf(QList<CanvasComponentObject> objects,
                                     std::optional<CanvasComponentSource> source = {},
                                     QSet<QString> fonts = {"inter"})
{
    CanvasComponent c = component("c", "C", std::move(objects));
    c.source = std::move(source);
    return {
        c,
        {fonts,
         {IconOverlayProvider::lucide, IconOverlayProvider::heroicons, IconOverlayProvider::emoji,
          IconOverlayProvider::sfSymbols, IconOverlayProvider::phosphorIcons},
         [](IconOverlayProvider, const QString& symbol) { return symbol != "rocket"; }}};
}

CanvasComponentObject text(const QString& font, const QString& body = "x")
{
    return CanvasComponentObject(fontText("t-" + font, body, font));
}

} // namespace

TEST(ComponentInspectionSummary, ContentsSourceAndDependencies)
{
    const auto lucide = CanvasComponentObject(icon("i", IconOverlayProvider::lucide, "rocket"));
    const auto material =
        CanvasComponentObject(icon("m", IconOverlayProvider::materialSymbols, "home"));
    const auto sf = CanvasComponentObject(icon("s", IconOverlayProvider::sfSymbols, "star"));
    const auto picture = CanvasComponentObject(media("media-1"));
    const struct
    {
        const char* name;
        ComponentInspectionSummary summary;
        QString contents;
        QString dependencies;
        QString rowDependencies;
    } cases[] = {
        {"empty", summaryOf({}), "Empty component", "None", "Dependencies: none"},
        {"counts",
         summaryOf({text(" Inter"), text("Inter"), CanvasComponentObject(shape("s1")), sf}),
         "2 texts \u00B7 1 shape \u00B7 1 icon", "Fonts: Inter \u00B7 Icons: SF Symbols",
         "Fonts: Inter \u00B7 Icons: SF Symbols"},
        {"missing font only", summaryOf({text("Inter"), text("Brand Sans")}), "2 texts",
         "Missing fonts: Brand Sans", "Fonts: Brand Sans, Inter"},
        {"unavailable set", summaryOf({material}), "1 icon", "Unavailable icons: Material Symbols",
         "Icons: Material Symbols"},
        {"same missing icon twice", summaryOf({lucide, lucide}), "2 icons",
         "Icons: Lucide \u00B7 Missing IDs: Lucide: rocket, Lucide: rocket", "Icons: Lucide"},
        {"media", summaryOf({picture, picture, picture}), "3 media", "Media: not portable",
         "Media: not portable"},
        {"case-insensitive order", summaryOf({text("Bodoni"), text("avenir")}, {}, {}), "2 texts",
         "Missing fonts: avenir, Bodoni", "Fonts: avenir, Bodoni"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.summary.contentsText(), c.contents);
        EXPECT_EQ(c.summary.dependencyText(), c.dependencies);
        EXPECT_EQ(ComponentLibraryRowTexts::projectDependencyText(c.summary.component),
                  c.rowDependencies);
    }
    EXPECT_EQ(ComponentLibraryRowTexts::globalDependencyText(summaryOf({})), "Dependencies: none");

    const struct
    {
        std::optional<CanvasComponentSource> source;
        QString summary;
        QString row;
    } sources[] = {
        {std::nullopt, "Imported from a component library or copied from another template.",
         "Imported library component"},
        {CanvasComponentSource{"slide-2", std::nullopt, "Hero"}, "Created locally from \"Hero\".",
         "Created from Hero"},
        {CanvasComponentSource{std::nullopt, std::nullopt, "  "}, "Created locally from \"  \".",
         "Created from   "},
        {CanvasComponentSource{"slide-2", std::nullopt, ""}, "Created locally from slide slide-2.",
         "Created from slide slide-2"},
        {CanvasComponentSource{}, "Created locally.", "Created locally"},
    };
    for (const auto& c : sources) {
        SCOPED_TRACE(c.summary.toStdString());
        const ComponentInspectionSummary summary = summaryOf({}, c.source);
        EXPECT_EQ(summary.sourceText(), c.summary);
        EXPECT_EQ(ComponentLibraryRowTexts::sourceText(summary.component), c.row);
    }
}

TEST(ComponentInspectionSummary, ObjectRows)
{
    RichTextBlock rich;
    rich.id = "r";
    rich.text = " Hello ";
    rich.baseStyle.fontName = std::nullopt;
    ShapeOverlay circle = shape("c");
    circle.kind = ShapeOverlayKind::circle;
    circle.fillColorHex = "#FFB000";
    ShapeOverlay filled = shape("f");
    filled.fillMode = ShapeOverlayFillMode::image;
    MediaOverlay gif = media("g");
    gif.kind = MediaOverlayKind::gif;
    const auto rows =
        summaryOf({CanvasComponentObject(fontText("t", "Title", " Inter ")),
                   CanvasComponentObject(fontText("b", "  ", std::nullopt)),
                   CanvasComponentObject(rich), CanvasComponentObject(circle),
                   CanvasComponentObject(filled), CanvasComponentObject(gif),
                   CanvasComponentObject(media("p")),
                   CanvasComponentObject(icon("i", IconOverlayProvider::lucide, "star"))})
            .objectDetailRows();
    const QList<ComponentInspectionDetailRow> expected = {
        {"text-1-t", "textformat", "Text: Title", "Font: Inter"},
        {"text-2-b", "textformat", "Text 2", "System font"},
        {"rich-text-3-r", "textformat.alt", "Rich Text: Hello", "System base font"},
        {"shape-4-c", "square.on.circle", "Circle", "Color fill #FFB000"},
        {"shape-5-f", "square.on.circle", "Rounded Rectangle", "Image fill"},
        {"media-6-g", "play.rectangle", "GIF", "Asset: asset-1"},
        {"media-7-p", "photo", "Image", "Asset: asset-1"},
        {"icon-8-i", "sparkles", "Lucide", "star"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected.at(i).id.toStdString());
        EXPECT_EQ(rows.at(i).id, expected.at(i).id);
        EXPECT_EQ(rows.at(i).systemImage, expected.at(i).systemImage);
        EXPECT_EQ(rows.at(i).title, expected.at(i).title);
        EXPECT_EQ(rows.at(i).subtitle, expected.at(i).subtitle);
    }
}

TEST(ComponentThumbnailLayout, FitsOrStretchesIntoTheInsetBox)
{
    const QSizeF canvas(1080, 1350);
    const QSizeF target = ComponentThumbnailLayout::kRenderSize;
    const struct
    {
        UnitRect frame;
        UnitRect expected;
    } cases[] = {
        {{0.25, 0.25, 0.5, 0.5}, {0.272, 0.12, 0.456, 0.76}},
        {{0.1, 0.45, 0.8, 0.1}, {0.12, 0.12, 0.76, 0.76}},
        {{0.0, 0.0, 0.1, 0.9}, {0.12, 0.12, 0.76, 0.76}},
    };
    for (const auto& c : cases) {
        TextBlock block = textBlock("t", "x");
        block.frame = c.frame;
        const auto objects = ComponentThumbnailLayout::normalizedObjects(
            {CanvasComponentObject(block)}, canvas, target);
        ASSERT_EQ(objects.textBlocks.size(), 1);
        const UnitRect got = objects.textBlocks.at(0).frame;
        EXPECT_NEAR(got.x, c.expected.x, 0.001);
        EXPECT_NEAR(got.y, c.expected.y, 0.001);
        EXPECT_NEAR(got.width, c.expected.width, 0.001);
        EXPECT_NEAR(got.height, c.expected.height, 0.001);
    }

    // Order follows the component; the slide is a transparent generated one.
    const CanvasComponent mixed =
        component("k", "Kit",
                  {CanvasComponentObject(shape("s")), CanvasComponentObject(textBlock("t", "x"))});
    const Slide slide = ComponentThumbnailLayout::slide(mixed, canvas, target);
    EXPECT_EQ(slide.id, "component-thumbnail-k");
    EXPECT_EQ(slide.canvasObjectOrder,
              (QList<CanvasObjectReference>{mixed.objects.at(0).reference(),
                                            mixed.objects.at(1).reference()}));
    EXPECT_EQ(slide.watermarkMode, WatermarkMode::hidden);
    EXPECT_TRUE(ComponentThumbnailLayout::normalizedObjects({}, canvas, target)
                    .canvasObjectOrder.isEmpty());
}
