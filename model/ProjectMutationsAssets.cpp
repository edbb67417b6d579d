/*
 * Changes the asset library of a project and the places that refer to it: slides, collage cells,
 * backgrounds, overlays, shape fills and components. Removal rests on a usage count taken over the
 * whole project, so an entry still counted is kept. Merging joins the parts: fingerprints form
 * groups, references move to the first asset of a group, a fresh count shows what became unused,
 * and those entries go. Merging, deletion and putLibraryAsset recompute the publication credits
 * once the library has changed. Calls that name an unknown id leave the envelope as it was.
 */
#include "model/ProjectMutationsAssets.h"

#include <algorithm>
#include <utility>

#include "model/AssetReferences.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSlides.h"
#include "model/ProjectMutationsSupport.h"
#include "model/TextUtilities.h"

// Adds up kind by kind, so that a merge can report one total over many single replacements.
AssetReferenceReplacementResult&
AssetReferenceReplacementResult::operator+=(const AssetReferenceReplacementResult& other)
{
    slideImages += other.slideImages;
    collageCells += other.collageCells;
    mediaOverlays += other.mediaOverlays;
    shapeImageFills += other.shapeImageFills;
    slideBackgrounds += other.slideBackgrounds;
    componentObjects += other.componentObjects;
    return *this;
}

