#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "model/AssetImport.h"
#include "model/CanvasComponent.h"
#include "model/CanvasComponentPackage.h"
#include "model/CanvasObjectClipboard.h"
#include "model/CanvasObjectKinds.h"
#include "model/CanvasObjectReference.h"
#include "model/CarouselFramework.h"
#include "model/Expected.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/TypingUndoCoalescer.h"

class DocumentUndoCoordinator;
class UndoManager;

// How the editor reaches its document: read the envelope, replace the envelope. The asset
// imports also read and replace the document's managed files; without those two functions they
// store nothing and import only media the library already holds. They keep the hashes of files
// whose assets record none in the document's `managedFileHashes`; without it each import works
// them out again.
struct ProjectDocumentBinding
{
    std::function<ProjectEnvelope()> envelope;
    std::function<void(ProjectEnvelope)> setEnvelope;
    std::function<ManagedFileMap()> managedFiles{};
    std::function<void(ManagedFileMap)> setManagedFiles{};
    std::function<std::shared_ptr<ManagedFileHashes>()> managedFileHashes{};
};

// The canvas objects of one slide that one delete removes, by kind.
struct CanvasObjectDeletionTargets
{
    QSet<QString> textBlockIds{};
    QSet<QString> richTextBlockIds{};
    QSet<QString> shapeOverlayIds{};
    QSet<QString> iconOverlayIds{};
    QSet<QString> mediaOverlayIds{};

    qsizetype count() const;
    QSet<QString>& ids(CanvasObjectReferenceKind kind);
    const QSet<QString>& ids(CanvasObjectReferenceKind kind) const;
    bool operator==(const CanvasObjectDeletionTargets&) const = default;
};

// The one way the interface edits a project: every method runs its operation as one undoable
// edit transaction under a fixed action name and returns the operation's result. A small value,
// rebuilt freely; all state lives in the document and the coordinator.
//
// Each method first points the coordinator at this editor's document. When the coordinator has
// no document to read the operation does not run and the method returns its default result (an
// absent id, false, an empty list).
class ProjectDocumentEditor
{
public:
    using Mutation = std::function<void(ProjectEnvelope&)>;

    ProjectDocumentEditor(ProjectDocumentBinding document, DocumentUndoCoordinator& coordinator,
                          UndoManager* undoManager);

    void bindDocument() const;
    // This editor, with its edits counted as the keystroke `edit`: one that continues a burst of
    // typing joins the burst's undo step.
    ProjectDocumentEditor typing(const TypingUndoEdit& edit) const;
    void endTypingBurst() const;
    // One transaction under the caller's action name, for edits the methods below do not name.
    void perform(const QString& actionName, const Mutation& mutation) const;

    // Objects of any kind, under "Edit", "Duplicate" or "Delete" and the kind's noun; the named
    // methods below forward here.
    void setObject(const CanvasComponentObject& object, const QString& id,
                   const QString& slideId) const;
    std::optional<QString> duplicateObject(const CanvasObjectReference& reference,
                                           const QString& slideId) const;
    void deleteObject(const CanvasObjectReference& reference, const QString& slideId) const;
    // One object's edit: `change` gets a copy of the object as `slide` holds it, whatever its
    // kind, and stores it through setObject unless it returns false. Nothing when the slide lacks
    // the object or `change` takes no object of the kind.
    template <typename Change>
    void editObject(const Slide& slide, CanvasObjectReferenceKind kind, const QString& id,
                    Change&& change) const;

