#pragma once

#include <QList>
#include <QString>

#include "BrelvoMac/Inspector/InspectorScope.h"

struct Slide;

// Every section the inspector column can show. One kind may appear in several scopes.
enum class InspectorSectionKind {
    projectSettings,
    resolution,
    projectBorder,
    guides,
    selection,
    slideBorder,
    slideBackground,
    slideCopy,
    split,
    collage,
    imageInfo,
    imageCrop,
    imageLook,
    collageCell,
    textBlocks,
    shapeOverlays,
    iconOverlays,
    mediaOverlays,
    videoSettings,
    slideVideo,
    imageExportSettings,
    videoExportSettings,
};

namespace InspectorSectionPlan {

// The sections of a scope in display order, for the selected slide (null when none).
QList<InspectorSectionKind> sections(InspectorScope scope, const Slide* slide);
// The heading a section shows.
QString title(InspectorSectionKind kind);

} // namespace InspectorSectionPlan
