#include "model/ProjectMutationsSlideProperties.h"

#include <QSet>

#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsSettings.h"
#include "model/ProjectMutationsSupport.h"
#include "model/TextUtilities.h"
#include "model/ValueClamping.h"

namespace ProjectMutations {

namespace {

// Lookups go through const access, so that a call that changes nothing leaves shared lists
// shared.
template <class Change>
void changeSlide(const QString& slideId, ProjectEnvelope& envelope, Change&& change)
{
    if (Slide* slide = slideForWriting(envelope, slideId))
        change(*slide);
}

template <class Change>
void changeCell(const QString& cellId, const QString& slideId, ProjectEnvelope& envelope,
                Change&& change)
{
    const Slide* found = slideForReading(envelope, slideId);
    if (!found)
        return;
    const qsizetype index = indexOfId(found->cells, cellId);
    if (index < 0)
        return;
    change(slideForWriting(envelope, slideId)->cells[index]);
}

std::optional<QString> trimmedFontName(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const QString trimmed = trimmedWhitespaceAndNewlines(*name);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// A look is held to the ranges the validator accepts, or the document could no longer be saved.
ImageLook storedLook(ImageLook look)
{
    look.filterIntensity = clampedToRange(look.filterIntensity, 0, 100);
    look.brightness = clampedToRange(look.brightness, -100, 100);
    look.contrast = clampedToRange(look.contrast, 0, 3);
    look.saturation = clampedToRange(look.saturation, 0, 3);
    look.temperature = clampedToRange(look.temperature, -100, 100);
    look.fade = clampedToRange(look.fade, 0, 100);
    look.vignette = clampedToRange(look.vignette, 0, 100);
    look.grainAmount = clampedToRange(look.grainAmount, 0, 100);
    look.grainSize = clampedToRange(look.grainSize, 1, 100);
    look.grainRoughness = clampedToRange(look.grainRoughness, 0, 100);
    look.blurRadius = clampedToRange(look.blurRadius, 0, 80);
    if (look.creativeEffect) {
        CreativeEffect& effect = *look.creativeEffect;
        effect.amount = clampedToRange(effect.amount, 0, 100);
        effect.exposure = clampedToRange(effect.exposure, -100, 100);
        effect.contrast = clampedToRange(effect.contrast, -100, 100);
        effect.grain = clampedToRange(effect.grain, 0, 100);
        effect.halation = clampedToRange(effect.halation, 0, 100);
        effect.print = clampedToRange(effect.print, 0, 100);
        effect.motion = clampedToRange(effect.motion, 0, 100);
    }
    return look;
}

std::optional<double> clampedOptional(std::optional<double> value, double lo, double hi)
{
    if (!value)
        return std::nullopt;
    return clampedToRange(*value, lo, hi);
}

} // namespace

void setSlideTitle(const QString& title, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) { slide.title = title; });
}

void setSlideRole(std::optional<SlideRole> role, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) { slide.role = role; });
}

void setSlideCaption(const QString& caption, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) {
        slide.caption = isBlank(caption) ? std::nullopt : std::optional<QString>(caption);
    });
}

void setSlideTitleSize(double size, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope,
                [&](Slide& slide) { slide.titleSize = clampedToRange(size, 70, 160); });
}

void setSlideCaptionSize(double size, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope,
                [&](Slide& slide) { slide.captionSize = clampedToRange(size, 70, 160); });
}

void setSlideTitleColor(const QString& color, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) { slide.titleColor = color; });
}

void setSlideCaptionColor(const QString& color, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) { slide.captionColor = color; });
}

void setSlideTitleFontName(const std::optional<QString>& fontName, const QString& slideId,
                           ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope,
                [&](Slide& slide) { slide.titleFontName = trimmedFontName(fontName); });
}

void setSlideCaptionFontName(const std::optional<QString>& fontName, const QString& slideId,
                             ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope,
                [&](Slide& slide) { slide.captionFontName = trimmedFontName(fontName); });
}

void setSlideSpan(qint64 span, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) {
        const bool spansPanels =
            slide.layout == SlideLayout::splitFocus || slide.layout == SlideLayout::collage;
        slide.span = spansPanels ? clampedToRange(span, qint64(1), qint64(20)) : 1;
    });
}

void setSlideImageLook(const ImageLook& look, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) { slide.imageLook = storedLook(look); });
}

void setSlideCrop(const CropSettings& crop, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) { slide.crop = normalizedCrop(crop); });
}

void setSlideOverlay(double overlay, const QString& slideId, ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope,
                [&](Slide& slide) { slide.overlay = clampedToRange(overlay, 0, 1); });
}

void setSlideBackground(const SlideBackground& background, const QString& slideId,
                        ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope,
                [&](Slide& slide) { slide.background = normalizedBackground(background); });
}

void setSlideBorder(const std::optional<BorderSettings>& border, const QString& slideId,
                    ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) {
        slide.border = border ? std::optional(normalizedBorder(*border)) : std::nullopt;
    });
}