    // Text
    std::optional<QString> appendTextBlock(const QString& slideId) const;
    // "Paste Text": a text block with the pasted words.
    std::optional<QString> pasteTextBlock(const QString& text, const QString& slideId) const;
    std::optional<QString> duplicateTextBlock(const QString& id, const QString& slideId) const;
    std::optional<QString> convertTextBlockToRichTextBlock(const QString& id,
                                                           const QString& slideId) const;
    std::optional<QString> appendRichTextBlock(const QString& slideId) const;
    std::optional<QString> duplicateRichTextBlock(const QString& id, const QString& slideId) const;
    void setTextBlock(const TextBlock& block, const QString& textBlockId,
                      const QString& slideId) const;
    void setRichTextBlock(const RichTextBlock& block, const QString& richTextBlockId,
                          const QString& slideId) const;
    void deleteTextBlock(const QString& id, const QString& slideId) const;
    void deleteRichTextBlock(const QString& id, const QString& slideId) const;

    // Shapes, icons, media overlays
    std::optional<QString> appendShapeOverlay(ShapeOverlayKind kind, const QString& slideId) const;
    std::optional<QString> duplicateShapeOverlay(const QString& id, const QString& slideId) const;
    std::optional<QString> appendIconOverlay(IconOverlayProvider provider,
                                             const QString& symbolName,
                                             const QString& slideId) const;
    std::optional<QString> duplicateIconOverlay(const QString& id, const QString& slideId) const;
    std::optional<QString> appendMediaOverlay(const QString& assetId, MediaOverlayKind kind,
                                              const QString& slideId) const;
    std::optional<QString> duplicateMediaOverlay(const QString& id, const QString& slideId) const;
    void setShapeOverlay(const ShapeOverlay& shape, const QString& shapeId,
                         const QString& slideId) const;
    void setIconOverlay(const IconOverlay& icon, const QString& iconId,
                        const QString& slideId) const;
    void setMediaOverlay(const MediaOverlay& overlay, const QString& overlayId,
                         const QString& slideId) const;
    void deleteShapeOverlay(const QString& id, const QString& slideId) const;
    void deleteIconOverlay(const QString& id, const QString& slideId) const;
    void deleteMediaOverlay(const QString& id, const QString& slideId) const;
    // One entry, "Delete Object" for one requested id and "Delete Objects" otherwise; nothing at
    // all for no ids.
    void deleteCanvasObjects(const CanvasObjectDeletionTargets& targets,
                             const QString& slideId) const;

    // Layering: "Arrange <kind>" from the inspectors and commands, "Arrange Object" from the
    // objects panel.
    void moveCanvasObject(const CanvasObjectReference& reference, const QString& slideId,
                          MediaOverlayLayerMove move) const;
    void moveCanvasObjectFromObjectsPanel(const CanvasObjectReference& reference,
                                          const QString& slideId, MediaOverlayLayerMove move) const;
    void setCanvasObjectOrder(const QList<CanvasObjectReference>& order,
                              const QString& slideId) const;

    // Object groups
    std::optional<QString> createObjectGroup(const QString& name,
                                             const QList<CanvasObjectReference>& members,
                                             const QString& slideId) const;
    std::optional<CanvasObjectGroupDuplicationResult>
    duplicateObjectGroup(const QString& id, const QString& slideId) const;
    void setObjectGroupMembersLocked(const QString& id, bool isLocked,
                                     const QString& slideId) const;
    void renameObjectGroup(const QString& id, const QString& name, const QString& slideId) const;
    void removeObjectGroup(const QString& id, const QString& slideId) const;
    bool deleteObjectGroupAndMembers(const QString& id, const QString& slideId) const;

    // Components
    std::optional<QString> createComponentFromObjectGroup(const QString& id, const QString& slideId,
                                                          const QString& name) const;
    std::optional<QString> duplicateComponent(const QString& id) const;
    bool replaceComponentFromObjectGroup(const QString& id, const QString& groupId,
                                         const QString& slideId) const;
    std::optional<CanvasComponentInsertionResult>
    insertComponent(const QString& id, const QString& slideId,
                    const std::optional<CanvasComponentPlacement>& placement) const;
    // The operation's error after the transaction; a package that fails its checks changes
    // nothing and leaves no entry.
    Expected<CanvasComponentImportResult, CanvasComponentTransferError>
    importComponents(const QList<CanvasComponent>& components,
                     CanvasComponentImportConflictPolicy conflictPolicy) const;
    void renameComponent(const QString& id, const QString& name) const;
    void removeComponent(const QString& id) const;

