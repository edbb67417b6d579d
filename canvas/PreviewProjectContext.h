#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "model/Project.h"
#include "rendering/CarouselPanelLayout.h"

// The project-wide facts the storyboard and canvas read on every redraw, built once per key.
struct PreviewProjectContext
{
    CanvasFormat format = CanvasFormat::portraitFourFive;
    ExportResolution resolution;
    BorderSettings border;
    GuideMode guideMode = GuideMode::off;
    SafeZonePreset safeZonePreset = SafeZonePreset::feedPortrait;
    QList<Asset> assets;
    QString assetPreheatKey;
    QHash<QString, Asset> assetsById;
    QHash<QString, CarouselPanelPosition> positionsBySlideId;
    qint64 totalPanelCount = 0;

    PreviewProjectContext() = default;
    // Duplicate asset or slide ids (which a validated project never has) keep the first.
    explicit PreviewProjectContext(const Project& project);

    const Asset* asset(const std::optional<QString>& id) const;
    std::optional<CarouselPanelPosition> position(const QString& slideId) const;
    // Panels the slide occupies, at least 1; 1 for an unknown id.
    qint64 panelCount(const QString& slideId) const;

    // Everything the context digests, as text: an edit that changes none of it keeps the key.
    static QString cacheKey(const Project& project);
    static QString assetKey(const QList<Asset>& assets);
};

// Rebuilds the context only when the project's key changes. Main thread only.
class PreviewProjectContextStore
{
public:
    const PreviewProjectContext& context(const Project& project);
    int buildCount() const { return m_buildCount; }

private:
    std::optional<QString> m_cachedKey;
    std::optional<PreviewProjectContext> m_cachedContext;
    int m_buildCount = 0;
};
