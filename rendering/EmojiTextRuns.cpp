#include "rendering/EmojiTextRuns.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <algorithm>
#include <unicode/uchar.h>

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kCombiningKeycap = 0x20E3;
constexpr char32_t kBlackFlag = 0x1F3F4;

bool has(char32_t c, UProperty property)
{
    return u_hasBinaryProperty(UChar32(c), property);
}

bool isTag(char32_t c)
{
    return c >= 0xE0020 && c <= 0xE007F;
}

bool isKeycapBase(char32_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'#' || c == u'*';
}

// Code points of a string read one at a time, by UTF-16 index; a lone surrogate reads as
// itself.
class CodePoints
{
public:
    explicit CodePoints(QStringView text)
        : m_text(text)
    {}
    qsizetype size() const { return m_text.size(); }
    char32_t at(qsizetype index) const
    {
        if (index >= m_text.size())
            return 0;
        const QChar c = m_text[index];
        if (c.isHighSurrogate() && index + 1 < m_text.size() && m_text[index + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_text[index + 1]);
        return c.unicode();
    }
    qsizetype after(qsizetype index) const { return index + (at(index) > 0xFFFF ? 2 : 1); }

private:
    QStringView m_text;
};

// The end of the emoji element that starts at index (a character with what modifies it), or -1
// when no emoji starts there. After a joiner any pictograph continues the sequence.
qsizetype elementEnd(const CodePoints& text, qsizetype index, bool afterJoiner)
{
    const char32_t c = text.at(index);
    qsizetype end = text.after(index);
    const char32_t next = text.at(end);
    if (has(c, UCHAR_REGIONAL_INDICATOR))
        return has(next, UCHAR_REGIONAL_INDICATOR) ? text.after(end) : end;
    if (isKeycapBase(c)) {
        qsizetype keycap = end;
        if (text.at(keycap) == kEmojiPresentation)
            keycap = text.after(keycap);
        return text.at(keycap) == kCombiningKeycap ? text.after(keycap) : -1;
    }
    if (next == kTextPresentation)
        return -1;
    const bool pictograph = has(c, UCHAR_EXTENDED_PICTOGRAPHIC) || has(c, UCHAR_EMOJI);
    const bool starts =
        has(c, UCHAR_EMOJI_PRESENTATION) ||
        (pictograph && (next == kEmojiPresentation || has(next, UCHAR_EMOJI_MODIFIER) ||
                        (c == kBlackFlag && isTag(next)))) ||
        (afterJoiner && has(c, UCHAR_EXTENDED_PICTOGRAPHIC));
    if (!starts)
        return -1;
    while (end < text.size()) {
        const char32_t m = text.at(end);
        if (m != kEmojiPresentation && m != kCombiningKeycap && !isTag(m) &&
            !has(m, UCHAR_EMOJI_MODIFIER))
            break;
        end = text.after(end);
    }
    return end;
}

bool drawsNothing(char32_t c)
{
    return c == kZeroWidthJoiner || (c >= 0xFE00 && c <= 0xFE0F);
}

// A raw font per thread: font engines are not shared across threads.
const QRawFont& emojiRawFont()
{
    thread_local const QRawFont font = [] {
        QFont font(EmojiTextRuns::emojiFamily());
        font.setStyleStrategy(QFont::NoFontMerging);
        font.setPixelSize(32);
        QRawFont raw = QRawFont::fromFont(font);
        return raw.isValid() && raw.familyName() == EmojiTextRuns::emojiFamily() ? raw : QRawFont();
    }();
    return font;
}

} // namespace

namespace EmojiTextRuns {

QList<Run> find(QStringView text)
{
    QList<Run> runs;
    // Below U+203C only ©, ®, digits, # and * are emoji, and those need U+FE0F or U+20E3.
    const auto firstHigh =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x203C; });
    if (firstHigh == text.end())
        return runs;

    const CodePoints points(text);
    qsizetype index = 0;
    while (index < points.size()) {
        qsizetype end = elementEnd(points, index, false);
        if (end < 0) {
            index = points.after(index);
            continue;
        }
        while (points.at(end) == kZeroWidthJoiner && end + 1 < points.size()) {
            const qsizetype joined = elementEnd(points, end + 1, true);
            if (joined < 0)
                break;
            end = joined;
        }
        if (!runs.isEmpty() && runs.last().location + runs.last().length == index)
            runs.last().length = end - runs.last().location;
        else
            runs.append({index, end - index});
        index = end;
    }
    return runs;
}

bool emojiFontCovers(QStringView run)
{
    const QRawFont& font = emojiRawFont();
    if (!font.isValid())
        return false;
    const CodePoints points(run);
    for (qsizetype index = 0; index < points.size(); index = points.after(index)) {
        const char32_t c = points.at(index);
        if (!drawsNothing(c) && !font.supportsCharacter(uint(c)))
            return false;
    }
    return true;
}

QString emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

bool emojiFontInstalled()
{
    static const bool installed = emojiRawFont().isValid();
    return installed;
}

} // namespace EmojiTextRuns
