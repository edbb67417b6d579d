#include "model/ProjectMutationsText.h"

#include <algorithm>
#include <utility>

#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsSupport.h"

namespace ProjectMutations {

namespace {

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

template <typename List> void removeAllWithId(List& items, const QString& id)
{
    items.removeIf([&id](const auto& item) { return item.id == id; });
}

} // namespace

TextStyle limitedTextStyle(const TextStyle& style)
{
    TextStyle limited = style;
    limited.fontSize = clamped(style.fontSize, 12, 320);
    limited.fontWeight = clamped(style.fontWeight, 100, 900);
    limited.lineHeight = clamped(style.lineHeight, 0.6, 2.4);
    limited.letterSpacing = clamped(style.letterSpacing, -20, 80);
    return limited;
}

void setTextBlock(const TextBlock& block, const QString& textBlockId, const QString& slideId,
                  ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return;
    const qsizetype index = indexOfId(reading->textBlocks, textBlockId);
    if (index < 0)
        return;
    TextBlock stored = block;
    stored.id = textBlockId;
    stored.frame =
        normalizedObjectFrame(block.frame, block.rotationDegrees, envelope.state.project);
    stored.style = limitedTextStyle(block.style);
    stored.opacity = clamped(block.opacity, 0, 1);
    if (reading->textBlocks.at(index) == stored)
        return;
    slideForWriting(envelope, slideId)->textBlocks[index] = std::move(stored);
}

std::optional<QString> appendTextBlock(const QString& slideId, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return std::nullopt;
    TextBlock block;
    block.id = nextTextBlockId(idsOf(slide->textBlocks));
    block.text = QStringLiteral("New text");
    block.style = TextBlock::defaultStyle();
    block.style.colorHex = defaultTextColor(slide->background);
    block.frame = UnitRect{0.18, 0.14, 0.64, 0.16};
    block.widthMode = TextWidthMode::manual;
    block.zIndex = slide->textBlocks.size();
    slide->textBlocks.append(block);
    listCanvasObjectInFront(CanvasObjectReference{CanvasObjectReferenceKind::textBlock, block.id},
                            *slide);
    return block.id;
}

std::optional<QString> duplicateTextBlock(const QString& id, const QString& slideId,
                                          ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return std::nullopt;
    const qsizetype index = indexOfId(reading->textBlocks, id);
    if (index < 0)
        return std::nullopt;
    TextBlock copy = reading->textBlocks.at(index);
    copy.id = nextTextBlockId(idsOf(reading->textBlocks));
    copy.frame = duplicatedFrame(copy.frame);
    copy.zIndex = reading->textBlocks.size();
    const QString newId = copy.id;
    Slide* slide = slideForWriting(envelope, slideId);
    slide->textBlocks.append(std::move(copy));
    normalizeTextBlockZIndexes(slide->textBlocks);
    listCanvasObjectInFront(CanvasObjectReference{CanvasObjectReferenceKind::textBlock, newId},
                            *slide);
    return newId;
}

void deleteTextBlock(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return;
    removeAllWithId(slide->textBlocks, id);
    normalizeTextBlockZIndexes(slide->textBlocks);
    unlistCanvasObject(CanvasObjectReference{CanvasObjectReferenceKind::textBlock, id}, *slide);
    pruneObjectGroups(*slide);
}

std::optional<QString> convertTextBlockToRichTextBlock(const QString& id, const QString& slideId,
                                                       ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return std::nullopt;
    const qsizetype index = indexOfId(reading->textBlocks, id);
    if (index < 0)
        return std::nullopt;
    const CanvasObjectReference oldReference{CanvasObjectReferenceKind::textBlock, id};
    // Read before the text block goes, so that the new block can take its place.
    QList<CanvasObjectReference> order = reading->sanitizedCanvasObjectOrder();

    Slide* slide = slideForWriting(envelope, slideId);
    const TextBlock source = slide->textBlocks.takeAt(index);
    RichTextBlock block;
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
    const CanvasObjectReference newReference{CanvasObjectReferenceKind::richTextBlock, block.id};
    slide->richTextBlocks.append(std::move(block));
    std::stable_sort(slide->richTextBlocks.begin(), slide->richTextBlocks.end(),
                     [](const RichTextBlock& a, const RichTextBlock& b) {
                         return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.id < b.id;
                     });

    for (CanvasObjectGroup& group : slide->objectGroups) {
        for (CanvasObjectReference& member : group.members) {
            if (member == oldReference)
                member = newReference;
        }
    }
    std::replace(order.begin(), order.end(), oldReference, newReference);
    slide->canvasObjectOrder = std::move(order);

    normalizeTextBlockZIndexes(slide->textBlocks);
    normalizeRichTextBlockZIndexes(slide->richTextBlocks);
    pruneObjectGroups(*slide);
    return newReference.id;
}

RichTextBlock normalizedRichTextBlock(const RichTextBlock& block, const QString& id,
                                      const Project& project)
{
    RichTextBlock normalized = block;
    normalized.id = id;
    normalized.frame = normalizedObjectFrame(block.frame, block.rotationDegrees, project);
    normalized.baseStyle = limitedTextStyle(block.baseStyle);
    normalized.opacity = clamped(block.opacity, 0, 1);
    QList<RichTextRun> runs = block.runs;
    for (RichTextRun& run : runs)
        run.style = limitedRunStyle(run.style);
    normalized.runs = RichTextBlock::normalizedRuns(normalized.text, runs);
    return normalized;
}

void setRichTextBlock(const RichTextBlock& block, const QString& richTextBlockId,
                      const QString& slideId, ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return;
    const qsizetype index = indexOfId(reading->richTextBlocks, richTextBlockId);
    if (index < 0)
        return;
    RichTextBlock stored = normalizedRichTextBlock(block, richTextBlockId, envelope.state.project);
    if (reading->richTextBlocks.at(index) == stored)
        return;
    slideForWriting(envelope, slideId)->richTextBlocks[index] = std::move(stored);
}

std::optional<QString> appendRichTextBlock(const QString& slideId, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return std::nullopt;
    RichTextBlock block;
    block.id = nextRichTextBlockId(idsOf(slide->richTextBlocks));
    block.text = QStringLiteral("New rich text");
    block.runs = RichTextBlock::normalizedRuns(block.text, {});
    block.baseStyle = RichTextBlock::defaultBaseStyle();
    block.baseStyle.colorHex = defaultTextColor(slide->background);
    block.frame = UnitRect{0.18, 0.14, 0.64, 0.16};
    block.widthMode = TextWidthMode::manual;
    block.zIndex = slide->richTextBlocks.size();
    slide->richTextBlocks.append(block);
    listCanvasObjectInFront(
        CanvasObjectReference{CanvasObjectReferenceKind::richTextBlock, block.id}, *slide);
    return block.id;
}

std::optional<QString> duplicateRichTextBlock(const QString& id, const QString& slideId,
                                              ProjectEnvelope& envelope)
{
    const Slide* reading = slideForReading(envelope, slideId);
    if (!reading)
        return std::nullopt;
    const qsizetype index = indexOfId(reading->richTextBlocks, id);
    if (index < 0)
        return std::nullopt;
    RichTextBlock copy = reading->richTextBlocks.at(index);
    copy.id = nextRichTextBlockId(idsOf(reading->richTextBlocks));
    copy.frame = duplicatedFrame(copy.frame);
    copy.zIndex = reading->richTextBlocks.size();
    copy.runs = RichTextBlock::normalizedRuns(copy.text, copy.runs);
    const QString newId = copy.id;
    Slide* slide = slideForWriting(envelope, slideId);
    slide->richTextBlocks.append(std::move(copy));
    normalizeRichTextBlockZIndexes(slide->richTextBlocks);
    listCanvasObjectInFront(CanvasObjectReference{CanvasObjectReferenceKind::richTextBlock, newId},
                            *slide);
    return newId;
}

void deleteRichTextBlock(const QString& id, const QString& slideId, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return;
    removeAllWithId(slide->richTextBlocks, id);
    normalizeRichTextBlockZIndexes(slide->richTextBlocks);
    unlistCanvasObject(CanvasObjectReference{CanvasObjectReferenceKind::richTextBlock, id}, *slide);
    pruneObjectGroups(*slide);
}

} // namespace ProjectMutations
