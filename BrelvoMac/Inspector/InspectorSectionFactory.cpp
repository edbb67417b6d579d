/*
 * Turns a section kind into a newly made widget. Kinds either go to a shared maker function, which
 * receives the kind, or map straight to one section class. The factory knows nothing of scopes or
 * slides and keeps no record of what it made, so a second call with the same kind runs the
 * construction again.
 */
#include "BrelvoMac/Inspector/InspectorSectionFactory.h"

#include "BrelvoMac/Inspector/IconOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/MediaOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/SettingsInspectorSections.h"
#include "BrelvoMac/Inspector/ShapeOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/SlideInspectorSections.h"
#include "BrelvoMac/Inspector/TextInspectorSections.h"

namespace InspectorSectionFactory {

InspectorSectionWidget* make(InspectorSectionKind kind, QWidget* parent)
{
    switch (kind) {
    case InspectorSectionKind::projectSettings:
    case InspectorSectionKind::resolution:
    case InspectorSectionKind::projectBorder:
    case InspectorSectionKind::guides:
    case InspectorSectionKind::selection:
    case InspectorSectionKind::slideBorder:
    case InspectorSectionKind::videoSettings:
    case InspectorSectionKind::slideVideo:
    case InspectorSectionKind::imageExportSettings:
    case InspectorSectionKind::videoExportSettings:
        // The kind is passed on because ten kinds share this maker, which could not otherwise tell
        // them apart.
        return makeSettingsInspectorSection(kind, parent);
    case InspectorSectionKind::slideCopy:
    case InspectorSectionKind::textBlocks:
        return makeTextInspectorSection(kind, parent);
    case InspectorSectionKind::slideBackground:
        // From here each kind has a class of its own, so the constructor needs only the parent.
        return new SlideBackgroundInspectorSection(parent);
    case InspectorSectionKind::imageInfo:
        return new ImageInfoInspectorSection(parent);
    case InspectorSectionKind::imageCrop:
        return new ImageCropInspectorSection(parent);
    case InspectorSectionKind::imageLook:
        return new ImageLookInspectorSection(parent);
    // Split and collage are each listed under two scopes by the section plan; the kind alone picks
    // the class, so both scopes get the same type of widget.
    case InspectorSectionKind::split:
        return new SplitInspectorSection(parent);
    case InspectorSectionKind::collage:
        return new CollageInspectorSection(parent);
    case InspectorSectionKind::collageCell:
        return new CollageCellInspectorSection(parent);
    case InspectorSectionKind::shapeOverlays:
        return new ShapeOverlaysInspectorSection(parent);
    case InspectorSectionKind::iconOverlays:
        return new IconOverlaysInspectorSection(parent);
    case InspectorSectionKind::mediaOverlays:
        return new MediaOverlaysInspectorSection(parent);
    }
    // Every kind has its section; the compiler names any kind added without one.
    return nullptr;
}

} // namespace InspectorSectionFactory
