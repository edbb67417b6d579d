#include "rendering/AttributedTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "rendering/EmojiTextRuns.h"
#include "rendering/TextDirection.h"
#include "rendering/TextFonts.h"

namespace {

// Leading and trailing follow the paragraph's direction, as in the text editors; the layout
// itself takes only visual alignments.
Qt::Alignment qtAlignment(TextAlignment alignment, Qt::LayoutDirection direction)
{
    const bool rightToLeft = direction == Qt::RightToLeft;
    switch (alignment) {
    case TextAlignment::leading:
        break;
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::trailing:
        return rightToLeft ? Qt::AlignLeft : Qt::AlignRight;
    case TextAlignment::justified:
        return Qt::AlignJustify;
    }
    return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

QTextCharFormat charFormat(const TextAttributes& attributes, const QFont& fallbackFont)
{
    QTextCharFormat format;
    QFont font = attributes.font.value_or(fallbackFont);
    if (attributes.kern)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *attributes.kern);
    if (attributes.underlineStyle)
        font.setUnderline(*attributes.underlineStyle != 0);
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    if (attributes.foregroundColor)
        format.setForeground(*attributes.foregroundColor);
    return format;
}

// The colour-emoji font alone at the text's size: with font merging the joiners and selectors
// would go to a text font and split the sequence into its parts. Its one face is not slanted
// or emboldened.
QTextCharFormat emojiFormat(QTextCharFormat format)
{
    QFont font = format.font();
    font.setFamilies({EmojiTextRuns::emojiFamily()});
    font.setStyleName(QString());
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

struct Piece
{
    int start = 0; // in the paragraph
    int length = 0;
    const TextAttributes* attributes = nullptr;
    bool emoji = false;
};

struct ParagraphRange
{
    qsizetype start = 0;
    qsizetype end = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

bool isParagraphBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// Paragraphs end at line feeds, carriage returns (a CR LF pair is one break) and paragraph
// separators; a line separator breaks a line inside its paragraph. Each paragraph is its own
// for the bidirectional algorithm: a layout joined by line separators would carry the last
// strong letter and any open embedding into the next line. Only neighbouring paragraphs that
// resolve left to right in any context share a range, breaks included, so that plain text is
// laid out at the cost of one layout.
QList<ParagraphRange> paragraphRanges(const QString& text)
{
    QList<ParagraphRange> ranges;
    bool lastIsPlain = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isParagraphBreak(text.at(i)))
            continue;
        const QStringView paragraph = QStringView(text).mid(start, i - start);
        const bool plain = TextDirection::isPlainLeftToRight(paragraph);
        if (plain && lastIsPlain)
            ranges.last().end = i;
        else
            ranges.append({start, i, TextDirection::paragraphDirection(paragraph)});
        lastIsPlain = plain;
        if (i < text.size() && text.at(i) == u'\r' && i + 1 < text.size() &&
            text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return ranges;
}

bool endsALine(QStringView text, qsizetype i)
{
    return i == text.size() || isParagraphBreak(text.at(i)) || text.at(i) == QChar::LineSeparator;
}

// Breaks inside a range become line separators so that one layout holds its paragraphs. A soft
// hyphen where a line ends anyway (at the end of the text or before a break) hyphenates no word
// there: the layout would draw it as a hyphen, so it becomes a zero-width space. The
// replacements keep every UTF-16 index where it was.
QString layoutText(QStringView text)
{
    QString result = text.toString();
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c == u'\r' && i + 1 < result.size() && result.at(i + 1) == u'\n') {
            result[i] = QChar(0x200B);
        } else if (isParagraphBreak(c)) {
            result[i] = QChar::LineSeparator;
        } else if (c == QChar::SoftHyphen) {
            qsizetype next = i + 1;
            while (next < text.size() && text.at(next) == QChar::SoftHyphen)
                ++next;
            if (endsALine(text, next))
                result[i] = QChar(0x200B);
        }
    }
    return result;
}

// The spans over a paragraph, with each emoji run cut out as one piece in the attributes of
// its first character: a style that changes inside a sequence would split it into its parts.
QList<Piece> paragraphPieces(const AttributedString& string, ParagraphRange paragraph)
{
    QList<Piece> pieces;
    const auto appendSpans = [&](qsizetype from, qsizetype to) {
        for (const AttributedSpan& span : string.spans()) {
            const qsizetype start = std::max(span.location, from);
            const qsizetype end = std::min(span.location + span.length, to);
            if (end > start)
                pieces.append(
                    {int(start - paragraph.start), int(end - start), &span.attributes, false});
        }
    };
    const auto spanAt = [&](qsizetype index) {
        for (const AttributedSpan& span : string.spans()) {
            if (index < span.location + span.length)
                return &span.attributes;
        }
        return &string.spans().last().attributes;
    };

    QList<EmojiTextRuns::Run> runs;
    const QStringView text =
        QStringView(string.text()).mid(paragraph.start, paragraph.end - paragraph.start);
    if (!string.spans().isEmpty())
        runs = EmojiTextRuns::find(text);
    if (!runs.isEmpty() && !EmojiTextRuns::emojiFontInstalled())
        runs.clear();
    qsizetype at = paragraph.start;
    for (const EmojiTextRuns::Run& run : runs) {
        if (!EmojiTextRuns::emojiFontCovers(text.mid(run.location, run.length)))
            continue;
        const qsizetype start = paragraph.start + run.location;
        appendSpans(at, start);
        pieces.append({int(run.location), int(run.length), spanAt(start), true});
        at = start + run.length;
    }
    appendSpans(at, paragraph.end);
    return pieces;
}

struct LineMetrics
{
    double ascent = 0;
    double descent = 0;
    double leading = 0;

