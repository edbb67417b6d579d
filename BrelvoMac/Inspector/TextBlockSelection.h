#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CanvasObjectReference.h"
#include "model/Slide.h"

// Which text block the Text Blocks section shows, and the selection its commands leave behind.
namespace TextBlockSelection {

// A plain id naming a block wins; a rich-text id (even a stale one) hides the plain blocks;
// with neither, the first plain block.
std::optional<TextBlock> shownTextBlock(const Slide& slide,
                                        const std::optional<QString>& selectedTextBlockId,
                                        const std::optional<QString>& selectedRichTextBlockId);
// The first rich-text block shows only when nothing is selected and no plain block exists.
std::optional<RichTextBlock>
shownRichTextBlock(const Slide& slide, const std::optional<QString>& selectedTextBlockId,
                   const std::optional<QString>& selectedRichTextBlockId);

// The first other block of the list as it was before the delete, or none.
template <typename Block>
std::optional<QString> neighbourAfterDelete(const QList<Block>& blocksBefore,
                                            const QString& deletedId)
{
    for (const Block& block : blocksBefore) {
        if (block.id != deletedId)
            return block.id;
    }
    return std::nullopt;
}

// Picker titles: the object name, else the text's first 28 characters, else "Text <n>".
QStringList textBlockTitles(const Slide& slide);
QStringList richTextBlockTitles(const Slide& slide);

// Which of the four arrange buttons (to back, backward, forward, to front) can act.
struct ArrangeAvailability
{
    bool toBack = false;
    bool backward = false;
    bool forward = false;
    bool toFront = false;

    bool operator==(const ArrangeAvailability&) const = default;
};
ArrangeAvailability arrangeAvailability(const CanvasObjectReference& reference, const Slide& slide);

} // namespace TextBlockSelection
