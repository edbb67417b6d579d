#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "model/TextBlock.h"

struct TextParagraphStyle
{
    TextAlignment alignment = TextAlignment::leading;
    double lineHeightMultiple = 1;
    bool operator==(const TextParagraphStyle&) const = default;
};

// The attributes a span of text may carry; an absent one is not set on that span.
struct TextAttributes
{
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<double> kern; // points added after each character
    std::optional<int> underlineStyle;
    std::optional<TextParagraphStyle> paragraphStyle;
    bool operator==(const TextAttributes&) const = default;
};

struct AttributedSpan
{
    qsizetype location = 0; // UTF-16 code units
    qsizetype length = 0;
    TextAttributes attributes;
    bool operator==(const AttributedSpan&) const = default;
};

// Text with attributes over ranges: what text is laid out, drawn and edited as. The spans cover
// the text in order without gaps, and neighbours never carry equal attributes.
class AttributedString
{
public:
    AttributedString() = default;
    AttributedString(QString text, const TextAttributes& attributes);

    const QString& text() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    const QList<AttributedSpan>& spans() const { return m_spans; }
    // The attributes at a UTF-16 index; none outside the text.
    TextAttributes attributesAt(qsizetype index) const;

    // Changes the attributes over a range, which is clipped to the text.
    void modifyAttributes(qsizetype location, qsizetype length,
                          const std::function<void(TextAttributes&)>& change);
    void modifyAllAttributes(const std::function<void(TextAttributes&)>& change);

    // A copy whose every span has this foreground colour; the other attributes stay.
    AttributedString withForegroundColor(const QColor& color) const;

    bool operator==(const AttributedString&) const = default;

private:
    void splitAt(qsizetype index);
    void mergeEqualNeighbours();

    QString m_text;
    QList<AttributedSpan> m_spans;
};