    void include(double a, double d, double l)
    {
        ascent = std::max(ascent, a);
        descent = std::max(descent, d);
        leading = std::max(leading, l);
    }
};

// Characters that draw nothing and only steer the layout: direction marks, embeddings and
// isolates, zero-width spaces and joiners, word joiners and the byte-order mark. Where the
// text's font lacks one, the face a fallback finds for it must not make the line taller.
bool isInvisibleFormat(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || (u >= 0x200B && u <= 0x200F) || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2060 && u <= 0x2064) || (u >= 0x2066 && u <= 0x2069) || u == 0xFEFF;
}

bool holdsInvisibleFormat(const QTextLine& line, const QString& text)
{
    const QStringView lineText = QStringView(text).mid(line.textStart(), line.textLength());
    return std::any_of(lineText.begin(), lineText.end(), isInvisibleFormat);
}

// What a line would measure in its text fonts alone: the fonts of its spans (an emoji takes
// the size of the text it sits in) and any fallback fonts its visible text took, never the
// colour-emoji font nor a face that only draws invisible format characters.
LineMetrics textMetrics(const QTextLine& line, const QString& text, const QList<Piece>& pieces,
                        const QFont& baseFont)
{
    LineMetrics metrics;
    const int from = line.textStart();
    const int to = from + line.textLength();
    for (const Piece& piece : pieces) {
        if (piece.start >= to || piece.start + piece.length <= from)
            continue;
        const QFontMetricsF font(piece.attributes->font.value_or(baseFont),
                                 TextFonts::layoutDevice());
        metrics.include(font.ascent(), font.descent(), font.leading());
    }
    for (int start = from; start < to;) {
        if (isInvisibleFormat(text.at(start))) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < to && !isInvisibleFormat(text.at(end)))
            ++end;
        for (const QGlyphRun& run : line.glyphRuns(start, end - start)) {
            const QRawFont font = run.rawFont();
            if (font.familyName() != EmojiTextRuns::emojiFamily())
                metrics.include(font.ascent(), font.descent(), font.leading());
        }
        start = end;
    }
    return metrics;
}

bool holdsEmoji(const QTextLine& line, const QList<Piece>& pieces)
{
    const int from = line.textStart();
    const int to = from + line.textLength();
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
        return piece.emoji && piece.start < to && piece.start + piece.length > from;
    });
}

} // namespace

