#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

#include "rendering/AttributedString.h"

class QPainter;
class QTextLayout;

// One attributed string laid out for a width: lines break at words (a word longer than the
// width breaks inside it), each line is as tall as its text fonts times the paragraph's
// line-height multiple, and the glyphs sit at the bottom of their line. Each paragraph runs in
// the direction of its first strong character, and its leading and trailing alignments follow
// that direction; no letter, number or direction control of one paragraph reorders the next. Emoji
// are drawn with the colour-emoji font, which sets no line's height. Layout always uses a 72-dpi
// device, so sizes are points and one point is one pixel at scale 1.
class AttributedTextLayout
{
public:
    AttributedTextLayout(const AttributedString& string, double width);
    ~AttributedTextLayout();
    AttributedTextLayout(AttributedTextLayout&&) noexcept;
    AttributedTextLayout& operator=(AttributedTextLayout&&) noexcept;

    // The laid-out height, not rounded; a string without lines has height 0.
    double height() const { return m_height; }
    double width() const { return m_width; }
    // The widest line's natural width, not rounded: what the text itself covers.
    double naturalWidth() const { return m_naturalWidth; }
    int lineCount() const;

    // Draws with the top-left corner of the layout at topLeft. A foreground override paints
    // every glyph in that colour; underlines and fonts stay.
    void draw(QPainter& painter, QPointF topLeft,
              const std::optional<QColor>& foregroundOverride = std::nullopt) const;

    // The positioned glyphs of every line, relative to the layout's top-left corner, for
    // drawing outlines of the text. Taken from the layout once; one layout serves one thread.
    const QList<QGlyphRun>& glyphRuns() const;

private:
    // One layout per paragraph, each line placed in the coordinates of the whole text.
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    double m_width = 0;
    double m_height = 0;
    double m_naturalWidth = 0;
    mutable std::optional<QList<QGlyphRun>> m_glyphRuns;
};

// The measured rectangle a string needs at a width: max(ceiling of its height, 1).
double measuredTextHeight(const AttributedString& string, double width);
