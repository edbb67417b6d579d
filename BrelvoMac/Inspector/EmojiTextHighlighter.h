#pragma once

#include <QSyntaxHighlighter>

// Gives the emoji sequences of a text field's paragraphs the colour-emoji font alone, so that
// the field shows each sequence as one picture, as the canvas draws it: with font fallback the
// joiners and selectors would go to a text font and split it into its parts.
class EmojiTextHighlighter final : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override;
};
