/*
 * Turns the inset ratios of a safe-zone preset into the texts of the guides rows. Every figure
 * starts from insetRatios() for the preset and format, is scaled by a side of the export
 * resolution, and is rounded only when it becomes text.
 */
#include "BrelvoMac/Inspector/SafeZoneMetrics.h"

#include <QCoreApplication>

#include "BrelvoMac/Inspector/InspectorFormatters.h"

namespace {

// A margin's share of the side it is measured along.
QString marginMetric(double ratio, double sideLength)
{
    // A ratio of 0.1 on a side of 1080 gives 108 pixels and reads "108 px (10%)".
    return SafeZoneMetrics::metric(ratio * sideLength, ratio);
}

} // namespace

QString displayName(SafeZonePreset preset)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("SafeZonePreset", text);
    };
    switch (preset) {
    case SafeZonePreset::square:
        return tr("Square");
    case SafeZonePreset::portraitThreeFour:
        return tr("Portrait 3:4");
    case SafeZonePreset::story:
        return tr("Story");
    case SafeZonePreset::reelUI:
        return tr("Reel UI");
    case SafeZonePreset::youtubeShort:
        return tr("YouTube Short");
    case SafeZonePreset::tiktok:
        return tr("TikTok");
    case SafeZonePreset::reelCoverPortrait:
        return tr("Reel Cover 4:5");
    case SafeZonePreset::feedPortrait:
        return tr("Feed 4:5");
    case SafeZonePreset::landscapeFourThree:
        return tr("Landscape 4:3");
    case SafeZonePreset::landscapeThreeTwo:
        return tr("Wide Landscape 3:2");
    case SafeZonePreset::landscapeSixteenNine:
        return tr("Landscape 16:9");
    }
    // Reached only by a value outside the cases above; without a default label a compiler can warn
    // when a new preset is not handled.
    return {};
}

QString SafeZoneMetrics::safeArea() const
{
    const SafeZoneInsetRatios insets = insetRatios(safeZonePreset, format);
    // Both margins come off before rounding: insets of 0.05 each on 1080 leave 0.9 * 1080 = 972.
    // The result can therefore differ by a pixel from the side minus the two rounded margins.
    const qint64 width =
        inspectorRoundedInteger((1 - insets.left - insets.right) * double(resolution.width));
    const qint64 height =
        inspectorRoundedInteger((1 - insets.top - insets.bottom) * double(resolution.height));
    return QString::number(width) + u'x' + QString::number(height) + QStringLiteral(" px");
}

QString SafeZoneMetrics::metric(double pixelValue, double ratio)
{
    return QString::number(inspectorRoundedInteger(pixelValue)) + QStringLiteral(" px (") +
           QString::number(inspectorRoundedInteger(ratio * 100)) + QStringLiteral("%)");
}

QString SafeZoneMetrics::top() const
{
    // Top and bottom are shares of the height, left and right of the width.
    return marginMetric(insetRatios(safeZonePreset, format).top, resolution.height);
}

QString SafeZoneMetrics::right() const
{
    return marginMetric(insetRatios(safeZonePreset, format).right, resolution.width);
}

QString SafeZoneMetrics::bottom() const
{
    return marginMetric(insetRatios(safeZonePreset, format).bottom, resolution.height);
}

QString SafeZoneMetrics::left() const
{
    return marginMetric(insetRatios(safeZonePreset, format).left, resolution.width);
}