namespace ProjectMutations {

namespace {

// Given to a slot when its image is set or cleared, so that framing chosen for the former picture
// does not carry over. Replacing references leaves the crop alone, since a duplicate is expected
// to show the same picture.
const CropSettings kResetCrop{0.5, 0.5, 1.0};

// Makes values comparable that differ only in case or surrounding space: " AB12" and "ab12" become
// the same text.
QString normalized(QStringView text)
{
    return trimmedWhitespaceAndNewlines(text).toLower();
}

// The pointer leads into the project's own list, so it must not be used after that list has been
// changed. Null means that no entry has this id.
const Asset* assetWithId(const Project& project, QStringView id)
{
    const qsizetype index = indexOfId(project.assets, id);
    return index < 0 ? nullptr : &project.assets.at(index);
}

// Removes every library entry whose id is in the set; true when one was removed.
bool removeAssets(const QSet<QString>& ids, Project& project)
{
    const qsizetype before = project.assets.size();
    project.assets.removeIf([&](const Asset& asset) { return ids.contains(asset.id); });
    return project.assets.size() != before;
}

// No restriction means the whole library, while a set limits the removal to its ids. The ids come
// back in library order.
QList<QString> deleteUnusedAssetsMatching(const std::optional<QSet<QString>>& restriction,
                                          ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    // Counted once for the whole pass: removing unused entries does not alter what the slides and
    // components refer to.
    const QHash<QString, qint64> usage = assetUsageCounts(project);
    QList<QString> removed;
    QSet<QString> removedSet;
    for (const Asset& asset : std::as_const(project.assets)) {
        if (restriction && !restriction->contains(asset.id))
            continue;
        // An id that is referred to nowhere has no entry in the hash, and value() then gives 0.
        if (usage.value(asset.id) > 0)
            continue;
        // Ids are only collected here and removed after the loop, so the list being walked does
        // not change. The list keeps the order for the caller, the set makes the lookup quick.
        removed.append(asset.id);
        removedSet.insert(asset.id);
    }
    if (removed.isEmpty())
        return {};
    removeAssets(removedSet, project);
    recomputePublicationCredits(project);
    return removed;
}

// The slot-taking references of one shape: a fill naming the source becomes an image fill of
// the target, whatever its mode was.
bool replaceShapeFill(ShapeOverlay& shape, const QString& fromId, const QString& toId)
{
    // An unset fill compares unequal to any id, so no separate test is needed.
    if (shape.fillAssetId != fromId)
        return false;
    shape.fillAssetId = toId;
    shape.fillMode = ShapeOverlayFillMode::image;
    return true;
}

// Returns how many objects were changed. Objects are read through const pointers, so each change
// is made on a copy that is then wrapped as a new object.
qint64 replaceInComponents(CanvasComponentLibrary& library, const QString& fromId,
                           const QString& toId, bool targetTakesImageSlots)
{
    qint64 count = 0;
    for (CanvasComponent& component : library.components) {
        for (CanvasComponentObject& object : component.objects) {
            if (const MediaOverlay* overlay = object.mediaOverlay()) {
                if (overlay->assetId != fromId)
                    continue;
                // The copy must be taken before the assignment below, because overlay points into
                // the object being replaced.
                MediaOverlay changed = *overlay;
                changed.assetId = toId;
                object = CanvasComponentObject(std::move(changed));
                ++count;
            } else if (const ShapeOverlay* shape = object.shapeOverlay()) {
                // A media overlay may show whatever is compatible with the source, but an image
                // fill takes only a plain image. Otherwise the shape keeps its old reference, and
                // the usage count later shows whether the source is still needed.
                if (!targetTakesImageSlots || shape->fillAssetId != fromId)
                    continue;
                ShapeOverlay changed = *shape;
                replaceShapeFill(changed, fromId, toId);
                object = CanvasComponentObject(std::move(changed));
                ++count;
            }
        }
    }
    return count;
}

// Serves whole slides and single collage cells; cellId tells which. Slide and cell are both looked
// up before anything is written, so an unknown id does not leave a half-made change.
void attachImage(const AssetSource& source, const std::optional<QString>& filename,
                 std::optional<qint64> width, std::optional<qint64> height,
                 const std::optional<QString>& cellId, const QString& slideId,
                 ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const qsizetype slideIdx = slideIndex(project, slideId);
    if (slideIdx < 0)
        return;
    qsizetype cellIdx = -1;
    if (cellId) {
        cellIdx = indexOfId(project.slides.at(slideIdx).cells, *cellId);
        if (cellIdx < 0)
            return;
    }
    // The id is derived from the slot, so attaching again to the same slot overwrites its entry
    // instead of adding another. Slide "s1" gives "asset-s1", and its cell "c2" gives
    // "asset-s1-c2".
    QString assetId = QStringLiteral("asset-") + slideId;
    if (cellId)
        assetId += u'-' + *cellId;
    const Asset asset = Asset::make(assetId, source, MediaType::image, filename, width, height);
    const qsizetype existing = indexOfId(std::as_const(project.assets), assetId);
    // Writing at the found index keeps the entry's place in the library, which matters because the
    // first of several duplicates becomes the canonical one.
    if (existing >= 0)
        project.assets[existing] = asset;
    else
        project.assets.append(asset);

    Slide& slide = project.slides[slideIdx];
    if (cellId) {
        CollageCell& cell = slide.cells[cellIdx];
        cell.assetId = assetId;
        cell.crop = kResetCrop;
    } else {
        slide.assetId = assetId;
        slide.crop = kResetCrop;
        // Set for the slide's own image only; filling a cell leaves the slide's source type
        // unchanged.
        slide.sourceType = SlideSourceType::local;
    }
    envelope.state.selectedSlideId = slideId;
}

} // namespace

// Each reference counts, so an asset used twice on one slide gives 2. Unused assets get no key,
// and callers read the count with value(), which gives 0 for them.
QHash<QString, qint64> assetUsageCounts(const Project& project)
{
    QHash<QString, qint64> counts;
    AssetReferences::forEachInProject(project, [&](const QString& id) { ++counts[id]; });
    return counts;
}

// Only such assets may fill slides, collage cells, slide backgrounds and shapes. GIPHY items are
// left out even when their media type is image.
bool isPlainImageAsset(const Asset& asset)
{
    return asset.mediaType == MediaType::image && !asset.giphyMetadata;
}

SlideSourceType slideSourceType(const Asset& asset)
{
    // Provider data decides before the place of storage does, so a stock photo whose bytes are
    // held as a managed file still counts as stock.
    if (asset.providerMetadata || asset.source.kind == AssetSource::Kind::remoteURL)
        return SlideSourceType::stock;
    return SlideSourceType::local;
}

// Two assets with the same fingerprint are taken as duplicates. The hash of the bytes comes first,
// then the GIPHY id, then the provider's photo id. The prefixes keep these kinds apart, so an
// asset known by its bytes does not match one known only by a photo id.
std::optional<QString> duplicateFingerprint(const Asset& asset, const AssetContentHashes& held)
{
    // Reads the GIPHY data without a check, so it may be called only where that data is present.
    const auto giphyVariant = [&] { return rawValue(asset.giphyMetadata->contentType); };
    // The asset must record a hash and held must have one for its id. The fingerprint is built
    // from the held hash; the recorded one only has to be non-empty.
    if (const auto bytes = held.constFind(asset.id);
        asset.contentHash && !normalized(*asset.contentHash).isEmpty() && bytes != held.cend()) {
        const QString hash = normalized(*bytes);
        if (!hash.isEmpty()) {
            const QString kind = asset.mediaType == MediaType::video ? QStringLiteral("video")
                                                                     : QStringLiteral("image");
            // The variant keeps GIPHY items of different content types apart from each other and
            // from ordinary assets. A plain image with hash "AB12" gives "hash:image:base:ab12".
            const QString variant = asset.giphyMetadata ? giphyVariant() : QStringLiteral("base");
            return QStringLiteral("hash:") + kind + u':' + variant + u':' + hash;
        }
    }
    if (asset.giphyMetadata) {
        const QString giphyId = normalized(asset.giphyMetadata->giphyId);
        if (!giphyId.isEmpty())
            return QStringLiteral("giphy:") + giphyVariant() + u':' + giphyId;
    }
    if (asset.providerMetadata) {
        const QString photoId = normalized(asset.providerMetadata->providerPhotoId);
        // A blank id would make unrelated assets look equal, so it gives no fingerprint.
        if (!photoId.isEmpty())
            return QStringLiteral("provider:") + rawValue(asset.providerMetadata->provider) + u':' +
                   photoId;
    }
    return std::nullopt;
}

// The earliest asset in library order leads its group. If entries a, b and c have fingerprints X,
// Y and X, the one group has a as canonical and c as duplicate; b stands alone and is left out.
QList<AssetDuplicateGroup> duplicateAssetGroups(const Project& project,
                                                const AssetContentHashes& held)
{
    QHash<QString, QList<QString>> idsByFingerprint;
    // A QHash has no dependable order of iteration, so the order of first appearance is kept
    // separately.
    QList<QString> fingerprintsInOrder;
    for (const Asset& asset : project.assets) {
        const std::optional<QString> fingerprint = duplicateFingerprint(asset, held);
        if (!fingerprint)
            continue;
        QList<QString>& ids = idsByFingerprint[*fingerprint];
        // The lookup above creates an empty list for a new fingerprint, so an empty list marks its
        // first appearance.
        if (ids.isEmpty())
            fingerprintsInOrder.append(*fingerprint);
        ids.append(asset.id);
    }
    QList<AssetDuplicateGroup> groups;
    for (const QString& fingerprint : fingerprintsInOrder) {
        const QList<QString>& ids = idsByFingerprint.value(fingerprint);
        if (ids.size() < 2)
            continue;
        groups.append(AssetDuplicateGroup{ids.first(), ids.mid(1), fingerprint});
    }
    // Sorts the groups by canonical id as text, so "asset-10" comes before "asset-2". The order
    // inside a group stays that of the library.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const AssetDuplicateGroup& a, const AssetDuplicateGroup& b) {
                         return a.canonicalAssetId < b.canonicalAssetId;
                     });
    return groups;
}

