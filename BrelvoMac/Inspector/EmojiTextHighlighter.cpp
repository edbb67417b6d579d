/*
 * Gives the emoji font to those emoji runs of a paragraph that the font covers; other runs, and
 * all text when no emoji font is installed, keep their format.
 */
#include "BrelvoMac/Inspector/EmojiTextHighlighter.h"

#include "rendering/EmojiTextRuns.h"

void EmojiTextHighlighter::highlightBlock(const QString& text)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        return;
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{EmojiTextRuns::emojiFamily()});
    emoji.setFontStyleStrategy(QFont::NoFontMerging);
    for (const EmojiTextRuns::Run& run : EmojiTextRuns::find(text)) {
        if (EmojiTextRuns::emojiFontCovers(QStringView(text).mid(run.location, run.length)))
            setFormat(int(run.location), int(run.length), emoji);
    }
}
