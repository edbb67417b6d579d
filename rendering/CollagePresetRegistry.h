#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

#include "rendering/CollageLayout.h"

// The table of collage presets and the rules every caller shares: which family a slide uses,
// which definition applies (with fallbacks for unknown ids), which spans are allowed, what a
// picker offers and where each cell goes. Read-only once built; any thread may use it.
class CollagePresetRegistry
{
public:
    // Must be callable from any thread.
    using AreaBuilder = std::function<QList<CollageArea>(const QSizeF& canvasSize)>;

    // The most panels a ribbon may span, as the inspector, the renderer and the panel count use.
    static constexpr qint64 maximumSpan = 20;

    CollagePresetRegistry(); // the built-in table, no custom builders
    CollagePresetRegistry(QList<CollagePresetDefinition> presets,
                          QHash<QString, AreaBuilder> areaBuilders);

    // The one registry of the process, built once on first use.
    static const CollagePresetRegistry& shared();

    static QList<CollagePresetDefinition> defaultPresets();
    static QString defaultCollagePresetId();         // "classic-2x2"
    static QString defaultEditorialRibbonPresetId(); // "ribbon-story"

    const QList<CollagePresetDefinition>& presets() const { return m_presets; }
    const QHash<QString, AreaBuilder>& areaBuilders() const { return m_areaBuilders; }

    CollageLayoutID layoutID(const std::optional<QString>& presetId, qint64 requestedSpan) const;
    CollagePresetDefinition definition(const std::optional<QString>& presetId,
                                       CollageLayoutID layout) const;
    qint64 normalizedSpan(const std::optional<QString>& presetId, CollageLayoutID layout,
                          qint64 requestedSpan, qint64 maxSpan) const;
    CollageSpanRange spanRange(const std::optional<QString>& presetId, CollageLayoutID layout,
                               qint64 maxSpan) const;
    QList<CollagePresetPickerOption> pickerOptions(CollageLayoutID layout,
                                                   const std::optional<QString>& currentId) const;
    // Cell places for the canvas (the whole strip for a ribbon), in cell order.
    QList<CollageArea> areas(const std::optional<QString>& presetId, CollageLayoutID layout,
                             const QSizeF& canvasSize) const;

    // The rectangle a cell's image is drawn in; a null rectangle when the inset leaves nothing.
    static QRectF visibleImageRect(const CollageArea& area, const std::optional<QString>& presetId);
    // The white card behind a "polaroid-stack" cell.
    static QRectF polaroidCardRect(const QRectF& rect, CollageVerticalAxis verticalAxis);
    static double topDownRotationDegrees(double areaDegrees, double cellDegrees);
    static double bottomUpRotationDegrees(double areaDegrees, double cellDegrees);

private:
    QList<CollagePresetDefinition> m_presets;
    QHash<QString, AreaBuilder> m_areaBuilders;
};
