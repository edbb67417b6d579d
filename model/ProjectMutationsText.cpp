/*
 * Edits the plain and rich text blocks of a slide in the envelope it is given. Setting, copying
 * and deleting wrap the block or its id with its kind and pass it to the operations shared by the
 * canvas object kinds, while appending first picks a text colour from the slide's background.
 * Conversion to rich text works on the slide directly, because it touches two block lists, the
 * groups and the canvas order together. The storedObject overloads hold the rules for a block's
 * stored form: normalised placement first, then the text limits, and for rich text the runs last.
 */
#include "model/ProjectMutationsText.h"

#include <algorithm>
#include <utility>

#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsObjects.h"
#include "model/ProjectMutationsSupport.h"

namespace ProjectMutations {

namespace {

// A run style overrides just the fields it sets, so an unset field stays unset instead of gaining
// a limit value. A run with font size 400 and no weight comes out with size 320 and still no
// weight.
RichTextRunStyle limitedRunStyle(RichTextRunStyle style)
{
    if (style.fontSize)
        style.fontSize = clamped(*style.fontSize, 12, 320);
    if (style.fontWeight)
        style.fontWeight = clamped(*style.fontWeight, 100, 900);
    if (style.letterSpacing)
        style.letterSpacing = clamped(*style.letterSpacing, -20, 80);
    return style;
}

// A new text object of either kind keeps its kind's defaults, its style coloured to read on
// the slide's background.
template <class Block>
std::optional<QString> appendNewText(Block block, TextStyle Block::*style, const QString& slideId,
                                     ProjectEnvelope& envelope)
{
    // The const lookup lets a missing slide end the call before the envelope is touched. The
    // member pointer `style` selects TextBlock::style or RichTextBlock::baseStyle, and the colour
    // has to be set before the block is moved into the object below.
    const Slide* slide = slideForReading(envelope, slideId);
    if (!slide)
        return std::nullopt;
    (block.*style).colorHex = defaultTextColor(slide->background);
    return appendObject(CanvasComponentObject(std::move(block)), slideId, envelope);
}

} // namespace

// Starts from a copy so that fields without a limit, such as the colour, pass through unchanged. A
// line height of 3 becomes 2.4 and a weight of 50 becomes 100.
TextStyle limitedTextStyle(const TextStyle& style)
{
    TextStyle limited = style;
    limited.fontSize = clamped(style.fontSize, 12, 320);
    limited.fontWeight = clamped(style.fontWeight, 100, 900);
    limited.lineHeight = clamped(style.lineHeight, 0.6, 2.4);
    limited.letterSpacing = clamped(style.letterSpacing, -20, 80);
    return limited;
}

// The frame is normalised with the block's own rotation, and the other fields come over with the
// copy. The RichTextBlock overload below has the same parameters, so the block's type selects the
// rules.
TextBlock storedObject(const TextBlock& block, const QString& id, const Project& project)
{
    TextBlock stored = withStoredPlacement(block, id, block.frame, project);
    stored.style = limitedTextStyle(block.style);
    return stored;
}

void setTextBlock(const TextBlock& block, const QString& textBlockId, const QString& slideId,
                  ProjectEnvelope& envelope)
{
    setObject(CanvasComponentObject(block), textBlockId, slideId, envelope);
}

std::optional<QString> appendTextBlock(const QString& slideId, ProjectEnvelope& envelope)
{
    return appendNewText(TextBlock{.text = QStringLiteral("New text")}, &TextBlock::style, slideId,
                         envelope);
}

std::optional<QString> appendTextBlock(const QString& text, const QString& slideId,
                                       ProjectEnvelope& envelope)
{
    return appendNewText(TextBlock{.text = text}, &TextBlock::style, slideId, envelope);
}

// The kind travels with the id because duplicateObject serves both kinds of text.
std::optional<QString> duplicateTextBlock(const QString& id, const QString& slideId,
                                          ProjectEnvelope& envelope)
{
    return duplicateObject({CanvasObjectReferenceKind::textBlock, id}, slideId, envelope);
}

void deleteTextBlock(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject({CanvasObjectReferenceKind::textBlock, id}, slideId, envelope);
}

std::optional<QString> convertTextBlockToRichTextBlock(const QString& id, const QString& slideId,
                                                       ProjectEnvelope& envelope)
{
    // Both checks read through const access, so an unknown slide or block returns before
    // slideForWriting can detach the slide list.
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return std::nullopt;
    const qsizetype index = indexOfId(reading->textBlocks, id);
    if (index < 0)
        return std::nullopt;
    const CanvasObjectReference oldReference{CanvasObjectReferenceKind::textBlock, id};
    // Read before the text block goes, so that the new block can take its place.
    QList<CanvasObjectReference> order = reading->sanitizedCanvasObjectOrder();

    // Detaching may move the slides to a new buffer, so `reading` must not be used from here on.
    // The index stays valid, since both lookups pick the first slide with the id and nothing has
    // changed in between.
    Slide* slide = slideForWriting(envelope, slideId);
    const TextBlock source = slide->textBlocks.takeAt(index);
    RichTextBlock block;
    // The new id is chosen against this slide's rich text blocks, so it has to be taken before the
    // block joins them.
    block.id = nextRichTextBlockId(idsOf(slide->richTextBlocks));
    block.text = source.text;
    block.runs = RichTextBlock::normalizedRuns(block.text, {});
    block.baseStyle = source.style;
    block.frame = source.frame;
    block.widthMode = source.widthMode;
    block.rotationDegrees = source.rotationDegrees;
    block.opacity = source.opacity;
    block.effect = source.effect;
    block.zIndex = source.zIndex;
    block.isVisible = source.isVisible;
    block.isLocked = source.isLocked;
    block.groupId = source.groupId;
    // Built before the move below, which may leave block.id empty.
    const CanvasObjectReference newReference{CanvasObjectReferenceKind::richTextBlock, block.id};
    slide->richTextBlocks.append(std::move(block));
    // The block was appended at the end but keeps its old zIndex, a position among the text
    // blocks, so it can tie with a rich text block. The id settles a tie: with zIndex 1 on both,
    // the smaller id comes first.
    std::stable_sort(slide->richTextBlocks.begin(), slide->richTextBlocks.end(),
                     [](const RichTextBlock& a, const RichTextBlock& b) {
                         return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.id < b.id;
                     });

    // Group membership is handed over before pruneObjectGroups runs, since the old reference names
    // a block that has already left the slide.
    for (CanvasObjectGroup& group : slide->objectGroups) {
        for (CanvasObjectReference& member : group.members) {
            if (member == oldReference)
                member = newReference;
        }
    }
    // Swapping in place keeps the depth: an order of text block, image becomes new rich text
    // block, image.
    std::replace(order.begin(), order.end(), oldReference, newReference);
    slide->canvasObjectOrder = std::move(order);

    // One list lost a block and the other gained one, so both kinds need their numbering closed up
    // again.
    normalizeTextBlockZIndexes(slide->textBlocks);
    normalizeRichTextBlockZIndexes(slide->richTextBlocks);
    pruneObjectGroups(*slide);
    return newReference.id;
}

RichTextBlock normalizedRichTextBlock(const RichTextBlock& block, const QString& id,
                                      const Project& project)
{
    RichTextBlock normalized = withStoredPlacement(block, id, block.frame, project);
    normalized.baseStyle = limitedTextStyle(block.baseStyle);
    QList<RichTextRun> runs = block.runs;
    // Limits go on before the runs are made canonical, so that normalizedRuns sees the final
    // styles: two runs of sizes 400 and 500 both arrive there as 320.
    for (RichTextRun& run : runs)
        run.style = limitedRunStyle(run.style);
    normalized.runs = RichTextBlock::normalizedRuns(normalized.text, runs);
    return normalized;
}

RichTextBlock storedObject(const RichTextBlock& block, const QString& id, const Project& project)
{
    return normalizedRichTextBlock(block, id, project);
}

void setRichTextBlock(const RichTextBlock& block, const QString& richTextBlockId,
                      const QString& slideId, ProjectEnvelope& envelope)
{
    setObject(CanvasComponentObject(block), richTextBlockId, slideId, envelope);
}

std::optional<QString> appendRichTextBlock(const QString& slideId, ProjectEnvelope& envelope)
{
    return appendNewText(RichTextBlock{.text = QStringLiteral("New rich text")},
                         &RichTextBlock::baseStyle, slideId, envelope);
}

std::optional<QString> duplicateRichTextBlock(const QString& id, const QString& slideId,
                                              ProjectEnvelope& envelope)
{
    return duplicateObject({CanvasObjectReferenceKind::richTextBlock, id}, slideId, envelope);
}

void deleteRichTextBlock(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    deleteObject({CanvasObjectReferenceKind::richTextBlock, id}, slideId, envelope);
}

} // namespace ProjectMutations
