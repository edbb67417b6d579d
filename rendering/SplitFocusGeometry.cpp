#include "rendering/SplitFocusGeometry.h"

#include <algorithm>

#include "rendering/SlideBorderGeometry.h"

SplitFocusGeometry SplitFocusGeometry::make(QSizeF panelSize, const BorderSettings& border,
                                            qint64 panelIndex, qint64 panelCount)
{
    const double w = panelSize.width();
    const double h = panelSize.height();
    SplitFocusGeometry g;
    g.panelCount = std::max<qint64>(panelCount, 1);
    const qint64 last = g.panelCount - 1;
    g.drawnPanel = std::clamp<qint64>(panelIndex, 0, last);
    g.isFirst = g.drawnPanel == 0;
    g.isLast = std::max<qint64>(panelIndex, 0) >= last;

    const double stripWidth = double(g.panelCount) * w;
    const double inset = SlideBorderGeometry::borderInset(border.width, QSizeF(stripWidth, h));
    g.stripContent = QRectF(0, 0, stripWidth, h).adjusted(inset, inset, -inset, -inset);

    const double panelX = double(g.drawnPanel) * w;
    const QRectF panelRect(panelX, 0, w, h);
    g.window = g.stripContent.intersected(panelRect).translated(-panelX, 0);
    g.shift = QPointF(g.stripContent.left() - panelX, g.stripContent.top());
    g.fontReferenceWidth = SlideBorderGeometry::contentRect(border, panelSize).width();
    g.windowCornerRadius =
        std::min(std::max(std::min(g.window.width(), g.window.height()) * 0.5, 0.0),
                 std::max(border.cornerRadius, 0.0));
    return g;
}