    // Slides
    std::optional<QString> duplicateSlide(const QString& id) const;
    void appendSlide(const std::optional<QString>& after) const;
    void deleteSlide(const QString& id) const;
    // As a window deletes: `selectedSlideId` is the slide it shows, which the stored selection
    // may lag behind (choosing a slide writes nothing into the document).
    void deleteSlide(const QString& id, const std::optional<QString>& selectedSlideId) const;
    void moveSlides(const QSet<qint64>& fromOffsets, qint64 toOffset) const;
    QList<QString> appendSlidesFromAssets(const QList<QString>& assetIds,
                                          const std::optional<QString>& after) const;
    // After the named slide, or in place of a new project's untouched first slide.
    QList<QString> appendSlidesFromFramework(const CarouselFramework& framework,
                                             const std::optional<QString>& after,
                                             const CarouselFrameworkBrief& brief) const;

    // Slide properties
    void setSlideTitle(const QString& title, const QString& slideId) const;
    void setSlideTitleFontName(const std::optional<QString>& fontName,
                               const QString& slideId) const;
    void setSlideTitleSize(double size, const QString& slideId) const;
    void setSlideTitleColor(const QString& color, const QString& slideId) const;
    void setSlideCaption(const QString& caption, const QString& slideId) const;
    void setSlideCaptionFontName(const std::optional<QString>& fontName,
                                 const QString& slideId) const;
    void setSlideCaptionSize(double size, const QString& slideId) const;
    void setSlideCaptionColor(const QString& color, const QString& slideId) const;
    void setSlideRole(std::optional<SlideRole> role, const QString& slideId) const;
    void setSlideLayoutPreset(SlideLayoutPreset preset, const QString& slideId) const;
    void setSlideSpan(qint64 span, const QString& slideId) const;
    void setSlideCollagePreset(const QString& presetId, const QString& slideId,
                               std::optional<qint64> cellCount, std::optional<qint64> span) const;
    void setSlideCrop(const CropSettings& crop, const QString& slideId) const;
    void setSlideOverlay(double overlay, const QString& slideId) const;
    void setSlideImageLook(const ImageLook& look, const QString& slideId) const;
    void setSlideTiming(const SlideTiming& timing, const QString& slideId) const;
    void setSlideBorder(const std::optional<BorderSettings>& border, const QString& slideId) const;
    void setSlideBackground(const SlideBackground& background, const QString& slideId) const;
    void setCollageCellCrop(const CropSettings& crop, const QString& cellId,
                            const QString& slideId) const;
    void setCollageCellImageLook(const ImageLook& look, const QString& cellId,
                                 const QString& slideId) const;
    void setCollageCellOverlay(double overlay, const QString& cellId, const QString& slideId) const;
    void setSlideAsset(const QString& assetId, const QString& slideId) const;
    void setCollageCellAsset(const QString& assetId, const QString& cellId,
                             const QString& slideId) const;
    void clearSlideAsset(const QString& slideId) const;

    // Project settings
    void setProjectTitle(const QString& title) const;
    void setProjectPreset(ProjectPreset preset) const;
    void setExportFormat(ImageExportFormat format) const;
    void setJPEGQuality(double quality) const;
    void setSharpening(double sharpening) const;
    void setGuideMode(GuideMode mode) const;
    void setSafeZonePreset(SafeZonePreset preset) const;
    void setProjectBorder(const BorderSettings& border) const;
    void setVideoSettings(const VideoSettings& video) const;

