#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>

#include "model/Slide.h"

// The slide's own title and caption as the edit canvas shows them: the cover copy at the lower
// left for "cover" and "credits", the editorial column at the left middle for "title".
struct LegacyCopyPreviewLine
{
    QString text;
    QFont font;
    QColor color;
    int maxLines = 1;
};

struct LegacyCopyPreviewArrangement
{
    double titleSize = 0;   // points
    double captionSize = 0; // points
    double columnWidth = 0;
    QPointF centre;     // of the column
    double spacing = 0; // between title and caption
    LegacyCopyPreviewLine title;
    std::optional<LegacyCopyPreviewLine> caption;
};

namespace LegacyCopyPreviewLayer {

// Nominal sizes act between 70 and 160: 0.7 to 1.6.
double sizeFactor(double nominal);
LegacyCopyPreviewArrangement cover(const Slide& slide, QSizeF size);
LegacyCopyPreviewArrangement editorial(const Slide& slide, QSizeF size);
// The arrangement of the slide's layout; nothing for the layouts without copy.
void draw(QPainter& painter, const Slide& slide, QSizeF size);

} // namespace LegacyCopyPreviewLayer