// Media types must agree. Beyond that, either neither asset is from GIPHY or both are, with the
// same content type; a mixed pair is refused.
bool assetsAreReferenceCompatible(const Asset& first, const Asset& second)
{
    if (first.mediaType != second.mediaType)
        return false;
    if (!first.giphyMetadata && !second.giphyMetadata)
        return true;
    return first.giphyMetadata && second.giphyMetadata &&
           first.giphyMetadata->contentType == second.giphyMetadata->contentType;
}

// Moves references from one asset to the other and counts them by kind. Both library entries stay,
// and equal, unknown or incompatible ids give a result of zeros.
AssetReferenceReplacementResult replaceAssetReferences(const QString& fromId, const QString& toId,
                                                       ProjectEnvelope& envelope)
{
    AssetReferenceReplacementResult result;
    if (fromId == toId)
        return result;
    Project& project = envelope.state.project;
    const Asset* source = assetWithId(project, fromId);
    const Asset* target = assetWithId(project, toId);
    if (!source || !target || !assetsAreReferenceCompatible(*source, *target))
        return result;
    // Overlays can take any compatible target, the remaining slots only a plain image. If the
    // target is a GIPHY item, references in those slots stay with the source.
    const bool takesImageSlots = isPlainImageAsset(*target);
    const SlideSourceType targetSourceType = slideSourceType(*target);

    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        // Reads through at() first, because the writable access further down makes a shared list
        // copy its data. Slides that do not name the source are passed over before that point.
        const Slide& reading = project.slides.at(i);
        bool touches = false;
        AssetReferences::forEachInSlide(
            reading, [&](const QString& id) { touches = touches || id == fromId; });
        // A colour-filled shape may still name the asset and is rewritten too.
        for (const ShapeOverlay& shape : reading.shapeOverlays)
            touches = touches || shape.fillAssetId == fromId;
        if (!touches)
            continue;

        Slide& slide = project.slides[i];
        if (takesImageSlots && slide.assetId == fromId) {
            slide.assetId = toId;
            // The source type describes where the image comes from, so it has to follow the new
            // asset.
            slide.sourceType = targetSourceType;
            ++result.slideImages;
        }
        if (takesImageSlots && slide.background.assetId() == fromId) {
            slide.background = SlideBackground::asset(toId);
            ++result.slideBackgrounds;
        }
        for (CollageCell& cell : slide.cells) {
            if (takesImageSlots && cell.assetId == fromId) {
                cell.assetId = toId;
                ++result.collageCells;
            }
        }
        for (MediaOverlay& overlay : slide.mediaOverlays) {
            // Needs no test for a plain image, since the compatibility check at the top already
            // covers overlays.
            if (overlay.assetId == fromId) {
                overlay.assetId = toId;
                ++result.mediaOverlays;
            }
        }
        for (ShapeOverlay& shape : slide.shapeOverlays) {
            if (takesImageSlots && replaceShapeFill(shape, fromId, toId))
                ++result.shapeImageFills;
        }
    }

    // Components are looked through for reading first, for the same reason as the slides: the
    // replacing loop needs writable access to the library's lists.
    bool componentsTouch = false;
    AssetReferences::forEachInComponents(project.componentLibrary, [&](const QString& id) {
        componentsTouch = componentsTouch || id == fromId;
    });
    if (componentsTouch)
        result.componentObjects =
            replaceInComponents(project.componentLibrary, fromId, toId, takesImageSlots);
    return result;
}

