#pragma once

#include <QString>

#include <optional>

#include "BrelvoMac/Inspector/RichTextTypographyValues.h"
#include "model/RichTextBlock.h"
#include "model/RichTextInlineStyleEngine.h"

// The rich-text typography controls of the inspector: what they show for a block, and what a
// change stores. Where runs already override an attribute the change goes to the whole text as
// an inline command, so the base style stays; otherwise the base style takes it.
namespace RichTextTypographyEdits {

// What the controls show for a block, with which of the values are mixed.
struct Shown
{
    // The font of the whole text, none for the system font; the base font while it is mixed.
    std::optional<QString> fontName;
    // The first piece's values, the base style's for an empty text.
    double fontSize = 0;
    double fontWeight = 0;
    double letterSpacing = 0;
    QString colorHex;
    RichTextTypographyMixedState mixed;

    bool operator==(const Shown&) const = default;
};
Shown shown(const RichTextBlock& block);

// What `shown` reads of a block, its characters aside: the base style and, in order, the
// styles and unstyled gaps that cover the text. Typing inside a run keeps the key; none when
// the runs are not in the stored (sorted, disjoint, non-empty, in range) form.
struct StyleKey
{
    TextStyle baseStyle;
    bool isEmpty = true;
    QList<std::optional<RichTextRunStyle>> pieces; // none for an unstyled gap

    bool operator==(const StyleKey&) const = default;
};
std::optional<StyleKey> styleKey(const RichTextBlock& block);

// `shown` of the last block asked for, computed again only when its style key changes.
class ShownCache
{
public:
    const Shown& of(const RichTextBlock& block);

private:
    std::optional<StyleKey> m_key;
    Shown m_shown;
};

struct Write
{
    RichTextBlock block;                // the block to store, runs normalised
    bool clearsInlineSelection = false; // a whole-text command ran
};

// One of the five typography commands (font name, size, weight, letter spacing, colour); none
// while the block is edited on the canvas, for another command, or for a whole-text command on
// an empty text.
std::optional<Write> write(const RichTextBlock& block, const RichTextInlineStyleCommand& command,
                           bool isEditingOnCanvas);

// The command over the whole text; none for an empty text.
std::optional<RichTextBlock> applyingToWholeText(const RichTextBlock& block,
                                                 const RichTextInlineStyleCommand& command);

} // namespace RichTextTypographyEdits