    // Assets (ProjectDocumentEditorAssets.cpp). Stored bytes are written to the document's managed
    // files outside any undo step; deleting and merging never remove bytes, so undo always finds
    // them, and saving writes only the files some asset still names.
    std::optional<QString> addBuiltInBrandAssetOverlay(const BuiltInBrandAsset& badge,
                                                       const QString& slideId) const;
    // The managed path used; empty without a managed-files binding.
    QString storeManagedAssetData(const QByteArray& data, const QString& suggestedFilename,
                                  const QString& namespaceFolder) const;
    std::optional<QString> importLocalImageAsset(const QString& filePath,
                                                 const std::optional<QString>& filename,
                                                 std::optional<qint64> width,
                                                 std::optional<qint64> height) const;
    // Images read and hashed beforehand (AssetImport::loadLocalImage, on any thread), brought in
    // as one "Import Asset" edit: for each in order the id of the library asset that holds it,
    // none for new media without a managed-files binding.
    QList<std::optional<QString>> importLocalImages(const QList<LoadedLocalImage>& images) const;
    // Copied objects pasted into the slide as one "Paste Objects" edit, their media found in the
    // library or stored: the new objects, back-most first.
    std::optional<QList<CanvasObjectReference>>
    pasteCanvasObjects(const CanvasObjectClipboardContent& content, const QString& slideId) const;
    // What an import compares with, for work on another thread ahead of the edit.
    AssetLibraryContents libraryContents() const;
    // The id the library holds the item under, which callers may reference.
    QString importGiphyAsset(const Asset& asset) const;
    // None only without a managed-files binding for new media. The bytes are hashed here unless
    // their hash is given (worked out with the library's on another thread beforehand).
    std::optional<QString>
    importStockImageAsset(const StockImageImport& photo, const QByteArray& data,
                          const std::optional<MediaPixelDimensions>& detectedSize,
                          const std::optional<QString>& contentHash = std::nullopt) const;
    // The given bytes are not consulted; the hash decides, as the library's files hold it.
    std::optional<QString> existingAssetId(const QString& contentHash,
                                           const QByteArray& data = {}) const;
    void deleteAsset(const QString& id) const;
    void deleteUnusedAssets(const QSet<QString>& ids) const;
    // Folds assets whose bytes are the same: a recorded hash counts once its file is hashed to it,
    // which happens here for what the hash cache lacks (a window readies it on a worker first,
    // with AssetImport::checkedContentHashes).
    AssetDuplicateMergeResult mergeDuplicateAssets() const;

    // The project as the document holds it now; empty without a reading function.
    Project currentProject() const { return currentEnvelope().state.project; }

private:
    ProjectEnvelope currentEnvelope() const; // empty without a reading function
    ManagedFileMap currentManagedFiles() const;
    bool canStoreFiles() const;
    // The document's, else a fresh one for this call alone.
    std::shared_ptr<ManagedFileHashes> managedFileHashes() const;

    // Runs `operation` on the working envelope in one transaction and hands back its result;
    // `fallback` when it never ran.
    template <typename Result, typename Operation>
    Result run(const QString& actionName, Result fallback, Operation&& operation) const;

    ProjectDocumentBinding m_document;
    DocumentUndoCoordinator* m_coordinator;
    UndoManager* m_undoManager;
    std::optional<TypingUndoEdit> m_typing;
};

template <typename Change>
void ProjectDocumentEditor::editObject(const Slide& slide, CanvasObjectReferenceKind kind,
                                       const QString& id, Change&& change) const
{
    visitCanvasObjectKind(kind, [&](auto row) {
        using Object = typename decltype(row)::ObjectType;
        if constexpr (std::is_invocable_v<Change&, Object&>) {
            const Object* found = decltype(row)::find(slide, id);
            if (!found)
                return;
            Object copy = *found;
            if constexpr (std::is_same_v<std::invoke_result_t<Change&, Object&>, bool>) {
                if (!change(copy))
                    return;
            } else {
                change(copy);
            }
            setObject(CanvasComponentObject(std::move(copy)), id, slide.id);
        }
    });
}