// Works in three steps: group, move references, then remove what is no longer used. The groups are
// formed before any change and returned as they were found, including duplicates that end up being
// kept.
AssetDuplicateMergeResult mergeDuplicateAssets(ProjectEnvelope& envelope,
                                               const AssetContentHashes& held)
{
    AssetDuplicateMergeResult result;
    result.groups = duplicateAssetGroups(envelope.state.project, held);
    if (result.groups.isEmpty())
        return result;

    QSet<QString> marked;
    for (const AssetDuplicateGroup& group : std::as_const(result.groups)) {
        for (const QString& duplicate : group.duplicateAssetIds) {
            // The call may do nothing, for instance when two entries share a provider photo id but
            // differ in media type.
            result.replacements +=
                replaceAssetReferences(duplicate, group.canonicalAssetId, envelope);
            // A mark only makes the entry a candidate; the new count below decides whether it
            // goes.
            marked.insert(duplicate);
        }
    }

    // A duplicate the canonical asset could not stand in for everywhere keeps its entry, so that
    // no reference is left pointing at nothing.
    Project& project = envelope.state.project;
    // This has to be a new count taken after the replacements, as the duplicates were still in use
    // before them.
    const QHash<QString, qint64> usage = assetUsageCounts(project);
    QSet<QString> removable;
    for (const Asset& asset : std::as_const(project.assets)) {
        // The last test keeps an id from being reported twice if several entries carry it, since
        // the removal takes them out together.
        if (marked.contains(asset.id) && usage.value(asset.id) == 0 &&
            !removable.contains(asset.id)) {
            removable.insert(asset.id);
            result.removedAssetIds.append(asset.id);
        }
    }
    if (removeAssets(removable, project))
        recomputePublicationCredits(project);
    return result;
}

