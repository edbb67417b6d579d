/*
 * Checks how text and rich-text blocks are added, changed, copied, deleted and converted on a
 * slide. Besides the block lists, the tests follow the data that refers to blocks: the z-index
 * within a kind, the canvas order shared by the kinds, and the members of object groups. An edit
 * to one block can therefore change its neighbours too, and the expected ids and z-indexes depend
 * on the calls made before.
 */
#include "model/ProjectMutationsText.h"

#include <gtest/gtest.h>

#include "EditingFixtures.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsGroups.h"
#include "model/ProjectMutationsOverlays.h"

using namespace ProjectMutations;
using Kind = CanvasObjectReferenceKind;

namespace {

const QString kSlide = QStringLiteral("slide-1");

} // namespace

TEST(ProjectMutationsText, AppendNumbersPerKindAndReadsTheBackground)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    EXPECT_EQ(appendTextBlock(kSlide, envelope), QStringLiteral("text-1"));
    EXPECT_EQ(appendTextBlock(kSlide, envelope), QStringLiteral("text-2"));
    EXPECT_EQ(appendRichTextBlock(kSlide, envelope), QStringLiteral("rich-text-1"));
    const Slide& slide = slideAt(envelope, 0);
    EXPECT_EQ(slide.textBlocks.at(1).zIndex, 1);
    EXPECT_EQ(slide.textBlocks.at(0).text, QStringLiteral("New text"));
    // The text colour is chosen from the background when the block is added: black on the white
    // slide, and white once an asset is the background, as the rich-text block further down shows.
    EXPECT_EQ(slide.textBlocks.at(0).style.colorHex, QStringLiteral("#000000")); // on white
    EXPECT_EQ(slide.richTextBlocks.at(0).text, QStringLiteral("New rich text"));
    // Each new block is listed in front of those before it.
    EXPECT_EQ(slide.canvasObjectOrder,
              (QList<CanvasObjectReference>{
                  ref(CanvasObjectReferenceKind::textBlock, "text-1"),
                  ref(CanvasObjectReferenceKind::textBlock, "text-2"),
                  ref(CanvasObjectReferenceKind::richTextBlock, "rich-text-1")}));

    slideAt(envelope, 0).background = SlideBackground::asset(QStringLiteral("a"));
    appendRichTextBlock(kSlide, envelope);
    EXPECT_EQ(slideAt(envelope, 0).richTextBlocks.at(1).baseStyle.colorHex,
              QStringLiteral("#FFFFFF"));

    const ProjectEnvelope before = envelope;
    EXPECT_EQ(appendTextBlock(QStringLiteral("nothing"), envelope), std::nullopt);
    EXPECT_EQ(envelope, before);
}

TEST(ProjectMutationsText, SetAppliesTheLimits)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    appendTextBlock(kSlide, envelope);
    TextBlock block = slideAt(envelope, 0).textBlocks.at(0);
    // The id inside the block is ignored in favour of the one passed to the setter, so an edit
    // cannot rename a block and break references to it.
    block.id = QStringLiteral("other");
    block.style.fontSize = 8;
    block.style.fontWeight = 1000;
    block.style.lineHeight = 3;
    block.style.letterSpacing = -50;
    block.opacity = 1.5;
    // The frame reaches from 0.9 to 1.1, past the right edge. It is moved and not narrowed, to x =
    // 1 - 0.2 = 0.8, which is compared with a tolerance because it is a computed value.
    block.frame = UnitRect{0.9, 0.1, 0.2, 0.1};
    setTextBlock(block, QStringLiteral("text-1"), kSlide, envelope);
    const TextBlock& stored = slideAt(envelope, 0).textBlocks.at(0);
    EXPECT_EQ(stored.id, QStringLiteral("text-1"));
    EXPECT_EQ(stored.style.fontSize, 12);
    EXPECT_EQ(stored.style.fontWeight, 900);
    EXPECT_EQ(stored.style.lineHeight, 2.4);
    EXPECT_EQ(stored.style.letterSpacing, -20);
    EXPECT_EQ(stored.opacity, 1);
    EXPECT_DOUBLE_EQ(stored.frame.x, 0.8);

    appendRichTextBlock(kSlide, envelope);
    RichTextBlock rich = slideAt(envelope, 0).richTextBlocks.at(0);
    // The first run's size of 500 is cut to 320. The second sets no size, and it must stay unset,
    // because a filled-in limit would override the block's base style.
    rich.runs = {RichTextRun{{0, 3}, RichTextRunStyle{.fontSize = 500}},
                 RichTextRun{{4, 3}, RichTextRunStyle{.isItalic = true}}};
    setRichTextBlock(rich, QStringLiteral("rich-text-1"), kSlide, envelope);
    const RichTextBlock& storedRich = slideAt(envelope, 0).richTextBlocks.at(0);
    ASSERT_EQ(storedRich.runs.size(), 2);
    EXPECT_EQ(storedRich.runs.at(0).style.fontSize, 320.0);
    EXPECT_EQ(storedRich.runs.at(1).style.fontSize, std::nullopt);
}