void setSlideTiming(const SlideTiming& timing, const QString& slideId, ProjectEnvelope& envelope)
{
    const qsizetype index = indexOfId(std::as_const(envelope.state.project.slides), slideId);
    if (index >= 0)
        envelope.state.project.slides[index].timing = normalizedSlideTiming(timing, index == 0);
}

void setSlideLayoutPreset(SlideLayoutPreset preset, const QString& slideId,
                          ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) {
        slide.layout = layout(preset);
        slide.span = defaultSpan(preset);
        slide.collagePreset = defaultCollagePreset(preset);
        slide.cells = normalizedCells(slide.cells, defaultCellCount(preset));
        if (preset == SlideLayoutPreset::background) {
            slide.assetId = std::nullopt;
            slide.sourceType = SlideSourceType::generated;
            slide.crop = CropSettings{};
            slide.overlay = 0;
            const SlideBackground::Kind kind = slide.background.kind();
            if (kind == SlideBackground::Kind::asset || kind == SlideBackground::Kind::transparent)
                slide.background =
                    SlideBackground::gradient(SlideBackgroundGradientPreset::instagramSunsetNeon);
        } else if (slide.sourceType == SlideSourceType::generated) {
            slide.sourceType = SlideSourceType::local;
        }
    });
}

void setSlideCollagePreset(const QString& presetId, const QString& slideId,
                           std::optional<qint64> cellCount, std::optional<qint64> span,
                           ProjectEnvelope& envelope)
{
    changeSlide(slideId, envelope, [&](Slide& slide) {
        if (slide.layout != SlideLayout::collage)
            return;
        slide.collagePreset = presetId;
        if (cellCount)
            slide.cells = normalizedCells(slide.cells, *cellCount);
        if (span)
            slide.span = clampedToRange(*span, qint64(1), qint64(20));
    });
}

void setCollageCellImageLook(const ImageLook& look, const QString& cellId, const QString& slideId,
                             ProjectEnvelope& envelope)
{
    changeCell(cellId, slideId, envelope,
               [&](CollageCell& cell) { cell.imageLook = storedLook(look); });
}

void setCollageCellOverlay(double overlay, const QString& cellId, const QString& slideId,
                           ProjectEnvelope& envelope)
{
    changeCell(cellId, slideId, envelope,
               [&](CollageCell& cell) { cell.overlay = clampedToRange(overlay, 0, 1); });
}

void setCollageCellCrop(const CropSettings& crop, const QString& cellId, const QString& slideId,
                        ProjectEnvelope& envelope)
{
    changeCell(cellId, slideId, envelope,
               [&](CollageCell& cell) { cell.crop = normalizedCrop(crop); });
}

CropSettings normalizedCrop(CropSettings crop)
{
    crop.focusX = clampedToRange(crop.focusX, 0, 1);
    crop.focusY = clampedToRange(crop.focusY, 0, 1);
    // No upper bound on the zoom; a NaN zoom becomes 1 like any zoom below it.
    if (!(crop.zoom >= 1))
        crop.zoom = 1;
    return crop;
}

SlideBackground normalizedBackground(const SlideBackground& background)
{
    const std::optional<QString> color = background.solidColor();
    if (!color)
        return background;
    const QString trimmed = trimmedWhitespaceAndNewlines(*color);
    return SlideBackground::solid(trimmed.isEmpty() ? QStringLiteral("#FFFFFF") : trimmed);
}

SlideTiming normalizedSlideTiming(SlideTiming timing, bool allowsEntryTransition)
{
    timing.duration = clampedOptional(timing.duration, 0.25, 60);
    timing.transitionDuration = clampedOptional(timing.transitionDuration, 0, 10);
    if (allowsEntryTransition) {
        timing.entryTransitionDuration = clampedOptional(timing.entryTransitionDuration, 0, 10);
    } else {
        timing.entryTransition = std::nullopt;
        timing.entryTransitionDuration = std::nullopt;
    }
    timing.exitTransitionDuration = timing.exitTransitionDuration
                                        ? clampedOptional(timing.exitTransitionDuration, 0, 10)
                                        : timing.transitionDuration;
    if (!timing.exitTransition)
        timing.exitTransition = timing.transition;
    timing.panDuration = clampedOptional(timing.panDuration, 0.25, 60);
    if (timing.kenBurns)
        timing.kenBurns->scale = clampedToRange(timing.kenBurns->scale, 1.01, 1.25);
    return timing;
}

QList<CollageCell> normalizedCells(const QList<CollageCell>& cells, qint64 count)
{
    if (count < 1)
        return {};
    QList<CollageCell> result = cells.mid(0, qsizetype(std::min<qint64>(count, cells.size())));
    QSet<QString> taken;
    for (const CollageCell& cell : result)
        taken.insert(cell.id);
    while (result.size() < count) {
        CollageCell cell;
        cell.id = nextCollageCellId(taken);
        cell.frame = UnitRect{0, 0, 1, 1};
        cell.crop = CropSettings{};
        cell.rotationDegrees = 0;
        cell.overlay = 0;
        cell.imageLook = ImageLook::neutral();
        taken.insert(cell.id);
        result.append(cell);
    }
    return result;
}

} // namespace ProjectMutations