// Returns false both for an asset in use and for an id the library does not have; the envelope is
// unchanged in either case.
bool deleteUnusedAsset(const QString& id, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    if (assetUsageCounts(project).value(id) > 0)
        return false;
    if (!removeAssets({id}, project))
        return false;
    recomputePublicationCredits(project);
    return true;
}

QList<QString> deleteUnusedAssets(ProjectEnvelope& envelope)
{
    return deleteUnusedAssetsMatching(std::nullopt, envelope);
}

QList<QString> deleteUnusedAssets(const QSet<QString>& ids, ProjectEnvelope& envelope)
{
    // An empty choice removes nothing. The variant without a set is the one that clears out every
    // unused entry.
    if (ids.isEmpty())
        return {};
    return deleteUnusedAssetsMatching(ids, envelope);
}

// Returns the id under which the content can be found, which may belong to an entry already there.
// Callers must refer to that id and not to the one they passed in.
QString upsertLibraryAsset(const Asset& asset, ProjectEnvelope& envelope,
                           const AssetContentHashes& held)
{
    Project& project = envelope.state.project;
    // An empty hash identifies nothing, so it never matches.
    if (asset.contentHash && !asset.contentHash->isEmpty()) {
        for (const Asset& existing : std::as_const(project.assets)) {
            const auto bytes = held.constFind(existing.id);
            // A match needs a recorded hash, a held hash equal to the incoming one, and the same
            // media type. Hashes are compared exactly as written here, whereas fingerprints ignore
            // case and outer space.
            if (existing.contentHash && !existing.contentHash->isEmpty() && bytes != held.cend() &&
                *bytes == *asset.contentHash && existing.mediaType == asset.mediaType)
                return existing.id;
        }
    }
    putLibraryAsset(asset, envelope);
    return asset.id;
}

// An entry with the same id is replaced as a whole in its place, so no field of the old one
// survives; a new id goes to the end.
void putLibraryAsset(const Asset& asset, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const qsizetype index = indexOfId(std::as_const(project.assets), asset.id);
    if (index >= 0)
        project.assets[index] = asset;
    else
        project.assets.append(asset);
    // Must follow the write so that the credits are worked out from the new entry.
    recomputePublicationCredits(project);
}

void attachLocalImage(const QString& filePath, const std::optional<QString>& filename,
                      std::optional<qint64> width, std::optional<qint64> height,
                      const QString& slideId, ProjectEnvelope& envelope)
{
    // The path is kept as a reference to a file outside the managed ones. The empty optional makes
    // the slide itself the target.
    attachImage(AssetSource::fileReference(filePath), filename, width, height, std::nullopt,
                slideId, envelope);
}

void attachManagedImage(const QString& managedPath, const std::optional<QString>& filename,
                        std::optional<qint64> width, std::optional<qint64> height,
                        const QString& slideId, ProjectEnvelope& envelope)
{
    attachImage(AssetSource::managedFile(managedPath), filename, width, height, std::nullopt,
                slideId, envelope);
}

// The overloads with a cell take cellId before slideId. Both are strings, so the compiler will not
// notice if they are swapped.
void attachLocalImage(const QString& filePath, const std::optional<QString>& filename,
                      std::optional<qint64> width, std::optional<qint64> height,
                      const QString& cellId, const QString& slideId, ProjectEnvelope& envelope)
{
    attachImage(AssetSource::fileReference(filePath), filename, width, height, cellId, slideId,
                envelope);
}

