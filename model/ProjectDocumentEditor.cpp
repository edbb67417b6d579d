#include "model/ProjectDocumentEditor.h"

#include <utility>

#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectMutations.h"
#include "model/ProjectMutationsComponents.h"
#include "model/UndoManager.h"

namespace PM = ProjectMutations;

namespace {

// "Edit Shape", "Arrange Text Block"
QString actionName(const char* verb, CanvasObjectReferenceKind kind)
{
    return QLatin1String(verb) + u' ' + QLatin1String(canvasObjectKindInfo(kind).actionNoun);
}

} // namespace

qsizetype CanvasObjectDeletionTargets::count() const
{
    return textBlockIds.size() + richTextBlockIds.size() + shapeOverlayIds.size() +
           iconOverlayIds.size() + mediaOverlayIds.size();
}

// In the order of CanvasObjectReferenceKind.
constexpr QSet<QString> CanvasObjectDeletionTargets::*kDeletionTargetIds[] = {
    &CanvasObjectDeletionTargets::textBlockIds, &CanvasObjectDeletionTargets::richTextBlockIds,
    &CanvasObjectDeletionTargets::shapeOverlayIds, &CanvasObjectDeletionTargets::mediaOverlayIds,
    &CanvasObjectDeletionTargets::iconOverlayIds};

QSet<QString>& CanvasObjectDeletionTargets::ids(CanvasObjectReferenceKind kind)
{
    return this->*kDeletionTargetIds[static_cast<std::size_t>(kind)];
}

const QSet<QString>& CanvasObjectDeletionTargets::ids(CanvasObjectReferenceKind kind) const
{
    return this->*kDeletionTargetIds[static_cast<std::size_t>(kind)];
}

ProjectDocumentEditor::ProjectDocumentEditor(ProjectDocumentBinding document,
                                             DocumentUndoCoordinator& coordinator,
                                             UndoManager* undoManager)
    : m_document(std::move(document))
    , m_coordinator(&coordinator)
    , m_undoManager(undoManager)
{}

void ProjectDocumentEditor::bindDocument() const
{
    m_coordinator->bind(m_document.envelope, m_document.setEnvelope);
}

ProjectDocumentEditor ProjectDocumentEditor::typing(const TypingUndoEdit& edit) const
{
    ProjectDocumentEditor editor = *this;
    editor.m_typing = edit;
    return editor;
}

void ProjectDocumentEditor::endTypingBurst() const
{
    m_coordinator->endTypingBurst();
}

void ProjectDocumentEditor::perform(const QString& actionName, const Mutation& mutation) const
{
    bindDocument();
    m_coordinator->apply(actionName, m_undoManager, mutation, m_typing);
}

template <typename Result, typename Operation>
Result ProjectDocumentEditor::run(const QString& actionName, Result fallback,
                                  Operation&& operation) const
{
    Result result = std::move(fallback);
    perform(actionName, [&](ProjectEnvelope& envelope) { result = operation(envelope); });
    return result;
}

// Objects of any kind

void ProjectDocumentEditor::setObject(const CanvasComponentObject& object, const QString& id,
                                      const QString& slideId) const
{
    perform(actionName("Edit", object.kind()),
            [&](ProjectEnvelope& e) { PM::setObject(object, id, slideId, e); });
}

std::optional<QString>
ProjectDocumentEditor::duplicateObject(const CanvasObjectReference& reference,
                                       const QString& slideId) const
{
    return run(actionName("Duplicate", reference.kind), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::duplicateObject(reference, slideId, e); });
}

void ProjectDocumentEditor::deleteObject(const CanvasObjectReference& reference,
                                         const QString& slideId) const
{
    perform(actionName("Delete", reference.kind),
            [&](ProjectEnvelope& e) { PM::deleteObject(reference, slideId, e); });
}

// Text

std::optional<QString> ProjectDocumentEditor::appendTextBlock(const QString& slideId) const
{
    return run(QStringLiteral("Add Text Block"), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::appendTextBlock(slideId, e); });
}

std::optional<QString> ProjectDocumentEditor::pasteTextBlock(const QString& text,
                                                             const QString& slideId) const
{
    return run(QStringLiteral("Paste Text"), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::appendTextBlock(text, slideId, e); });
}

