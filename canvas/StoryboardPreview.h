#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "model/Project.h"
#include "rendering/CarouselPanelLayout.h"

struct PreviewProjectContext;

// Which drawing the canvas shows: the layered, editable one or the export render.
enum class StoryboardPreviewMode { edit, final };

// How big the slide canvas is drawn: fitted into the viewport, then zoomed.
namespace PreviewCanvasSizing {

inline constexpr double kPointsPerPanel = 520;
inline constexpr double kMaximumWidth = 860;
inline constexpr double kMinimumWidth = 120;
inline constexpr double kViewportMargin = 40;
inline constexpr double kMinimumZoom = 1;
inline constexpr double kMaximumZoom = 4;

// Width over height of one panel of the format.
double formatAspectRatio(CanvasFormat format);
// The slide's panel span (at least 1; 1 without a slide or without a position).
qint64 panelSpan(const PreviewProjectContext& context, const Slide* slide);
double aspectRatio(const PreviewProjectContext& context, const Slide* slide);
double maxWidth(const PreviewProjectContext& context, const Slide* slide);
// A viewport not yet measured (either side at most 1, or not finite) gives maxWidth.
double fitWidth(QSizeF viewport, double aspectRatio, double maxWidth);
// Clamped to 1...4; a zoom that is not finite reads as 1.
double clampedZoom(double zoom);
// The drawn size at a zoom: fitted width × zoom, height from the ratio.
QSizeF displayedSize(QSizeF viewport, double zoom, const PreviewProjectContext& context,
                     const Slide* slide);
// Each side rounded half away from zero, at least 1; sides that are not finite count as 1.
QSize canvasPixelSize(QSizeF size);

} // namespace PreviewCanvasSizing

// The border the edit canvas draws for a slide at a canvas size.
struct PreviewBorderInForce
{
    BorderSettings border;    // scaled from export pixels to canvas points
    QRectF contentRect;       // the canvas inset by the scaled width
    double innerCornerRadius; // of the content rectangle
    QColor color;             // the colour text read as the renderer reads it
    bool isBackdropVisible;   // the unscaled width is above 0

    static PreviewBorderInForce make(const Slide& slide, const Project& project, QSizeF canvasSize);
};

// The zoom commands of the storyboard, stepped in tenths within 1...4.
namespace StoryboardZoom {

inline constexpr double kStep = 0.1;

double changed(double zoom, double step);
bool canZoomIn(double zoom);
bool canZoomOut(double zoom);
bool canReset(double zoom);
// "150%"; a zoom that is not finite reads as 1.
QString percentText(double zoom);
QString accessibilityValue(double zoom); // "150 percent"

} // namespace StoryboardZoom

// The hand-drawn zoom slider's geometry: a 16-point thumb whose centre runs from x = 8 to
// x = 8 + track width.
namespace PreviewZoomSliderGeometry {

inline constexpr double kThumbDiameter = 16;
inline constexpr double kHeight = 22;

double trackWidth(double sliderWidth);
// Equal bounds put the thumb at the leading end.
double thumbCentreX(double value, double lower, double upper, double sliderWidth);
// The stepped value under a pointer position, clamped to the range; equal bounds give lower.
double value(double locationX, double trackWidth, double lower, double upper, double step);

} // namespace PreviewZoomSliderGeometry

// The texts of the storyboard header.
namespace StoryboardHeaderText {

inline constexpr double kCompactBreakpoint = 820;

bool isCompact(double availableWidth);
// A title wider than its room shrinks to at most 82 % of its size before it is cut at its end.
inline constexpr double kTitleMinimumScale = 0.82;
double titleScale(double naturalWidth, double availableWidth);
// Whether the controls go below the title: only where even the shrunk title would be cut
// beside them, so a narrow pane shows "Storyboard" and the format line whole.
bool stacksControls(double availableWidth, double titleNaturalWidth, double metadataWidth,
                    double controlsWidth, double spacing);
QString baseMetadata(const PreviewProjectContext& context); // "4:5 · 1080x1350"
// "4:5 · 1080x1350 · Position 3-4/7", or the base alone without a position.
QString compactMetadata(const PreviewProjectContext& context,
                        const std::optional<CarouselPanelPosition>& position);
QString badge(const PreviewProjectContext& context, const CarouselPanelPosition& position);

} // namespace StoryboardHeaderText
