#pragma once

#include <QRectF>
#include <QSize>

#include <array>
#include <span>

#include "model/ImageLook.h"
#include "rendering/CreativeEffectCatalog.h"
#include "rendering/CreativeImage.h"
#include "rendering/FilmLegendProfile.h"
#include "rendering/Filters.h"

// The stages of the creative-look pipelines. Each takes a lazily evaluated picture and plain
// numbers and returns a new picture of the same extent (or the input itself when it would change
// nothing); no pixel is computed until the pipeline renders once. All colour arithmetic runs in
// linear light; colour constants are sRGB and converted where a layer is made. Positions are
// fractions of the extent measured from its lower-left corner, radii are pixels.
namespace CreativeEffectRenderer {

// 0 at or below 0 (and for not-a-number), 1 above 1.
double clamp01(double value);
// A layer colour from sRGB components (each clamped to 0...1) at an alpha, in working space.
LinearColor layerColor(const RGBColor& color, double alpha);

// Shared stages.
CreativeImage imageByApplyingEffectExposure(const CreativeEffect& effect,
                                            const CreativeImage& image, double amount);
CreativeImage imageByApplyingEffectContrast(const CreativeEffect& effect,
                                            const CreativeImage& image, double amount);
// A generated layer composited over the picture with the blend mode.
CreativeImage imageByCompositing(const FilterLayer& foreground, const CreativeImage& background,
                                 BlendMode mode);
CreativeImage imageBySettingOpacity(const CreativeImage& image, double opacity);
void setOpacity(FilterImage& image, double opacity);
// A diagonal fade from the lower-left corner of `rect` (y-up image space of a picture of
// `pictureSize`) in the colour at `alpha` to nothing at its upper-right corner; transparent
// outside the rectangle.
FilterLayer smoothPrintWash(const QRectF& rect, QSize pictureSize, const RGBColor& color,
                            double alpha);

// Patterns several looks share, each driven by a row of constants.
struct CurveRow
{
    std::array<double, 4> red{0, 1, 0, 0};
    std::array<double, 4> green{0, 1, 0, 0};
    std::array<double, 4> blue{0, 1, 0, 0};
    double brightness = 0;
    double contrast = 1;
    double saturation = 1;
};
// Per-channel cubic, then brightness, contrast and saturation, each from neutral at intensity 0
// to the row's value at 1 (not clamped). Without colour controls only the cubic runs.
CreativeImage imageByApplyingCurve(const CreativeImage& image, const CurveRow& row,
                                   double intensity, bool withColorControls = true);

struct GlowLayerRow
{
    double x = 0;
    double swayDirection = 1; // +1 follows the sway, -1 goes against it
    double y = 0;
    double radius = 0; // fraction of D
    RGBColor color;
    double alpha = 0; // times the texture at the centre
};
// Radial glows from the colour at the centre to nothing at the radius, screened in order.
CreativeImage imageByApplyingGlowLayers(const CreativeImage& image,
                                        std::span<const GlowLayerRow> rows, double texture,
                                        double sway);

struct StripeWashRow
{
    RGBColor light;
    double lightAlpha = 0; // times the texture
    RGBColor dark;
    double darkAlpha = 0;
    double width = 0; // fraction of D, at least minWidth pixels
    double minWidth = 0;
    double sharpness = 1;
    double tilt = 0; // radians
};
// Tilted light and dark stripes through the centre, soft-lit over the picture: a paper's fibres.
CreativeImage imageByApplyingStripeWash(const CreativeImage& image, const StripeWashRow& row,
                                        double texture);

struct EdgeShadeRow
{
    double x = 0.5;
    double y = 0.5;
    double innerRadius = 0; // fractions of D
    double outerRadius = 0;
    RGBColor color;
    double alphaPerAmount = 0;
    double alphaCap = 0;
};
// Unchanged inside the inner circle, multiplied by the colour growing to its alpha at the outer
// radius and beyond.
CreativeImage imageByApplyingEdgeShade(const CreativeImage& image, const EdgeShadeRow& row,
                                       double amount);

// A blurred copy of the picture (or of its highlights only), tinted, faded to the layer opacity
// and screened back over the picture. A negative radius blurs nothing.
CreativeImage imageByScreeningBlurredCopy(const CreativeImage& image, bool highlightsOnly,
                                          double radius, const RGBColor& tint, double tintAlpha,
                                          BlendMode tintBlend, double layerOpacity);

// Film legend.
// Black-and-white stocks only: the grey of the stock's channel weights in all three channels.
CreativeImage imageByApplyingMonochromeMix(const FilmLegendProfile& profile,
                                           const CreativeImage& image);
CreativeImage imageByApplyingFilmLegendCurve(const FilmLegendProfile& profile,
                                             const CreativeImage& image, double intensity);
CreativeImage imageByApplyingFilmLegendPrint(const FilmLegendProfile& profile,
                                             const CreativeImage& image, double intensity,
                                             double texture);
CreativeImage imageByApplyingFilmBaseTexture(const FilmLegendProfile& profile,
                                             const CreativeImage& image, double texture);
CreativeImage imageByApplyingHighlightHalation(const CreativeImage& image, const RGBColor& color,
                                               double radius, double opacity);
CreativeImage imageByApplyingGateBloom(const CreativeImage& image, const RGBColor& color,
                                       double radius, double opacity);
CreativeImage imageByApplyingFilmLegendVignette(const FilmLegendProfile& profile,
                                                const CreativeImage& image, double amount);

// Analog heat, and the colour grade most looks use.
CreativeImage imageByApplyingAnalogHeatToneCurve(const CreativeImage& image, double intensity);
CreativeImage imageByApplyingColorGrade(const CreativeEffectDefinition& definition,
                                        const CreativeImage& image, double intensity);
CreativeImage imageByApplyingAnalogHeatLeaks(const CreativeImage& image, double texture,
                                             double motion, double mediaTime);
FilterLayer linearWarmLeak(QSize extent, double texture);
CreativeImage imageByApplyingFinePaperWash(const CreativeImage& image, double texture);
CreativeImage imageByApplyingWarmEdgeDensity(const CreativeImage& image, double amount);

// Night chrome, and the chromatic offset several looks use.
CreativeImage imageByApplyingNightChromeCurve(const CreativeImage& image, double intensity);
CreativeImage imageByApplyingBlueEdgeDensity(const CreativeImage& image, double amount);
CreativeImage imageByApplyingNightChromeOptics(const CreativeImage& image, double texture,
                                               double motion, double mediaTime);
CreativeImage imageByApplyingFineScanlineWash(const CreativeImage& image, double texture);
CreativeImage imageByRedChannel(const CreativeImage& image);
CreativeImage imageByBlueChannel(const CreativeImage& image);
// Fringes `amount` pixels wide (at most 6): red moved right, blue moved left, screened.
CreativeImage imageByApplyingChromaticOffset(double amount, const CreativeImage& image);

// Soft viral.
CreativeImage imageByApplyingSoftViralCurve(const CreativeImage& image, double intensity);
CreativeImage imageByApplyingSkinSoftBloom(const CreativeImage& image, const RGBColor& color,
                                           double radius, double opacity);
CreativeImage imageByApplyingSoftPastelWash(const CreativeImage& image, double texture,
                                            double motion, double mediaTime);
CreativeImage imageByApplyingSoftCleanEdges(const CreativeImage& image, double amount);

// Editorial matte.
CreativeImage imageByApplyingEditorialMatteCurve(const CreativeImage& image, double intensity);
CreativeImage imageByApplyingEditorialPaperTexture(const CreativeImage& image, double texture,
                                                   double motion, double mediaTime);
CreativeImage imageByApplyingEditorialEdgeDensity(const CreativeImage& image, double amount);

// Neo flash.
CreativeImage imageByApplyingNeoFlashCurve(const CreativeImage& image, double intensity);
CreativeImage imageByApplyingNeoFlashOptics(const CreativeImage& image, double texture,
                                            double motion, double mediaTime);
CreativeImage imageByApplyingNeoFlashEdgeDensity(const CreativeImage& image, double amount);

// Dream VHS, and the glow of the standard sequence.
CreativeImage imageByApplyingDreamVHSCurve(const CreativeImage& image, double intensity);
CreativeImage imageByApplyingDreamVHSOptics(const CreativeImage& image, double texture,
                                            double motion, double mediaTime);
CreativeImage imageByApplyingVHSTexture(const CreativeImage& image, double texture);
CreativeImage imageByApplyingDreamVHSEdgeFade(const CreativeImage& image, double amount);
CreativeImage imageByApplyingGlow(const CreativeEffectDefinition& definition,
                                  const CreativeImage& image, double glow);

} // namespace CreativeEffectRenderer
