#include "rendering/AttributedString.h"

#include <algorithm>
#include <utility>

AttributedString::AttributedString(QString text, const TextAttributes& attributes)
    : m_text(std::move(text))
{
    if (!m_text.isEmpty())
        m_spans.append(AttributedSpan{0, m_text.size(), attributes});
}

TextAttributes AttributedString::attributesAt(qsizetype index) const
{
    for (const AttributedSpan& span : m_spans) {
        if (index >= span.location && index < span.location + span.length)
            return span.attributes;
    }
    return {};
}

void AttributedString::splitAt(qsizetype index)
{
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        AttributedSpan& span = m_spans[i];
        if (index > span.location && index < span.location + span.length) {
            AttributedSpan tail = span;
            tail.location = index;
            tail.length = span.location + span.length - index;
            span.length = index - span.location;
            m_spans.insert(i + 1, tail);
            return;
        }
    }
}

void AttributedString::mergeEqualNeighbours()
{
    QList<AttributedSpan> merged;
    merged.reserve(m_spans.size());
    for (AttributedSpan& span : m_spans) {
        if (!merged.isEmpty() && merged.last().attributes == span.attributes)
            merged.last().length += span.length;
        else
            merged.append(std::move(span));
    }
    m_spans = std::move(merged);
}

void AttributedString::modifyAttributes(qsizetype location, qsizetype length,
                                        const std::function<void(TextAttributes&)>& change)
{
    const qsizetype start = std::clamp<qsizetype>(location, 0, m_text.size());
    const qsizetype end =
        std::clamp<qsizetype>(location + std::max<qsizetype>(length, 0), start, m_text.size());
    if (start == end)
        return;
    splitAt(start);
    splitAt(end);
    for (AttributedSpan& span : m_spans) {
        if (span.location >= start && span.location + span.length <= end)
            change(span.attributes);
    }
    mergeEqualNeighbours();
}

void AttributedString::modifyAllAttributes(const std::function<void(TextAttributes&)>& change)
{
    modifyAttributes(0, m_text.size(), change);
}

AttributedString AttributedString::withForegroundColor(const QColor& color) const
{
    AttributedString copy = *this;
    copy.modifyAllAttributes(
        [&](TextAttributes& attributes) { attributes.foregroundColor = color; });
    return copy;
}
