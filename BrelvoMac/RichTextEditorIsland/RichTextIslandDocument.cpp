/*
 * Turns a rich-text block into the contents of a QTextDocument, restyles a selection there, and
 * turns the document back into a block. A style is written twice into a char format: as a drawn
 * font, colour and spacing scaled for the screen, and as unscaled model properties. Loading
 * inserts text with such formats, and reading compares the model side with the block's base style
 * to get runs that hold only the differences. Nothing is kept between calls, so the caller has to
 * pass the same font reference width for loading, editing and reading one document.
 */
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandDocument.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextFrame>

#include <cmath>

#include "rendering/ColorParsing.h"
#include "rendering/RichTextAttributedRunCodec.h"
#include "rendering/RichTextAttributedStringBuilder.h"
#include "rendering/TextFonts.h"

namespace {

using Command = RichTextInlineStyleCommand;

// The canvas draws at 72 dpi, where a point is a pixel; the text view lays its fonts out at the
// screen's dpi, so its point sizes are scaled to give the same pixels.
double screenPointsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 72.0;
    // At 96 dpi this gives 0.75, so a size of 16 pixels is set as 12 points. With no primary
    // screen, or a dpi that is zero, negative or not finite, the factor is 1, so code that divides
    // by it never divides by zero.
    return std::isfinite(dpi) && dpi > 0 ? 72.0 / dpi : 1.0;
}

// Scales the size twice: from slide units to the reference width, then from pixels to screen
// points. Code that goes back from a drawn font to model values has to undo the second step first,
// by dividing by the same factor.
QFont drawnFont(const std::optional<QString>& family, double size, double weight, bool italic,
                double fontReferenceWidth)
{
    QFont font = TextFonts::font(
        family, TextFonts::scaledFontSize(size, fontReferenceWidth) * screenPointsPerPixel(),
        TextFonts::weightClass(weight));
    return italic ? TextFonts::italicized(font) : font;
}

void setDrawnFont(QTextCharFormat& format, const QFont& font)
{
    // Writes every font property, those the font leaves unset included, so nothing of an earlier
    // font stays behind in the format.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
}

