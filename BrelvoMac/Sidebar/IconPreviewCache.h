#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "model/CostAwareCache.h"
#include "model/IconOverlayProvider.h"

// Rendered icon previews by provider, name, colour and pixel size, so that scrolling back over
// cards draws nothing again. Emoji are drawn as text; a name no set holds gives the dashed
// placeholder.
class IconPreviewCache
{
public:
    explicit IconPreviewCache(qint64 maximumPixels = 24LL * 1024 * 1024);

    QImage preview(IconOverlayProvider provider, const QString& name, const QColor& color,
                   QSize pixelSize);
    // How many previews were drawn, not read from the cache (tests, benchmarks).
    qint64 renderCount() const { return m_renders; }

    static QImage render(IconOverlayProvider provider, const QString& name, const QColor& color,
                         QSize pixelSize);

private:
    CostAwareCache<QString, QImage> m_cache;
    qint64 m_renders = 0;
};
