#pragma once

#include <QString>

#include <optional>

#include "model/RichTextBlock.h"

// The island's half of the exchange with the document: which block the text view shows, and
// the local edit handed to the host and not yet seen coming back. The host stores edits
// synchronously and may clamp them, so the first update after a local edit settles it either
// way: the same fingerprint is acknowledged, any other is loaded.
class RichTextIslandSync
{
public:
    enum class UpdateAction {
        acknowledge, // our own edit came back as sent: leave the text view alone
        keep,        // the view already shows this block
        load,        // load the incoming block into the view
    };

    // Text, runs, base typography and the scale: what the text view draws. Frame, rotation,
    // opacity and the other object fields are left out, so changing them never reloads.
    static QString fingerprint(const RichTextBlock& block, double fontReferenceWidth);

    UpdateAction update(const RichTextBlock& incoming, double fontReferenceWidth);
    // The view now shows `block`.
    void loaded(const RichTextBlock& block, double fontReferenceWidth);
    // The text view decoded to `decoded`; true when it differs from the block last shown and so
    // goes to the host (and becomes pending).
    bool persist(const RichTextBlock& decoded, double fontReferenceWidth);

    const std::optional<RichTextBlock>& block() const { return m_block; }
    const std::optional<QString>& pendingFingerprint() const { return m_pendingFingerprint; }

private:
    std::optional<RichTextBlock> m_block;
    std::optional<QString> m_activeBlockId;
    std::optional<QString> m_renderedFingerprint;
    std::optional<QString> m_pendingFingerprint;
};