// Blank and "System" in any case both mean the system font.
std::optional<QString> fontNameValue(const std::optional<QString>& name)
{
    // An absent name becomes an empty string here, so absent, blank and " system " all end as
    // nullopt, while " Georgia " comes back trimmed.
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

std::optional<QString> modelName(const QTextCharFormat& format)
{
    // A missing property reads as an empty string, so it counts as the system font too.
    return fontNameValue(format.stringProperty(RichTextIslandDocument::modelFontName));
}

// Text that came in without the island's values takes them from how it is drawn.
void ensureModelValues(QTextCharFormat& format, double fontReferenceWidth)
{
    using namespace RichTextIslandDocument;
    // The size property stands for the whole set: where it is present, the other values are taken
    // to be there as well and stay untouched.
    if (format.hasProperty(modelFontSize))
        return;
    const QFont font = format.font();
    const QString family = font.family();
    // The system family is stored as an empty name, so the platform's own name for it never
    // becomes a font choice of the block.
    format.setProperty(modelFontName, family == TextFonts::systemFamily() ? QString() : family);
    // Goes back the way the drawn font was made: 12 points at a factor of 0.75 are 16 pixels,
    // which are then converted to slide units.
    format.setProperty(
        modelFontSize,
        TextFonts::modelLength(font.pointSizeF() / screenPointsPerPixel(), fontReferenceWidth));
    format.setProperty(modelFontWeight, TextFonts::modelWeight(font));
    // Absolute spacing is in pixels already, so it needs no dpi step. Percentage spacing is not a
    // length and counts as none.
    format.setProperty(modelLetterSpacing,
                       format.fontLetterSpacingType() == QFont::AbsoluteSpacing
                           ? TextFonts::modelLength(format.fontLetterSpacing(), fontReferenceWidth)
                           : 0.0);
    format.setProperty(modelColorHex,
                       format.foreground().style() != Qt::NoBrush
                           ? RichTextAttributedRunCodec::hexRGBString(format.foreground().color())
                           : QStringLiteral("#111111"));
}

// What the toolbar's commands act on: the model values of a stretch, with the drawn ones
// standing in where a stretch carries none (text that came in from elsewhere).
struct StretchValues
{
    std::optional<QString> fontName;
    double fontSize;
    double fontWeight;
    bool italic;
};

// Expects ensureModelValues to have run on the format, because a missing number property reads as
// 0 and would lead to a font of size 0. Italic has no model property and comes from the drawn
// font.
StretchValues stretchValues(const QTextCharFormat& format)
{
    using namespace RichTextIslandDocument;
    return {modelName(format), format.doubleProperty(modelFontSize),
            format.doubleProperty(modelFontWeight), format.fontItalic()};
}

TextAttributes drawnAttributes(const QTextCharFormat& format)
{
    TextAttributes attributes;
    attributes.font = format.font();
    // A font sized in pixels reports a point size of -1 and is left as it is. Otherwise the screen
    // factor is taken out, so the codec gets sizes in canvas pixels.
    if (attributes.font->pointSizeF() > 0)
        attributes.font->setPointSizeF(attributes.font->pointSizeF() / screenPointsPerPixel());
    if (format.foreground().style() != Qt::NoBrush)
        attributes.foregroundColor = format.foreground().color();
    if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        attributes.kern = format.fontLetterSpacing();
    attributes.underlineStyle = format.fontUnderline() ? 1 : 0;
    return attributes;
}

// Keeps only what differs from the base, so that later changes of the base style still reach the
// text. With a base of size 40 and weight 400, text of size 40 and weight 700 gives a run with
// just the weight.
RichTextRunStyle runStyle(const QTextCharFormat& format, const TextStyle& base,
                          double fontReferenceWidth)
{
    using namespace RichTextIslandDocument;
    // Text without the island's values (none is expected) reads as it is drawn.
    if (!format.hasProperty(modelFontSize))
        return RichTextAttributedRunCodec::runStyle(drawnAttributes(format), base,
                                                    fontReferenceWidth);
    RichTextRunStyle style;
    const std::optional<QString> name = modelName(format);
    // An unset name in a run means the base's font. Text in the system font over a base with a
    // named font therefore has to say "System" outright, or it would take on the base's font.
    if (name != fontNameValue(base.fontName))
        style.fontName = name.value_or(QStringLiteral("System"));
    // Exact comparison of doubles works because the property holds the unscaled number as it was
    // given. A size worked back from the drawn font could differ by rounding and leave needless
    // runs.
    if (const double size = format.doubleProperty(modelFontSize); size != base.fontSize)
        style.fontSize = size;
    if (const double weight = format.doubleProperty(modelFontWeight); weight != base.fontWeight)
        style.fontWeight = weight;
    if (const double spacing = format.doubleProperty(modelLetterSpacing);
        spacing != base.letterSpacing)
        style.letterSpacing = spacing;
    const QString color = format.stringProperty(modelColorHex);
    if (color != RichTextInlineStyleEngine::normalizedHexRGB(base.colorHex).value_or(base.colorHex))
        style.colorHex = color;
    // Italic and underline have no model property: the drawn format is their only source, and they
    // are recorded only when on.
    if (format.fontItalic())
        style.isItalic = true;
    if (format.fontUnderline())
        style.isUnderlined = true;
    return style;
}

} // namespace

