#include "rendering/AttributedTextLayout.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "rendering/TextFonts.h"

namespace {

// A 72-dpi device for font resolution; each thread has its own so that layout is re-entrant.
const QPaintDevice* layoutDevice()
{
    thread_local const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835); // 72 dpi
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

Qt::Alignment qtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::leading:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::trailing:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::justified:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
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

// Line breaks become line separators so that one layout holds every paragraph; the
// replacement keeps every UTF-16 index where it was.
QString layoutText(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c == u'\r' && i + 1 < result.size() && result.at(i + 1) == u'\n')
            result[i] = QChar(0x200B);
        else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            result[i] = QChar::LineSeparator;
    }
    return result;
}

} // namespace

AttributedTextLayout::AttributedTextLayout(const AttributedString& string, double width)
    : m_width(std::max(width, 0.0))
{
    const TextAttributes first = string.attributesAt(0);
    const QFont baseFont = first.font.value_or(TextFonts::systemFont(12, TextFontWeight::regular));
    const TextParagraphStyle paragraph = first.paragraphStyle.value_or(TextParagraphStyle{});

    m_layout = std::make_unique<QTextLayout>(layoutText(string.text()),
                                             QFont(baseFont, layoutDevice()), layoutDevice());
    QTextOption option(qtAlignment(paragraph.alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);

    QList<QTextLayout::FormatRange> formats;
    formats.reserve(string.spans().size());
    for (const AttributedSpan& span : string.spans())
        formats.append(
            {int(span.location), int(span.length), charFormat(span.attributes, baseFont)});
    m_layout->setFormats(formats);

    const double multiple = paragraph.lineHeightMultiple;
    double top = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_width);
        const double natural = line.height();
        const double fragment = natural * multiple;
        line.setPosition(QPointF(0, top + fragment - natural));
        top += fragment;
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_height = top;
}

AttributedTextLayout::~AttributedTextLayout() = default;
AttributedTextLayout::AttributedTextLayout(AttributedTextLayout&&) noexcept = default;
AttributedTextLayout& AttributedTextLayout::operator=(AttributedTextLayout&&) noexcept = default;

int AttributedTextLayout::lineCount() const
{
    return m_layout->lineCount();
}

void AttributedTextLayout::draw(QPainter& painter, QPointF topLeft,
                                const std::optional<QColor>& foregroundOverride) const
{
    QList<QTextLayout::FormatRange> overrides;
    if (foregroundOverride) {
        QTextCharFormat format;
        format.setForeground(*foregroundOverride);
        overrides.append({0, int(m_layout->text().size()), format});
    }
    m_layout->draw(&painter, topLeft, overrides);
}

const QList<QGlyphRun>& AttributedTextLayout::glyphRuns() const
{
    // Every draw of an effect reads them, and a cached layout is drawn again and again.
    if (!m_glyphRuns)
        m_glyphRuns = m_layout->glyphRuns();
    return *m_glyphRuns;
}

double measuredTextHeight(const AttributedString& string, double width)
{
    const AttributedTextLayout layout(string, width);
    return std::max(std::ceil(layout.height()), 1.0);
}
