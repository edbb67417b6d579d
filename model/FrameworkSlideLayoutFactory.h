#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/CarouselFramework.h"
#include "model/FrameworkAccentPalette.h"
#include "model/FrameworkFallbackCopywriter.h"
#include "model/Project.h"
#include "model/Slide.h"
#include "model/TextBlock.h"

// The designed text blocks and role looks of slides generated from a framework. Frames are slide
// fractions, the same on every canvas format; ids ("text-1", "shape-1", "icon-1") are unique
// within one slide and repeat across slides.
namespace ProjectMutations {

// Whether the editorial layout stands on a dark or a light slide, with the slide's accent.
struct FrameworkDraftPalette
{
    enum class Tone { dark, light };
    Tone tone = Tone::light;
    QString accent;

    static FrameworkDraftPalette dark(QString accent) { return {Tone::dark, std::move(accent)}; }
    static FrameworkDraftPalette light(QString accent) { return {Tone::light, std::move(accent)}; }
    bool operator==(const FrameworkDraftPalette&) const = default;
};

// The generic layout: role label, title and one block per support line.
QList<TextBlock> frameworkTextBlocks(const CarouselFrameworkSlideTemplate& slideTemplate,
                                     const CarouselFrameworkBrief& brief);

QList<TextBlock> hookValueCTAEditorialTextBlocks(const QString& label, const QString& title,
                                                 const QStringList& lines,
                                                 const FrameworkDraftPalette& palette);
QList<TextBlock> hookValueCTAExampleTextBlocks(const QString& title, const QString& caption,
                                               const FrameworkExampleCards& cards,
                                               const QString& labelColor,
                                               const QString& afterTextColor);
QList<TextBlock> hookValueCTAPracticalTextBlocks(const QString& label, const QString& title,
                                                 const QString& caption, const QStringList& steps,
                                                 const QString& accent);
QList<TextBlock> hookValueCTACTATextBlocks(const QString& title, const QString& action,
                                           const QString& reason, const QString& accent);
QList<TextBlock> frameworkProofTextBlocks(const QString& title, const QString& evidence,
                                          const QString& meaning, const QString& accent);
QList<TextBlock> frameworkDiagramTextBlocks(const QString& title, const QString& caption,
                                            const QString& left, const QString& right,
                                            const QString& accent);
QList<TextBlock> frameworkTransitionTextBlocks(const QString& title, const QString& support,
                                               const QString& shift, const QString& accent);
QList<TextBlock> frameworkClosingTextBlocks(const QString& title, const QString& lesson,
                                            const QString& reminder, const QString& accent);

// Replaces the slide's background, shapes, icons and text blocks by the look of the template's
// role; the project is read for its export resolution only (icons stay square in pixels).
void applyFrameworkRoleVisualDefaults(Slide& slide, const Project& project,
                                      const CarouselFrameworkSlideTemplate& slideTemplate,
                                      const CarouselFrameworkBrief& brief,
                                      const FrameworkAccentPalette& colors);
// The diagram, proof, transition and closing looks; any other role is left unchanged.
void applyFrameworkSupportingRoleDefaults(Slide& slide, const Project& project,
                                          const CarouselFrameworkSlideTemplate& slideTemplate,
                                          const CarouselFrameworkBrief& brief,
                                          const FrameworkAccentPalette& colors);

} // namespace ProjectMutations
