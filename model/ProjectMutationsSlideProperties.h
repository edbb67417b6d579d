#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/ProjectEnvelope.h"

// Properties of one slide and of its collage cells. A slide is the first with the given id, a
// cell the first of that slide with its id; an unknown id changes nothing.
namespace ProjectMutations {

void setSlideTitle(const QString& title, const QString& slideId, ProjectEnvelope& envelope);
void setSlideRole(std::optional<SlideRole> role, const QString& slideId, ProjectEnvelope& envelope);
// A blank caption removes the subtext; any other text is stored untrimmed.
void setSlideCaption(const QString& caption, const QString& slideId, ProjectEnvelope& envelope);
void setSlideTitleSize(double size, const QString& slideId, ProjectEnvelope& envelope);
void setSlideCaptionSize(double size, const QString& slideId, ProjectEnvelope& envelope);
void setSlideTitleColor(const QString& color, const QString& slideId, ProjectEnvelope& envelope);
void setSlideCaptionColor(const QString& color, const QString& slideId, ProjectEnvelope& envelope);
// Stored trimmed; absent or blank removes the font.
void setSlideTitleFontName(const std::optional<QString>& fontName, const QString& slideId,
                           ProjectEnvelope& envelope);
void setSlideCaptionFontName(const std::optional<QString>& fontName, const QString& slideId,
                             ProjectEnvelope& envelope);
// 1...20 on split-focus and collage slides, always 1 on the others.
void setSlideSpan(qint64 span, const QString& slideId, ProjectEnvelope& envelope);
void setSlideImageLook(const ImageLook& look, const QString& slideId, ProjectEnvelope& envelope);
void setSlideCrop(const CropSettings& crop, const QString& slideId, ProjectEnvelope& envelope);
void setSlideOverlay(double overlay, const QString& slideId, ProjectEnvelope& envelope);
void setSlideBackground(const SlideBackground& background, const QString& slideId,
                        ProjectEnvelope& envelope);
// Absent removes the slide's own border; a present one is normalised like the project border.
void setSlideBorder(const std::optional<BorderSettings>& border, const QString& slideId,
                    ProjectEnvelope& envelope);
// Only the first slide of the carousel keeps an entry transition.
void setSlideTiming(const SlideTiming& timing, const QString& slideId, ProjectEnvelope& envelope);
void setSlideLayoutPreset(SlideLayoutPreset preset, const QString& slideId,
                          ProjectEnvelope& envelope);
// Collage slides only; the preset id is not checked against the registry.
void setSlideCollagePreset(const QString& presetId, const QString& slideId,
                           std::optional<qint64> cellCount, std::optional<qint64> span,
                           ProjectEnvelope& envelope);
void setCollageCellImageLook(const ImageLook& look, const QString& cellId, const QString& slideId,
                             ProjectEnvelope& envelope);
void setCollageCellOverlay(double overlay, const QString& cellId, const QString& slideId,
                           ProjectEnvelope& envelope);
void setCollageCellCrop(const CropSettings& crop, const QString& cellId, const QString& slideId,
                        ProjectEnvelope& envelope);

// Focus 0...1, zoom at least 1.
CropSettings normalizedCrop(CropSettings crop);
// A solid colour is trimmed, and white when blank; other backgrounds pass unchanged.
SlideBackground normalizedBackground(const SlideBackground& background);
SlideTiming normalizedSlideTiming(SlideTiming timing, bool allowsEntryTransition);
// The first `count` cells, topped up with new whole-slide cells with fresh "cell-" ids.
QList<CollageCell> normalizedCells(const QList<CollageCell>& cells, qint64 count);

} // namespace ProjectMutations