std::optional<QString> ProjectDocumentEditor::duplicateTextBlock(const QString& id,
                                                                 const QString& slideId) const
{
    return duplicateObject({CanvasObjectReferenceKind::textBlock, id}, slideId);
}

std::optional<QString>
ProjectDocumentEditor::convertTextBlockToRichTextBlock(const QString& id,
                                                       const QString& slideId) const
{
    return run(
        QStringLiteral("Convert to Rich Text Block"), std::optional<QString>(),
        [&](ProjectEnvelope& e) { return PM::convertTextBlockToRichTextBlock(id, slideId, e); });
}

std::optional<QString> ProjectDocumentEditor::appendRichTextBlock(const QString& slideId) const
{
    return run(QStringLiteral("Add Rich Text Block"), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::appendRichTextBlock(slideId, e); });
}

std::optional<QString> ProjectDocumentEditor::duplicateRichTextBlock(const QString& id,
                                                                     const QString& slideId) const
{
    return duplicateObject({CanvasObjectReferenceKind::richTextBlock, id}, slideId);
}

void ProjectDocumentEditor::setTextBlock(const TextBlock& block, const QString& textBlockId,
                                         const QString& slideId) const
{
    setObject(CanvasComponentObject(block), textBlockId, slideId);
}

void ProjectDocumentEditor::setRichTextBlock(const RichTextBlock& block,
                                             const QString& richTextBlockId,
                                             const QString& slideId) const
{
    setObject(CanvasComponentObject(block), richTextBlockId, slideId);
}

void ProjectDocumentEditor::deleteTextBlock(const QString& id, const QString& slideId) const
{
    deleteObject({CanvasObjectReferenceKind::textBlock, id}, slideId);
}

void ProjectDocumentEditor::deleteRichTextBlock(const QString& id, const QString& slideId) const
{
    deleteObject({CanvasObjectReferenceKind::richTextBlock, id}, slideId);
}

// Shapes, icons, media overlays

std::optional<QString> ProjectDocumentEditor::appendShapeOverlay(ShapeOverlayKind kind,
                                                                 const QString& slideId) const
{
    return run(QStringLiteral("Add Shape"), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::appendShapeOverlay(kind, slideId, e); });
}

std::optional<QString> ProjectDocumentEditor::duplicateShapeOverlay(const QString& id,
                                                                    const QString& slideId) const
{
    return duplicateObject({CanvasObjectReferenceKind::shapeOverlay, id}, slideId);
}

std::optional<QString> ProjectDocumentEditor::appendIconOverlay(IconOverlayProvider provider,
                                                                const QString& symbolName,
                                                                const QString& slideId) const
{
    return run(QStringLiteral("Add Icon"), std::optional<QString>(), [&](ProjectEnvelope& e) {
        return PM::appendIconOverlay(provider, symbolName, slideId, e);
    });
}

std::optional<QString> ProjectDocumentEditor::duplicateIconOverlay(const QString& id,
                                                                   const QString& slideId) const
{
    return duplicateObject({CanvasObjectReferenceKind::iconOverlay, id}, slideId);
}

std::optional<QString> ProjectDocumentEditor::appendMediaOverlay(const QString& assetId,
                                                                 MediaOverlayKind kind,
                                                                 const QString& slideId) const
{
    return run(
        QStringLiteral("Add Media Overlay"), std::optional<QString>(),
        [&](ProjectEnvelope& e) { return PM::appendMediaOverlay(assetId, kind, slideId, e); });
}

std::optional<QString> ProjectDocumentEditor::duplicateMediaOverlay(const QString& id,
                                                                    const QString& slideId) const
{
    return duplicateObject({CanvasObjectReferenceKind::mediaOverlay, id}, slideId);
}

void ProjectDocumentEditor::setShapeOverlay(const ShapeOverlay& shape, const QString& shapeId,
                                            const QString& slideId) const
{
    setObject(CanvasComponentObject(shape), shapeId, slideId);
}

void ProjectDocumentEditor::setIconOverlay(const IconOverlay& icon, const QString& iconId,
                                           const QString& slideId) const
{
    setObject(CanvasComponentObject(icon), iconId, slideId);
}

void ProjectDocumentEditor::setMediaOverlay(const MediaOverlay& overlay, const QString& overlayId,
                                            const QString& slideId) const
{
    setObject(CanvasComponentObject(overlay), overlayId, slideId);
}