AttributedTextLayout::AttributedTextLayout(const AttributedString& string, double width)
    : m_width(std::max(width, 0.0))
{
    const TextAttributes first = string.attributesAt(0);
    const QFont baseFont = first.font.value_or(TextFonts::systemFont(12, TextFontWeight::regular));
    const TextParagraphStyle paragraph = first.paragraphStyle.value_or(TextParagraphStyle{});
    const double multiple = paragraph.lineHeightMultiple;
    const QString& text = string.text();

    double top = 0;
    for (const ParagraphRange range : paragraphRanges(text)) {
        const QString paragraphText =
            layoutText(QStringView(text).mid(range.start, range.end - range.start));
        // An empty paragraph is as tall as the break that makes it.
        const QFont paragraphFont =
            paragraphText.isEmpty() && !text.isEmpty()
                ? string.attributesAt(std::min(range.start, text.size() - 1))
                      .font.value_or(baseFont)
                : baseFont;
        auto layout = std::make_unique<QTextLayout>(paragraphText,
                                                    QFont(paragraphFont, TextFonts::layoutDevice()),
                                                    TextFonts::layoutDevice());
        const Qt::LayoutDirection direction = range.direction;
        QTextOption option(qtAlignment(paragraph.alignment, direction));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        option.setTextDirection(direction);
        layout->setTextOption(option);

        const QList<Piece> pieces = paragraphPieces(string, range);
        QList<QTextLayout::FormatRange> formats;
        formats.reserve(pieces.size());
        for (const Piece& piece : pieces) {
            const QTextCharFormat format = charFormat(*piece.attributes, baseFont);
            formats.append({piece.start, piece.length, piece.emoji ? emojiFormat(format) : format});
        }
        layout->setFormats(formats);

        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(m_width);
            if (holdsEmoji(line, pieces) || holdsInvisibleFormat(line, paragraphText)) {
                // The emoji font, or a face found for a mark, may be taller than the text's
                // fonts; the line keeps its text's height, and the baseline stays where the
                // text alone would put it.
                const LineMetrics metrics = textMetrics(line, paragraphText, pieces, baseFont);
                // Rounded up as the layout rounds a line's height.
                const double natural =
                    std::ceil(metrics.ascent + metrics.descent + metrics.leading);
                const double fragment = natural * multiple;
                const double baseline = top + fragment - natural + metrics.ascent;
                line.setPosition(QPointF(0, baseline - line.ascent()));
                top += fragment;
            } else {
                const double natural = line.height();
                const double fragment = natural * multiple;
                line.setPosition(QPointF(0, top + fragment - natural));
                top += fragment;
            }
            m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
        }
        layout->endLayout();
        m_paragraphs.push_back(std::move(layout));
    }
    m_height = top;
}

AttributedTextLayout::~AttributedTextLayout() = default;
AttributedTextLayout::AttributedTextLayout(AttributedTextLayout&&) noexcept = default;
AttributedTextLayout& AttributedTextLayout::operator=(AttributedTextLayout&&) noexcept = default;

int AttributedTextLayout::lineCount() const
{
    int count = 0;
    for (const auto& layout : m_paragraphs)
        count += layout->lineCount();
    return count;
}

void AttributedTextLayout::draw(QPainter& painter, QPointF topLeft,
                                const std::optional<QColor>& foregroundOverride) const
{
    for (const auto& layout : m_paragraphs) {
        QList<QTextLayout::FormatRange> overrides;
        if (foregroundOverride) {
            QTextCharFormat format;
            format.setForeground(*foregroundOverride);
            overrides.append({0, int(layout->text().size()), format});
        }
        layout->draw(&painter, topLeft, overrides);
    }
}

const QList<QGlyphRun>& AttributedTextLayout::glyphRuns() const
{
    // Every draw of an effect reads them, and a cached layout is drawn again and again.
    if (!m_glyphRuns) {
        m_glyphRuns.emplace();
        for (const auto& layout : m_paragraphs)
            m_glyphRuns->append(layout->glyphRuns());
    }
    return *m_glyphRuns;
}

double measuredTextHeight(const AttributedString& string, double width)
{
    const AttributedTextLayout layout(string, width);
    return std::max(std::ceil(layout.height()), 1.0);
}
