#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Gives the emoji sequences of a one-line field the colour-emoji font alone, so that the field
// shows each sequence as one picture, as the canvas draws it: with font fallback the joiners
// and selectors go to a text font and split it into its parts. A line edit takes formats only
// from input method events, so they come as one carrying no text, after each change of the
// text and never while an input method composes.
class EmojiLineEditFormats final : public QObject
{
public:
    // Owned by the field.
    explicit EmojiLineEditFormats(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QLineEdit* m_field;
    QString m_text; // the text the formats were made for
    bool m_composing = false;
    bool m_applying = false;
    bool m_formatted = false;
};