void ProjectDocumentEditor::deleteShapeOverlay(const QString& id, const QString& slideId) const
{
    deleteObject({CanvasObjectReferenceKind::shapeOverlay, id}, slideId);
}

void ProjectDocumentEditor::deleteIconOverlay(const QString& id, const QString& slideId) const
{
    deleteObject({CanvasObjectReferenceKind::iconOverlay, id}, slideId);
}

void ProjectDocumentEditor::deleteMediaOverlay(const QString& id, const QString& slideId) const
{
    deleteObject({CanvasObjectReferenceKind::mediaOverlay, id}, slideId);
}

void ProjectDocumentEditor::deleteCanvasObjects(const CanvasObjectDeletionTargets& targets,
                                                const QString& slideId) const
{
    const qsizetype count = targets.count();
    if (count == 0)
        return;
    // The name counts the ids requested, not the objects that exist.
    const QString name =
        count == 1 ? QStringLiteral("Delete Object") : QStringLiteral("Delete Objects");
    perform(name, [&](ProjectEnvelope& e) {
        for (const CanvasObjectReferenceKind kind : allCanvasObjectReferenceKinds()) {
            for (const QString& id : targets.ids(kind))
                PM::deleteObject({kind, id}, slideId, e);
        }
    });
}

// Layering

void ProjectDocumentEditor::moveCanvasObject(const CanvasObjectReference& reference,
                                             const QString& slideId,
                                             MediaOverlayLayerMove move) const
{
    perform(actionName("Arrange", reference.kind),
            [&](ProjectEnvelope& e) { PM::moveCanvasObject(reference, slideId, move, e); });
}

void ProjectDocumentEditor::moveCanvasObjectFromObjectsPanel(const CanvasObjectReference& reference,
                                                             const QString& slideId,
                                                             MediaOverlayLayerMove move) const
{
    perform(QStringLiteral("Arrange Object"),
            [&](ProjectEnvelope& e) { PM::moveCanvasObject(reference, slideId, move, e); });
}

void ProjectDocumentEditor::setCanvasObjectOrder(const QList<CanvasObjectReference>& order,
                                                 const QString& slideId) const
{
    perform(QStringLiteral("Reorder Objects"),
            [&](ProjectEnvelope& e) { PM::setCanvasObjectOrder(order, slideId, e); });
}

// Object groups

std::optional<QString> ProjectDocumentEditor::createObjectGroup(
    const QString& name, const QList<CanvasObjectReference>& members, const QString& slideId) const
{
    return run(
        QStringLiteral("Create Object Group"), std::optional<QString>(),
        [&](ProjectEnvelope& e) { return PM::createObjectGroup(name, members, slideId, e); });
}

std::optional<CanvasObjectGroupDuplicationResult>
ProjectDocumentEditor::duplicateObjectGroup(const QString& id, const QString& slideId) const
{
    return run(QStringLiteral("Duplicate Object Group"),
               std::optional<CanvasObjectGroupDuplicationResult>(),
               [&](ProjectEnvelope& e) { return PM::duplicateObjectGroup(id, slideId, e); });
}

void ProjectDocumentEditor::setObjectGroupMembersLocked(const QString& id, bool isLocked,
                                                        const QString& slideId) const
{
    perform(isLocked ? QStringLiteral("Lock Object Group Members")
                     : QStringLiteral("Unlock Object Group Members"),
            [&](ProjectEnvelope& e) { PM::setObjectGroupMembersLocked(id, isLocked, slideId, e); });
}

void ProjectDocumentEditor::renameObjectGroup(const QString& id, const QString& name,
                                              const QString& slideId) const
{
    perform(QStringLiteral("Rename Object Group"),
            [&](ProjectEnvelope& e) { PM::renameObjectGroup(id, name, slideId, e); });
}

void ProjectDocumentEditor::removeObjectGroup(const QString& id, const QString& slideId) const
{
    perform(QStringLiteral("Remove Object Group"),
            [&](ProjectEnvelope& e) { PM::removeObjectGroup(id, slideId, e); });
}

bool ProjectDocumentEditor::deleteObjectGroupAndMembers(const QString& id,
                                                        const QString& slideId) const
{
    return run(QStringLiteral("Delete Group and Objects"), false,
               [&](ProjectEnvelope& e) { return PM::deleteObjectGroupAndMembers(id, slideId, e); });
}