namespace RichTextIslandDocument {

QTextCharFormat charFormat(const RichTextResolvedStyle& style, double fontReferenceWidth)
{
    QTextCharFormat format;
    setDrawnFont(format, drawnFont(style.fontName, style.fontSize, style.fontWeight, style.isItalic,
                                   fontReferenceWidth));
    // Underline and letter spacing come after the font, since setting all font properties writes
    // these two as well and would overwrite them.
    format.setFontUnderline(style.isUnderlined);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(TextFonts::scaledLength(style.letterSpacing, fontReferenceWidth));
    // A colour that can't be parsed is drawn black, while the model property below keeps the
    // string as it was.
    format.setForeground(ColorParsing::fromHex(style.colorHex).value_or(QColor(Qt::black)));
    format.setProperty(modelFontName, fontNameValue(style.fontName).value_or(QString()));
    format.setProperty(modelFontSize, style.fontSize);
    format.setProperty(modelFontWeight, style.fontWeight);
    format.setProperty(modelLetterSpacing, style.letterSpacing);
    format.setProperty(modelColorHex, style.colorHex);
    return format;
}

void load(QTextDocument& document, const RichTextBlock& block, double fontReferenceWidth)
{
    // Turned off for good, not just while loading: the text document keeps no undo history of its
    // own.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    // One edit: the view lays the text out once, not after every run.
    cursor.beginEditBlock();
    QTextBlockFormat paragraph;
    // Set before any text goes in, so the paragraphs that line breaks create take over the same
    // alignment and line height.
    paragraph.setAlignment([&] {
        switch (block.baseStyle.alignment) {
        case TextAlignment::center:
            return Qt::AlignHCenter;
        case TextAlignment::trailing:
            return Qt::AlignRight;
        case TextAlignment::justified:
            return Qt::AlignJustify;
        case TextAlignment::leading:
            break;
        }
        return Qt::AlignLeft;
    }());
    // Proportional height is a percentage: a line height of 1.2 becomes 120.
    paragraph.setLineHeight(block.baseStyle.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(paragraph);
    const QList<RichTextEffectiveStyleSegment> segments =
        RichTextInlineStyleEngine::effectiveStyleSegments(block);
    // The style of an empty run, that is the base alone, for the text that no segment covers.
    const QTextCharFormat baseFormat = charFormat(
        RichTextResolvedStyle::make(block.baseStyle, RichTextRunStyle{}), fontReferenceWidth);
    // Gives a paragraph without text the base font as well, so an empty block has the right line
    // height and caret.
    cursor.setBlockCharFormat(baseFormat);
    // The canvas puts a line's extra height above it, the text view below it: the text moves
    // down by that much to sit where the canvas draws it.
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    // With a line height of 1.2 and a line spacing of 20 the margin is 4. Line heights below 1
    // would make it negative and are held at 0.
    frame.setTopMargin(std::max(0.0, (block.baseStyle.lineHeight - 1) *
                                         QFontMetricsF(baseFormat.font()).lineSpacing()));
    document.rootFrame()->setFrameFormat(frame);
    // The offset up to which the block's text has been inserted. For "abcdef" with one segment at
    // 2 of length 3, "ab" goes in with the base format, "cde" with the segment's and "f" with the
    // base again.
    qint64 written = 0;
    const auto insert = [&](qint64 from, qint64 to, const QTextCharFormat& format) {
        if (to > from)
            cursor.insertText(block.text.mid(from, to - from), format);
    };
    for (const RichTextEffectiveStyleSegment& segment : segments) {
        insert(written, segment.range.location, baseFormat);
        const qint64 end = segment.range.location + segment.range.length;
        // Starting no earlier than what is already written keeps overlapping segments from
        // inserting the same text twice.
        insert(std::max(written, segment.range.location), end,
               charFormat(segment.style, fontReferenceWidth));
        written = std::max(written, end);
    }
    insert(written, block.text.size(), baseFormat);
    cursor.setCharFormat(baseFormat);
    cursor.endEditBlock();
}

RichTextBlock read(const QTextDocument& document, const RichTextBlock& replacing,
                   double fontReferenceWidth)
{
    RichTextBlock block = replacing;
    QString text;
    QList<RichTextRun> runs;
    for (QTextBlock paragraph = document.begin(); paragraph.isValid();
         paragraph = paragraph.next()) {
        // The break goes before each paragraph but the first, so the text gets no extra "\n" at
        // its end.
        if (paragraph != document.begin())
            text.append(u'\n');
        for (auto it = paragraph.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const RichTextRunStyle style =
                runStyle(fragment.charFormat(), replacing.baseStyle, fontReferenceWidth);
            const QString piece = fragment.text();
            // The run starts at the length of the text so far, so it has to be added before the
            // piece is. A bold "c" in a second paragraph after "ab" gets location 3 and length 1.
            if (!style.isEmpty())
                runs.append({{text.size(), piece.size()}, style});
            text.append(piece);
        }
    }
    // Line separators the editor may hold (Shift+Return) are line breaks of the text.
    text.replace(QChar::LineSeparator, u'\n');
    block.text = text;
    block.runs = text.isEmpty() ? QList<RichTextRun>() : RichTextBlock::normalizedRuns(text, runs);
    return block;
}

RichTextResolvedStyle styleAt(const QTextCharFormat& format, const RichTextBlock& block,
                              double fontReferenceWidth)
{
    // Goes through the same differences that reading stores and then fills in the base, so the
    // style shown is the one the block would end up with.
    RichTextRunStyle run = runStyle(format, block.baseStyle, fontReferenceWidth);
    return RichTextResolvedStyle::make(block.baseStyle, run);
}

SelectionToggles selectionToggles(const QTextCursor& cursor, const RichTextResolvedStyle& caret,
                                  const RichTextBlock& block, double fontReferenceWidth)
{
    // A weight of 600 doesn't count as bold, 700 does.
    const auto isBold = [](const RichTextResolvedStyle& style) { return style.fontWeight >= 650; };
    if (!cursor.hasSelection())
        return {isBold(caret), caret.isItalic, caret.isUnderlined};
    // Starts with all on, and each stretch can only switch a flag off. A selection that holds just
    // a paragraph break meets no stretch and leaves all three on.
    SelectionToggles all{true, true, true};
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock paragraph = cursor.document()->findBlock(start); paragraph.isValid();
         paragraph = paragraph.next()) {
        if (paragraph.position() >= end)
            break;
        for (auto it = paragraph.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments that only touch the selection: for a selection from 3 to 6, a
            // fragment starting at 6 gives 6 <= 6.
            if (std::min(end, fragment.position() + fragment.length()) <=
                std::max(start, fragment.position()))
                continue;
            const RichTextResolvedStyle style =
                styleAt(fragment.charFormat(), block, fontReferenceWidth);
            all.bold = all.bold && isBold(style);
            all.italic = all.italic && style.isItalic;
            all.underlined = all.underlined && style.isUnderlined;
        }
    }
    return all;
}

void apply(QTextCursor cursor, const RichTextInlineStyleCommand& command, double fontReferenceWidth)
{
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* document = cursor.document();
    // Stretch by stretch, so each keeps the values the command does not touch.
    QList<std::pair<QTextCursor, QTextCharFormat>> changes;
    for (QTextBlock paragraph = document->findBlock(start); paragraph.isValid();
         paragraph = paragraph.next()) {
        if (paragraph.position() >= end)
            break;
        for (auto it = paragraph.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the selection: for a fragment from 0 to 10 and a selection from
            // 4 to 7, only 4 to 7 changes.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (to <= from)
                continue;
            QTextCharFormat format = fragment.charFormat();
            // Has to come before the values are read, so text that came in from elsewhere has a
            // size and weight to build a font from.
            ensureModelValues(format, fontReferenceWidth);
            StretchValues values = stretchValues(format);
            bool rebuildsFont = false;
            std::visit(
                [&](const auto& payload) {
                    using Payload = std::decay_t<decltype(payload)>;
                    if constexpr (std::is_same_v<Payload, Command::FontName>) {
                        values.fontName = fontNameValue(payload.name);
                        format.setProperty(modelFontName, values.fontName.value_or(QString()));
                        rebuildsFont = true;
                    } else if constexpr (std::is_same_v<Payload, Command::FontSize>) {
                        values.fontSize = payload.value;
                        format.setProperty(modelFontSize, payload.value);
                        rebuildsFont = true;
                    } else if constexpr (std::is_same_v<Payload, Command::FontWeight>) {
                        values.fontWeight = payload.value;
                        format.setProperty(modelFontWeight, payload.value);
                        rebuildsFont = true;
                    } else if constexpr (std::is_same_v<Payload, Command::Italic>) {
                        values.italic = payload.on;
                        rebuildsFont = true;
                    } else if constexpr (std::is_same_v<Payload, Command::Underline>) {
                        format.setFontUnderline(payload.on);
                    } else if constexpr (std::is_same_v<Payload, Command::ColorHex>) {
                        // A colour that can't be normalized leaves the format as it was.
                        if (const auto hex =
                                RichTextInlineStyleEngine::normalizedHexRGB(payload.color)) {
                            format.setProperty(modelColorHex, *hex);
                            format.setForeground(*ColorParsing::fromHex(*hex));
                        }
                    } else if constexpr (std::is_same_v<Payload, Command::LetterSpacing>) {
                        format.setProperty(modelLetterSpacing, payload.value);
                        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                        format.setFontLetterSpacing(
                            TextFonts::scaledLength(payload.value, fontReferenceWidth));
                    }
                },
                command.payload);
            if (rebuildsFont)
                setDrawnFont(format, drawnFont(values.fontName, values.fontSize, values.fontWeight,
                                               values.italic, fontReferenceWidth));
            QTextCursor stretch(document);
            stretch.setPosition(from);
            stretch.setPosition(to, QTextCursor::KeepAnchor);
            changes.append({stretch, format});
        }
    }
    // One edit block, so the view hears of a single change however many stretches there are. The
    // text keeps its length, so the positions gathered above still fit.
    cursor.beginEditBlock();
    for (auto& [stretch, format] : changes)
        stretch.setCharFormat(format);
    cursor.endEditBlock();
}

} // namespace RichTextIslandDocument
