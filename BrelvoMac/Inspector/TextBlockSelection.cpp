/*
 * Turns the two optional selected ids of a slide into the block to show, and supplies the picker
 * titles and arrange states that go with it. The plain and the rich-text lookup both return copies
 * and can both succeed when each id names a block, so a caller that shows one block has to ask for
 * one kind first. Nothing here changes the slide or the selection.
 */
#include "BrelvoMac/Inspector/TextBlockSelection.h"

#include <QCoreApplication>

#include "canvas/CanvasObjectDisplayLabel.h"
#include "model/CanvasObjectLookup.h"

namespace {

// An absent id and an id that matches no block give the same empty result.
template <typename Block>
std::optional<Block> blockWithId(const QList<Block>& blocks, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const Block& block : blocks) {
        if (block.id == *id)
            return block;
    }
    return std::nullopt;
}

// `fallback` holds "%1" for the block's position counted from 1.
template <typename Block> QStringList titles(const QList<Block>& blocks, const char* fallbackFormat)
{
    // One title per block in the same order, so callers can pair titles and blocks by index.
    QStringList result;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString fallback =
            QCoreApplication::translate("TextBlocksInspector", fallbackFormat).arg(i + 1);
        result.append(
            CanvasObjectDisplayLabel::title(blocks[i].objectName, blocks[i].text, fallback));
    }
    return result;
}

} // namespace

namespace TextBlockSelection {

std::optional<TextBlock> shownTextBlock(const Slide& slide,
                                        const std::optional<QString>& selectedTextBlockId,
                                        const std::optional<QString>& selectedRichTextBlockId)
{
    if (auto block = blockWithId(slide.textBlocks, selectedTextBlockId))
        return block;
    // A plain id that names no block falls through to the first plain block, unless a rich-text id
    // is present.
    if (selectedRichTextBlockId || slide.textBlocks.isEmpty())
        return std::nullopt;
    return slide.textBlocks.first();
}

std::optional<RichTextBlock>
shownRichTextBlock(const Slide& slide, const std::optional<QString>& selectedTextBlockId,
                   const std::optional<QString>& selectedRichTextBlockId)
{
    if (auto block = blockWithId(slide.richTextBlocks, selectedRichTextBlockId))
        return block;
    if (selectedTextBlockId || !slide.textBlocks.isEmpty() || slide.richTextBlocks.isEmpty())
        return std::nullopt;
    return slide.richTextBlocks.first();
}

QStringList textBlockTitles(const Slide& slide)
{
    return titles(slide.textBlocks, QT_TRANSLATE_NOOP("TextBlocksInspector", "Text %1"));
}

QStringList richTextBlockTitles(const Slide& slide)
{
    return titles(slide.richTextBlocks, QT_TRANSLATE_NOOP("TextBlocksInspector", "Rich Text %1"));
}

ArrangeAvailability arrangeAvailability(const CanvasObjectReference& reference, const Slide& slide)
{
    const CanvasObjectLayerState state = CanvasObjectLayerState::make(reference, slide);
    // A block at the back with others in front gives {false, false, true, true}.
    return {!state.isBackmost, !state.isBackmost, !state.isFrontmost, !state.isFrontmost};
}

} // namespace TextBlockSelection