// Components

std::optional<QString>
ProjectDocumentEditor::createComponentFromObjectGroup(const QString& id, const QString& slideId,
                                                      const QString& name) const
{
    return run(QStringLiteral("Create Component"), std::optional<QString>(),
               [&](ProjectEnvelope& e) {
                   return PM::createComponentFromObjectGroup(id, slideId, name, e);
               });
}

std::optional<QString> ProjectDocumentEditor::duplicateComponent(const QString& id) const
{
    return run(QStringLiteral("Duplicate Component"), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::duplicateComponent(id, e); });
}

bool ProjectDocumentEditor::replaceComponentFromObjectGroup(const QString& id,
                                                            const QString& groupId,
                                                            const QString& slideId) const
{
    return run(QStringLiteral("Replace Component Template"), false, [&](ProjectEnvelope& e) {
        return PM::replaceComponentFromObjectGroup(id, groupId, slideId, e);
    });
}

std::optional<CanvasComponentInsertionResult> ProjectDocumentEditor::insertComponent(
    const QString& id, const QString& slideId,
    const std::optional<CanvasComponentPlacement>& placement) const
{
    return run(QStringLiteral("Insert Component"), std::optional<CanvasComponentInsertionResult>(),
               [&](ProjectEnvelope& e) { return PM::insertComponent(id, slideId, placement, e); });
}

Expected<CanvasComponentImportResult, CanvasComponentTransferError>
ProjectDocumentEditor::importComponents(const QList<CanvasComponent>& components,
                                        CanvasComponentImportConflictPolicy conflictPolicy) const
{
    using Outcome = Expected<CanvasComponentImportResult, CanvasComponentTransferError>;
    // Whatever the operation changed before failing is compared and registered like any change;
    // the error is handed out once the transaction is over.
    return run(
        QStringLiteral("Import Components"), Outcome(CanvasComponentImportResult{}),
        [&](ProjectEnvelope& e) { return PM::importComponents(components, conflictPolicy, e); });
}

void ProjectDocumentEditor::renameComponent(const QString& id, const QString& name) const
{
    perform(QStringLiteral("Rename Component"),
            [&](ProjectEnvelope& e) { PM::renameComponent(id, name, e); });
}

void ProjectDocumentEditor::removeComponent(const QString& id) const
{
    perform(QStringLiteral("Remove Component"),
            [&](ProjectEnvelope& e) { PM::removeComponent(id, e); });
}

// Slides

std::optional<QString> ProjectDocumentEditor::duplicateSlide(const QString& id) const
{
    return run(QStringLiteral("Duplicate Slide"), std::optional<QString>(),
               [&](ProjectEnvelope& e) { return PM::duplicateSlide(id, e); });
}

void ProjectDocumentEditor::appendSlide(const std::optional<QString>& after) const
{
    perform(QStringLiteral("Add Slide"), [&](ProjectEnvelope& e) { PM::appendSlide(after, e); });
}

void ProjectDocumentEditor::deleteSlide(const QString& id) const
{
    perform(QStringLiteral("Delete Slide"), [&](ProjectEnvelope& e) { PM::deleteSlide(id, e); });
}

void ProjectDocumentEditor::deleteSlide(const QString& id,
                                        const std::optional<QString>& selectedSlideId) const
{
    perform(QStringLiteral("Delete Slide"),
            [&](ProjectEnvelope& e) { PM::deleteSlide(id, selectedSlideId, e); });
}

void ProjectDocumentEditor::moveSlides(const QSet<qint64>& fromOffsets, qint64 toOffset) const
{
    perform(QStringLiteral("Reorder Slides"),
            [&](ProjectEnvelope& e) { PM::moveSlides(fromOffsets, toOffset, e); });
}

QList<QString>
ProjectDocumentEditor::appendSlidesFromAssets(const QList<QString>& assetIds,
                                              const std::optional<QString>& after) const
{
    return run(QStringLiteral("Create Slides from Assets"), QList<QString>(),
               [&](ProjectEnvelope& e) { return PM::appendSlides(assetIds, after, e); });
}

