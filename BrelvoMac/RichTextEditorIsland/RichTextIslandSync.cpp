/*
 * Decides whether a block coming from the host has to be loaded into the text view, by comparing
 * strings built from what affects its drawing. A load is recorded as the rendered state, a local
 * edit as both rendered and pending, and the next update for that block uses up the pending one.
 * When the answer is to load, the shown block isn't recorded here, so the caller has to fill the
 * view and then report it as loaded.
 */
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandSync.h"

#include <QStringList>

namespace {

QString number(double value)
{
    // Seventeen significant digits tell any two different finite doubles apart, so even the
    // smallest change of a size shows.
    return QString::number(value, 'g', 17);
}

QString optionalText(const std::optional<QString>& text)
{
    // A leading mark keeps an absent value apart from an empty one.
    return text ? u'=' + *text : QString();
}

QString optionalNumber(const std::optional<double>& value)
{
    return value ? number(*value) : QString();
}

QString optionalFlag(const std::optional<bool>& value)
{
    // Three outcomes: empty for not set, "0" for set to off and "1" for set to on.
    return value ? (*value ? QStringLiteral("1") : QStringLiteral("0")) : QString();
}

QString runsText(const QList<RichTextRun>& runs)
{
    QStringList parts;
    for (const RichTextRun& run : runs) {
        const RichTextRunStyle& s = run.style;
        // Absent values keep their empty slot, so a value's place tells which property it is.
        // Fields, runs and the outer list each have their own separator, which keeps the levels
        // apart.
        parts.append(QStringList{QString::number(run.range.location),
                                 QString::number(run.range.length), optionalText(s.fontName),
                                 optionalNumber(s.fontSize), optionalNumber(s.fontWeight),
                                 optionalFlag(s.isItalic), optionalFlag(s.isUnderlined),
                                 optionalText(s.colorHex), optionalNumber(s.letterSpacing)}
                         .join(u'\x1e'));
    }
    return parts.join(u'\x1d');
}

} // namespace

QString RichTextIslandSync::fingerprint(const RichTextBlock& block, double fontReferenceWidth)
{
    const TextStyle& style = block.baseStyle;
    return QStringList{block.id,
                       block.text,
                       runsText(block.runs),
                       style.fontName.value_or(QString()),
                       number(style.fontSize),
                       number(style.fontWeight),
                       number(style.lineHeight),
                       number(style.letterSpacing),
                       style.colorHex,
                       rawValue(style.alignment),
                       number(fontReferenceWidth)}
        .join(u'\x1f');
}

RichTextIslandSync::UpdateAction RichTextIslandSync::update(const RichTextBlock& incoming,
                                                            double fontReferenceWidth)
{
    const QString incomingFingerprint = fingerprint(incoming, fontReferenceWidth);
    // Nothing shown yet, or another block: its text has to be loaded whatever is pending.
    if (!m_activeBlockId || *m_activeBlockId != incoming.id)
        return UpdateAction::load;
    if (m_pendingFingerprint) {
        const bool isOurs = *m_pendingFingerprint == incomingFingerprint;
        // Cleared on either outcome, so an edit is matched against one update only.
        m_pendingFingerprint.reset();
        if (isOurs) {
            m_block = incoming;
            m_renderedFingerprint = incomingFingerprint;
            return UpdateAction::acknowledge;
        }
        // The host stored something else (a clamp): follow the document.
        return UpdateAction::load;
    }
    return m_renderedFingerprint == incomingFingerprint ? UpdateAction::keep : UpdateAction::load;
}

void RichTextIslandSync::loaded(const RichTextBlock& block, double fontReferenceWidth)
{
    m_block = block;
    m_activeBlockId = block.id;
    m_renderedFingerprint = fingerprint(block, fontReferenceWidth);
    m_pendingFingerprint.reset();
}

bool RichTextIslandSync::persist(const RichTextBlock& decoded, double fontReferenceWidth)
{
    if (!m_block)
        return false;
    // Only text and runs are compared, so a difference in other fields alone is not an edit.
    if (decoded.text == m_block->text && decoded.runs == m_block->runs)
        return false;
    m_block = decoded;
    m_activeBlockId = decoded.id;
    // The view already shows the edit, so it counts as rendered too.
    m_renderedFingerprint = m_pendingFingerprint = fingerprint(decoded, fontReferenceWidth);
    return true;
}
