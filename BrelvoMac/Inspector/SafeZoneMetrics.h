#pragma once

#include <QString>

#include "model/ProjectGuides.h"
#include "model/ProjectPreset.h"

// The user-facing name of a safe-zone preset.
QString displayName(SafeZonePreset preset);

// The texts of the safe-zone rows of the guides section: each margin in pixels of the export
// size with its share, and the safe area. Each figure is rounded on its own.
struct SafeZoneMetrics
{
    SafeZonePreset safeZonePreset = SafeZonePreset::square;
    CanvasFormat format = CanvasFormat::portraitFourFive;
    ExportResolution resolution;

    // "972x1080 px"
    QString safeArea() const;
    // "169 px (13%)"
    static QString metric(double pixelValue, double ratio);
    QString top() const;
    QString right() const;
    QString bottom() const;
    QString left() const;
};