QList<QString>
ProjectDocumentEditor::appendSlidesFromFramework(const CarouselFramework& framework,
                                                 const std::optional<QString>& after,
                                                 const CarouselFrameworkBrief& brief) const
{
    return run(
        QStringLiteral("Create Slides from Framework"), QList<QString>(),
        [&](ProjectEnvelope& e) { return PM::appendSlides(framework, after, true, brief, e); });
}

// Slide properties

void ProjectDocumentEditor::setSlideTitle(const QString& title, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Title"),
            [&](ProjectEnvelope& e) { PM::setSlideTitle(title, slideId, e); });
}

void ProjectDocumentEditor::setSlideTitleFontName(const std::optional<QString>& fontName,
                                                  const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Title Font"),
            [&](ProjectEnvelope& e) { PM::setSlideTitleFontName(fontName, slideId, e); });
}

void ProjectDocumentEditor::setSlideTitleSize(double size, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Title Size"),
            [&](ProjectEnvelope& e) { PM::setSlideTitleSize(size, slideId, e); });
}

void ProjectDocumentEditor::setSlideTitleColor(const QString& color, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Title Color"),
            [&](ProjectEnvelope& e) { PM::setSlideTitleColor(color, slideId, e); });
}

void ProjectDocumentEditor::setSlideCaption(const QString& caption, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Subtext"),
            [&](ProjectEnvelope& e) { PM::setSlideCaption(caption, slideId, e); });
}

void ProjectDocumentEditor::setSlideCaptionFontName(const std::optional<QString>& fontName,
                                                    const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Subtext Font"),
            [&](ProjectEnvelope& e) { PM::setSlideCaptionFontName(fontName, slideId, e); });
}

void ProjectDocumentEditor::setSlideCaptionSize(double size, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Subtext Size"),
            [&](ProjectEnvelope& e) { PM::setSlideCaptionSize(size, slideId, e); });
}

void ProjectDocumentEditor::setSlideCaptionColor(const QString& color, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Subtext Color"),
            [&](ProjectEnvelope& e) { PM::setSlideCaptionColor(color, slideId, e); });
}

void ProjectDocumentEditor::setSlideRole(std::optional<SlideRole> role,
                                         const QString& slideId) const
{
    perform(QStringLiteral("Change Slide Role"),
            [&](ProjectEnvelope& e) { PM::setSlideRole(role, slideId, e); });
}

void ProjectDocumentEditor::setSlideLayoutPreset(SlideLayoutPreset preset,
                                                 const QString& slideId) const
{
    perform(QStringLiteral("Change Slide Layout"),
            [&](ProjectEnvelope& e) { PM::setSlideLayoutPreset(preset, slideId, e); });
}

void ProjectDocumentEditor::setSlideSpan(qint64 span, const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Span"),
            [&](ProjectEnvelope& e) { PM::setSlideSpan(span, slideId, e); });
}

void ProjectDocumentEditor::setSlideCollagePreset(const QString& presetId, const QString& slideId,
                                                  std::optional<qint64> cellCount,
                                                  std::optional<qint64> span) const
{
    perform(QStringLiteral("Change Collage Preset"), [&](ProjectEnvelope& e) {
        PM::setSlideCollagePreset(presetId, slideId, cellCount, span, e);
    });
}

void ProjectDocumentEditor::setSlideCrop(const CropSettings& crop, const QString& slideId) const
{
    perform(QStringLiteral("Edit Image Crop"),
            [&](ProjectEnvelope& e) { PM::setSlideCrop(crop, slideId, e); });
}

void ProjectDocumentEditor::setSlideOverlay(double overlay, const QString& slideId) const
{
    perform(QStringLiteral("Edit Image Overlay"),
            [&](ProjectEnvelope& e) { PM::setSlideOverlay(overlay, slideId, e); });
}

void ProjectDocumentEditor::setSlideImageLook(const ImageLook& look, const QString& slideId) const
{
    perform(QStringLiteral("Edit Image Look"),
            [&](ProjectEnvelope& e) { PM::setSlideImageLook(look, slideId, e); });
}

void ProjectDocumentEditor::setSlideTiming(const SlideTiming& timing, const QString& slideId) const
{
    perform(QStringLiteral("Change Slide Video Timing"),
            [&](ProjectEnvelope& e) { PM::setSlideTiming(timing, slideId, e); });
}

void ProjectDocumentEditor::setSlideBorder(const std::optional<BorderSettings>& border,
                                           const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Border"),
            [&](ProjectEnvelope& e) { PM::setSlideBorder(border, slideId, e); });
}

