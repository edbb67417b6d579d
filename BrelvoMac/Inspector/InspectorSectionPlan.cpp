/*
 * Lists which sections a scope shows for the current slide, in order, and gives each section kind
 * its translated title. The slide may be null; the choice otherwise depends on its layout, its
 * source type and whether it has cells. The result holds only kinds, so nothing is built here and
 * the function can be called again after any change to the slide.
 */
#include "BrelvoMac/Inspector/InspectorSectionPlan.h"

#include <QCoreApplication>

#include "model/Slide.h"

namespace {

// Shared by the slide and text scopes, so a layout added here gains the copy section in both.
bool showsSlideCopy(const Slide& slide)
{
    return slide.layout == SlideLayout::cover || slide.layout == SlideLayout::title ||
           slide.layout == SlideLayout::credits;
}

// Puts the titles below under one translation context; renaming the context would detach them from
// their existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("InspectorSectionPlan", text);
}

} // namespace

namespace InspectorSectionPlan {

QList<InspectorSectionKind> sections(InspectorScope scope, const Slide* slide)
{
    using Kind = InspectorSectionKind;
    QList<Kind> result;
    switch (scope) {
    case InspectorScope::project:
        return {Kind::projectSettings, Kind::resolution, Kind::projectBorder, Kind::guides};
    case InspectorScope::slide:
        // Added before the slide check, so this scope still has one section when there is no
        // slide.
        result.append(Kind::selection);
        if (slide) {
            result.append({Kind::slideBorder, Kind::slideBackground});
            // A slide has one layout, so at most one of these three checks adds a section. A
            // collage slide gets selection, border, background and collage.
            if (showsSlideCopy(*slide))
                result.append(Kind::slideCopy);
            if (slide->layout == SlideLayout::splitFocus)
                result.append(Kind::split);
            if (slide->layout == SlideLayout::collage)
                result.append(Kind::collage);
        }
        return result;
    case InspectorScope::image:
        // No slide gives info and crop. An ordinary slide gives info, crop and look, and a
        // generated one look alone. A collage skips all three, whatever its source type.
        if (!slide || (slide->layout != SlideLayout::collage &&
                       slide->sourceType != SlideSourceType::generated))
            result.append({Kind::imageInfo, Kind::imageCrop});
        if (slide && slide->layout != SlideLayout::collage)
            result.append(Kind::imageLook);
        if (slide && slide->layout == SlideLayout::collage) {
            result.append(Kind::collage);
            // A collage without cells has nothing for the cell section to edit, so only the
            // collage section is listed.
            if (!slide->cells.isEmpty())
                result.append(Kind::collageCell);
        }
        return result;
    case InspectorScope::text:
        // Slide copy goes ahead of the text blocks: a cover slide lists both, a collage slide only
        // the blocks.
        if (slide && showsSlideCopy(*slide))
            result.append(Kind::slideCopy);
        if (slide)
            result.append(Kind::textBlocks);
        return result;
    case InspectorScope::media:
        if (slide)
            result.append({Kind::shapeOverlays, Kind::iconOverlays, Kind::mediaOverlays});
        return result;
    case InspectorScope::motion:
        result.append(Kind::videoSettings);
        if (slide)
            result.append(Kind::slideVideo);
        // The split section also appears in the slide scope, so a split-focus slide offers it in
        // both places.
        if (slide && slide->layout == SlideLayout::splitFocus)
            result.append(Kind::split);
        return result;
    case InspectorScope::export_:
        return {Kind::imageExportSettings, Kind::resolution, Kind::videoExportSettings};
    }
    // Only a value outside the enumerators gets here, and it yields an empty list.
    return result;
}

QString title(InspectorSectionKind kind)
{
    using Kind = InspectorSectionKind;
    switch (kind) {
    case Kind::projectSettings:
        return tr("Project");
    case Kind::resolution:
        return tr("Resolution");
    case Kind::projectBorder:
        return tr("Project Border");
    case Kind::guides:
        return tr("Guides");
    case Kind::selection:
        return tr("Selection");
    case Kind::slideBorder:
        return tr("Slide Border");
    case Kind::slideBackground:
        return tr("Background");
    case Kind::slideCopy:
        return tr("Slide Copy");
    case Kind::split:
        return tr("Split");
    case Kind::collage:
        return tr("Collage");
    case Kind::imageInfo:
        return tr("Image");
    case Kind::imageCrop:
        return tr("Crop");
    case Kind::imageLook:
        return tr("Look");
    case Kind::collageCell:
        return tr("Collage Cell");
    case Kind::textBlocks:
        return tr("Text Blocks");
    case Kind::shapeOverlays:
        return tr("Shapes");
    case Kind::iconOverlays:
        return tr("Icons");
    case Kind::mediaOverlays:
        return tr("Media Overlays");
    case Kind::videoSettings:
        return tr("Video");
    case Kind::slideVideo:
        return tr("Slide Video");
    case Kind::imageExportSettings:
        return tr("Image Export");
    case Kind::videoExportSettings:
        return tr("MP4 Export");
    }
    return {};
}

} // namespace InspectorSectionPlan