TEST(ProjectMutationsText, DuplicateAndDelete)
{
    ProjectEnvelope envelope = envelopeWithSlides(1);
    appendTextBlock(kSlide, envelope);
    appendTextBlock(kSlide, envelope);
    // Written directly, because setTextBlock would already have moved this frame inside the slide.
    // The copy shows that duplicating applies the limit as well.
    slideAt(envelope, 0).textBlocks[0].frame = UnitRect{0.9, 0.2, 0.2, 0.1};
    slideAt(envelope, 0).textBlocks[0].isLocked = true;
    EXPECT_EQ(duplicateTextBlock(QStringLiteral("text-1"), kSlide, envelope),
              QStringLiteral("text-3"));
    const TextBlock& copy = slideAt(envelope, 0).textBlocks.at(2);
    EXPECT_DOUBLE_EQ(copy.frame.x, 0.8);
    EXPECT_EQ(copy.zIndex, 2);
    EXPECT_TRUE(copy.isLocked);

    // Deleting an id that names nothing still renumbers.
    slideAt(envelope, 0).textBlocks[1].zIndex = 40;
    deleteTextBlock(QStringLiteral("missing"), kSlide, envelope);
    EXPECT_EQ(slideAt(envelope, 0).textBlocks.at(1).zIndex, 1);
    deleteTextBlock(QStringLiteral("text-1"), kSlide, envelope);
    ASSERT_EQ(slideAt(envelope, 0).textBlocks.size(), 2);
    EXPECT_EQ(slideAt(envelope, 0).textBlocks.at(1).id, QStringLiteral("text-3"));
    // Positions are counted anew after the delete, so "text-3" drops from 2 to 1.
    EXPECT_EQ(slideAt(envelope, 0).textBlocks.at(1).zIndex, 1);
}

// The rich-text block takes the text block's place in the layering, whether the stored order
// lists it or the slide still uses the legacy order.
TEST(ProjectMutationsText, ConversionKeepsThePlaceInTheCanvasOrderAndGroups)
{
    for (const bool storedOrder : {true, false}) {
        SCOPED_TRACE(storedOrder ? "stored order" : "legacy order");
        ProjectEnvelope envelope = envelopeWithSlides(1);
        appendTextBlock(kSlide, envelope);                            // text-1
        appendTextBlock(kSlide, envelope);                            // text-2
        appendShapeOverlay(ShapeOverlayKind::star, kSlide, envelope); // shape-1
        Slide& slide = slideAt(envelope, 0);
        slide.textBlocks[0].objectName = QStringLiteral("Headline");
        slide.textBlocks[0].style.fontSize = 99;
        // The shape stands between the two text blocks. A conversion that removed "text-1" and
        // added the new block at the end would give a different order and fail below.
        if (storedOrder)
            slide.canvasObjectOrder = {ref(Kind::textBlock, "text-1"),
                                       ref(Kind::shapeOverlay, "shape-1"),
                                       ref(Kind::textBlock, "text-2")};
        createObjectGroup(QStringLiteral("Pair"),
                          {ref(Kind::textBlock, "text-1"), ref(Kind::shapeOverlay, "shape-1")},
                          kSlide, envelope);
        // Read before the conversion, while "text-1" is still listed. Swapping that single entry
        // then gives the expected order, with the other entries where they were.
        QList<CanvasObjectReference> expected = slideAt(envelope, 0).sanitizedCanvasObjectOrder();

        const std::optional<QString> id =
            convertTextBlockToRichTextBlock(QStringLiteral("text-1"), kSlide, envelope);
        ASSERT_EQ(id, QStringLiteral("rich-text-1"));
        const Slide& converted = slideAt(envelope, 0);
        expected.replace(expected.indexOf(ref(Kind::textBlock, "text-1")),
                         ref(Kind::richTextBlock, "rich-text-1"));
        EXPECT_EQ(converted.sanitizedCanvasObjectOrder(), expected);

        ASSERT_EQ(converted.objectGroups.size(), 1);
        // The group must follow the block to its new kind and id. The member keeps its place, and
        // the shape is untouched.
        EXPECT_EQ(converted.objectGroups.at(0).members,
                  (QList<CanvasObjectReference>{ref(Kind::richTextBlock, "rich-text-1"),
                                                ref(Kind::shapeOverlay, "shape-1")}));
        const RichTextBlock& block = converted.richTextBlocks.at(0);
        // The name "Headline" is not carried over, but the text and the style are: the font size
        // of 99 becomes part of the base style, so no runs are needed.
        EXPECT_EQ(block.objectName, std::nullopt);
        EXPECT_EQ(block.baseStyle.fontSize, 99);
        EXPECT_TRUE(block.runs.isEmpty());
        EXPECT_EQ(block.text, QStringLiteral("New text"));
        ASSERT_EQ(converted.textBlocks.size(), 1);
        // The remaining "text-2" moves down from 1 to 0, since the converted block no longer
        // counts among the text blocks.
        EXPECT_EQ(converted.textBlocks.at(0).zIndex, 0);
    }
}