void ProjectDocumentEditor::setSlideBackground(const SlideBackground& background,
                                               const QString& slideId) const
{
    perform(QStringLiteral("Edit Slide Background"),
            [&](ProjectEnvelope& e) { PM::setSlideBackground(background, slideId, e); });
}

void ProjectDocumentEditor::setCollageCellCrop(const CropSettings& crop, const QString& cellId,
                                               const QString& slideId) const
{
    perform(QStringLiteral("Edit Cell Image Crop"),
            [&](ProjectEnvelope& e) { PM::setCollageCellCrop(crop, cellId, slideId, e); });
}

void ProjectDocumentEditor::setCollageCellImageLook(const ImageLook& look, const QString& cellId,
                                                    const QString& slideId) const
{
    perform(QStringLiteral("Edit Cell Image Look"),
            [&](ProjectEnvelope& e) { PM::setCollageCellImageLook(look, cellId, slideId, e); });
}

void ProjectDocumentEditor::setCollageCellOverlay(double overlay, const QString& cellId,
                                                  const QString& slideId) const
{
    perform(QStringLiteral("Edit Cell Overlay"),
            [&](ProjectEnvelope& e) { PM::setCollageCellOverlay(overlay, cellId, slideId, e); });
}

void ProjectDocumentEditor::setSlideAsset(const QString& assetId, const QString& slideId) const
{
    perform(QStringLiteral("Use Library Asset"),
            [&](ProjectEnvelope& e) { PM::setSlideAsset(assetId, slideId, e); });
}

void ProjectDocumentEditor::setCollageCellAsset(const QString& assetId, const QString& cellId,
                                                const QString& slideId) const
{
    perform(QStringLiteral("Use Library Asset"),
            [&](ProjectEnvelope& e) { PM::setCollageCellAsset(assetId, cellId, slideId, e); });
}

void ProjectDocumentEditor::clearSlideAsset(const QString& slideId) const
{
    perform(QStringLiteral("Remove Slide Image"),
            [&](ProjectEnvelope& e) { PM::clearSlideAsset(slideId, e); });
}

// Project settings

void ProjectDocumentEditor::setProjectTitle(const QString& title) const
{
    perform(QStringLiteral("Edit Project Title"),
            [&](ProjectEnvelope& e) { PM::setProjectTitle(title, e); });
}

void ProjectDocumentEditor::setProjectPreset(ProjectPreset preset) const
{
    perform(QStringLiteral("Change Project Preset"),
            [&](ProjectEnvelope& e) { PM::setProjectPreset(preset, e); });
}

void ProjectDocumentEditor::setExportFormat(ImageExportFormat format) const
{
    perform(QStringLiteral("Change Export Format"),
            [&](ProjectEnvelope& e) { PM::setExportFormat(format, e); });
}

void ProjectDocumentEditor::setJPEGQuality(double quality) const
{
    perform(QStringLiteral("Change JPEG Quality"),
            [&](ProjectEnvelope& e) { PM::setJPEGQuality(quality, e); });
}

void ProjectDocumentEditor::setSharpening(double sharpening) const
{
    perform(QStringLiteral("Change Image Sharpness"),
            [&](ProjectEnvelope& e) { PM::setSharpening(sharpening, e); });
}

void ProjectDocumentEditor::setGuideMode(GuideMode mode) const
{
    perform(QStringLiteral("Change Guide Mode"),
            [&](ProjectEnvelope& e) { PM::setGuideMode(mode, e); });
}

void ProjectDocumentEditor::setSafeZonePreset(SafeZonePreset preset) const
{
    perform(QStringLiteral("Change Safe Zone Preset"),
            [&](ProjectEnvelope& e) { PM::setSafeZonePreset(preset, e); });
}

void ProjectDocumentEditor::setProjectBorder(const BorderSettings& border) const
{
    perform(QStringLiteral("Edit Slide Border"),
            [&](ProjectEnvelope& e) { PM::setProjectBorder(border, e); });
}

void ProjectDocumentEditor::setVideoSettings(const VideoSettings& video) const
{
    perform(QStringLiteral("Change Video Settings"),
            [&](ProjectEnvelope& e) { PM::setVideoSettings(video, e); });
}
