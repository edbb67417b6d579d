#include "BrelvoMac/Inspector/InspectorSectionFactory.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/IconOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/MediaOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/SettingsInspectorSections.h"
#include "BrelvoMac/Inspector/ShapeOverlaysInspectorSection.h"
#include "BrelvoMac/Inspector/SlideInspectorSections.h"
#include "BrelvoMac/Inspector/TextInspectorSections.h"

namespace {

// Stands in the column for a section that is not built yet.
class PlaceholderInspectorSection final : public InspectorSectionWidget
{
public:
    PlaceholderInspectorSection(InspectorSectionKind kind, QWidget* parent)
        : InspectorSectionWidget(parent)
    {
        setObjectName(QStringLiteral("placeholderInspectorSection"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* heading = new QLabel(InspectorSectionPlan::title(kind), this);
        heading->setTextFormat(Qt::PlainText);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        auto* detail = new QLabel(tr("These settings will appear here."), this);
        detail->setTextFormat(Qt::PlainText);
        detail->setWordWrap(true);
        detail->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(heading);
        layout->addWidget(detail);
    }

    void refresh(const InspectorContext&) override {}
};

} // namespace

namespace InspectorSectionFactory {

InspectorSectionWidget* make(InspectorSectionKind kind, QWidget* parent)
{
    switch (kind) {
    // Each built section returns its widget here.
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
        return makeSettingsInspectorSection(kind, parent);
    case InspectorSectionKind::slideCopy:
    case InspectorSectionKind::textBlocks:
        return makeTextInspectorSection(kind, parent);
    case InspectorSectionKind::slideBackground:
        return new SlideBackgroundInspectorSection(parent);
    case InspectorSectionKind::imageInfo:
        return new ImageInfoInspectorSection(parent);
    case InspectorSectionKind::imageCrop:
        return new ImageCropInspectorSection(parent);
    case InspectorSectionKind::imageLook:
        return new ImageLookInspectorSection(parent);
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
    default:
        break;
    }
    return new PlaceholderInspectorSection(kind, parent);
}

} // namespace InspectorSectionFactory
