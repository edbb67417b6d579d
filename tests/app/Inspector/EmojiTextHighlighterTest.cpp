/*
 * Checks that an emoji made of several code points is drawn as one colour glyph in two Qt editors.
 * For the multi-line editor the test reads the glyph runs of the laid-out paragraph; for the
 * one-line editor it measures where the cursor lands after the text. Both tests skip themselves
 * when no colour-emoji font is installed, since neither measurement would then tell anything.
 */
#include "BrelvoMac/Inspector/EmojiTextHighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "BrelvoMac/Inspector/TextBoxWell.h"
#include "BrelvoMac/Inspector/TypingLineEdit.h"
#include "rendering/EmojiTextRuns.h"

namespace {

// The glyph runs the field draws its first paragraph with.
QList<QGlyphRun> shownRuns(QPlainTextEdit& field)
{
    const QTextBlock block = field.document()->firstBlock();
    field.document()->documentLayout()->blockBoundingRect(block); // lays the paragraph out
    QList<QGlyphRun> runs;
    // A narrow field wraps the paragraph into several lines, so the runs of each line are
    // gathered.
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        runs.append(block.layout()->lineAt(i).glyphRuns());
    return runs;
}

} // namespace

TEST(EmojiTextHighlighter, TheTextFieldShowsEachSequenceAsOneColourGlyph)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    CommittingTextEdit field([](const QString&) {}, nullptr);
    const char* sequences[] = {"\U0001F3F3\uFE0F\u200D\U0001F308", "\u2764\uFE0F\u200D\U0001F525",
                               "\U0001F44D\U0001F3FD", "1\uFE0F\u20E3", "\U0001F1EB\U0001F1F7"};
    for (const char* sequence : sequences) {
        SCOPED_TRACE(sequence);
        field.present(QStringLiteral("block"), QStringLiteral("Hi ") + QString::fromUtf8(sequence) +
                                                   QStringLiteral(" there"));
        int emojiRuns = 0;
        for (const QGlyphRun& run : shownRuns(field)) {
            // The letters around the sequence come from another font family and must not be
            // counted.
            if (run.rawFont().familyName() != EmojiTextRuns::emojiFamily())
                continue;
            ++emojiRuns;
            // A sequence split into its parts gives more glyphs in a run or more runs, so both
            // counts have to be 1.
            EXPECT_EQ(run.glyphIndexes().size(), 1);
        }
        EXPECT_EQ(emojiRuns, 1);
    }
}

TEST(EmojiLineEditFormats, TheSlideTitleFieldShowsEachSequenceAsOneGlyph)
{
    if (!EmojiTextRuns::emojiFontInstalled())
        GTEST_SKIP() << "no colour-emoji font";
    // Each colour emoji is as wide as any other, so a sequence drawn whole ends where a single
    // emoji ends; one split into its parts ends further right.
    TypingLineEdit field;
    field.resize(600, 40);
    const auto endOf = [&field](const QString& text) {
        field.setText(text);
        // Cursor positions count UTF-16 units, as QString::size() does, so this is the end of the
        // text even after surrogate pairs.
        field.setCursorPosition(int(text.size()));
        return field.inputMethodQuery(Qt::ImCursorRectangle).toRectF().left();
    };
    const double single = endOf(QStringLiteral("Hi \U0001F600"));
    const char* sequences[] = {"\U0001F3F3\uFE0F\u200D\U0001F308", "\u2764\uFE0F\u200D\U0001F525",
                               "\U0001F44D\U0001F3FD", "1\uFE0F\u20E3", "\U0001F1EB\U0001F1F7"};
    for (const char* sequence : sequences) {
        SCOPED_TRACE(sequence);
        // Both texts start with "Hi ", so any difference comes from the emoji alone.
        EXPECT_NEAR(endOf(QStringLiteral("Hi ") + QString::fromUtf8(sequence)), single, 1);
    }
    // Typing keeps them whole, and the text stays the user's.
    field.setText(QStringLiteral("Hi "));
    field.setCursorPosition(3);
    field.insert(QString::fromUtf8("\U0001F44D\U0001F3FD"));
    EXPECT_EQ(field.text(), QString::fromUtf8("Hi \U0001F44D\U0001F3FD"));
    EXPECT_NEAR(field.inputMethodQuery(Qt::ImCursorRectangle).toRectF().left(), single, 1);
}