void attachManagedImage(const QString& managedPath, const std::optional<QString>& filename,
                        std::optional<qint64> width, std::optional<qint64> height,
                        const QString& cellId, const QString& slideId, ProjectEnvelope& envelope)
{
    attachImage(AssetSource::managedFile(managedPath), filename, width, height, cellId, slideId,
                envelope);
}

// Points the slide at an entry already in the library, where attachLocalImage and
// attachManagedImage create one. Unknown ids, videos and GIPHY items are refused without a change,
// and the selection stays too.
void setSlideAsset(const QString& assetId, const QString& slideId, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const qsizetype slideIdx = slideIndex(project, slideId);
    const Asset* asset = assetWithId(project, assetId);
    if (slideIdx < 0 || !asset || !isPlainImageAsset(*asset))
        return;
    const SlideSourceType sourceType = slideSourceType(*asset);
    Slide& slide = project.slides[slideIdx];
    slide.assetId = assetId;
    slide.sourceType = sourceType;
    slide.crop = kResetCrop;
    envelope.state.selectedSlideId = slideId;
}

void setCollageCellAsset(const QString& assetId, const QString& cellId, const QString& slideId,
                         ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const qsizetype slideIdx = slideIndex(project, slideId);
    if (slideIdx < 0)
        return;
    // The slide index must be checked before this line, because at() needs a valid index.
    const qsizetype cellIdx = indexOfId(project.slides.at(slideIdx).cells, cellId);
    const Asset* asset = assetWithId(project, assetId);
    if (cellIdx < 0 || !asset || !isPlainImageAsset(*asset))
        return;
    CollageCell& cell = project.slides[slideIdx].cells[cellIdx];
    cell.assetId = assetId;
    // Unlike setSlideAsset, no source type is set: the cell gets only the asset and a fresh crop.
    cell.crop = kResetCrop;
    envelope.state.selectedSlideId = slideId;
}

// Only the slide lets go of the asset; the library entry remains until it is deleted as unused.
void clearSlideAsset(const QString& slideId, ProjectEnvelope& envelope)
{
    Slide* slide = slideForWriting(envelope, slideId);
    if (!slide)
        return;
    slide->assetId.reset();
    slide->crop = kResetCrop;
    slide->overlay = 0;
    envelope.state.selectedSlideId = slideId;
}

// Makes one new slide for each usable id, in the order given, so an id listed twice gives two
// slides. Unknown ids and assets that are not plain images are skipped, and the returned ids may
// be fewer than those passed in.
QList<QString> appendSlides(const QList<QString>& assetIds, const std::optional<QString>& after,
                            ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    QList<Asset> usable;
    for (const QString& id : assetIds) {
        const auto found =
            std::find_if(project.assets.cbegin(), project.assets.cend(), [&](const Asset& asset) {
                return asset.id == id && isPlainImageAsset(asset);
            });
        if (found != project.assets.cend())
            usable.append(*found);
    }
    // Besides leaving the project alone, this makes sure that createdIds has a last element
    // further down.
    if (usable.isEmpty())
        return {};

    QSet<QString> taken = idsOf(project.slides);
    QList<Slide> created;
    QList<QString> createdIds;
    for (const Asset& asset : std::as_const(usable)) {
        const QString id = nextSlideId(taken);
        // Each new id is added at once. The slides are not in the project yet, so the next round
        // could otherwise be given the same id.
        taken.insert(id);
        Slide slide = newSlide(id, slideTitle(asset));
        slide.assetId = asset.id;
        slide.sourceType = slideSourceType(asset);
        created.append(std::move(slide));
        createdIds.append(id);
    }

    // An absent or unknown slide gives -1, and the new slides then go to the end.
    const qsizetype afterIndex = after ? slideIndex(project, *after) : -1;
    const qsizetype insertAt = afterIndex >= 0 ? afterIndex + 1 : project.slides.size();
    // Adding i keeps the order. With two new slides after index 0, they land at 1 and 2, and the
    // former slide 1 moves to 3.
    for (qsizetype i = 0; i < created.size(); ++i)
        project.slides.insert(insertAt + i, std::move(created[i]));
    envelope.state.selectedSlideId = createdIds.last();
    return createdIds;
}

} // namespace ProjectMutations
