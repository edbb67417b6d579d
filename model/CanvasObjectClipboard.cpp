#include "model/CanvasObjectClipboard.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

#include "model/AssetIdentity.h"
#include "model/AssetImport.h"
#include "model/CanvasObjectLookup.h"
#include "model/ManagedPath.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectValidator.h"

namespace {

using Reason = CanvasObjectClipboardError::Reason;

QString tr(const char* text)
{
    return QCoreApplication::translate("CanvasObjectClipboard", text);
}

std::optional<QString> assetIdOf(const CanvasComponentObject& object)
{
    if (const MediaOverlay* media = object.mediaOverlay())
        return media->assetId;
    if (const ShapeOverlay* shape = object.shapeOverlay())
        return shape->fillAssetId;
    return std::nullopt;
}

const Asset* assetWithId(const Project& project, const QString& id)
{
    for (const Asset& asset : project.assets) {
        if (asset.id == id)
            return &asset;
    }
    return nullptr;
}

CanvasObjectClipboardError failure(Reason reason, QString detail = {})
{
    return CanvasObjectClipboardError{reason, std::move(detail)};
}

CanvasObjectClipboardContent decodeContent(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CanvasObjectClipboardContent content;
    content.projectId = reader.valueOr<QString>("projectId", {});
    content.slideId = reader.valueOr<QString>("slideId", {});
    content.objects = reader.required<QList<CanvasComponentObject>>("objects");
    content.groups = reader.valueOr<QList<CanvasObjectGroup>>("groups", {});
    content.media = reader.valueOr<QList<CanvasObjectClipboardMedia>>("media", {});
    return content;
}

// Groups and media may only name what the content carries; each object once.
std::optional<QString> inconsistency(const CanvasObjectClipboardContent& content)
{
    QSet<CanvasObjectReference> references;
    for (const CanvasComponentObject& object : content.objects) {
        if (references.contains(object.reference()))
            return QStringLiteral("objects repeat a reference");
        references.insert(object.reference());
    }
    for (const CanvasObjectGroup& group : content.groups) {
        for (const CanvasObjectReference& member : group.members) {
            if (!references.contains(member))
                return QStringLiteral("a group names an object that was not copied");
        }
    }
    QSet<QString> assetIds;
    for (const CanvasObjectClipboardMedia& media : content.media) {
        if (assetIds.contains(media.asset.id))
            return QStringLiteral("media repeat an id");
        assetIds.insert(media.asset.id);
        const bool managed = media.asset.source.kind == AssetSource::Kind::managedFile;
        if (managed != media.data.has_value())
            return QStringLiteral("managed media must carry their bytes, and only they");
    }
    return std::nullopt;
}

} // namespace

QString CanvasObjectClipboardError::description() const
{
    switch (reason) {
    case Reason::tooLarge:
        return tr("The copied objects are too large to paste.");
    case Reason::unsupportedApp:
    case Reason::unsupportedSchemaVersion:
        return tr("The copied objects come from a version of Brelvo this one cannot read.");
    case Reason::noObjects:
        return tr("The clipboard holds no objects.");
    case Reason::malformed:
        break;
    }
    return tr("The copied objects are damaged and cannot be pasted.");
}

CanvasObjectClipboardMedia JsonCodec<CanvasObjectClipboardMedia>::decode(const JsonNode& node)
{
    const JsonObjectReader reader = node.object();
    CanvasObjectClipboardMedia media{reader.required<Asset>("asset"), std::nullopt};
    if (const std::optional<QString> data = reader.optional<QString>("data")) {
        const auto decoded = QByteArray::fromBase64Encoding(
            data->toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw JsonDecodingError{JsonDecodingError::Reason::dataCorrupted,
                                    jsonChildPath(node.path(), "data"),
                                    QStringLiteral("not Base64")};
        media.data = *decoded;
    }
    return media;
}

QJsonValue JsonCodec<CanvasObjectClipboardMedia>::encode(const CanvasObjectClipboardMedia& media)
{
    JsonObjectWriter writer;
    writer.set("asset", media.asset);
    if (media.data)
        writer.set("data", QString::fromLatin1(media.data->toBase64()));
    return writer.object();
}

namespace CanvasObjectClipboard {

QString contentType()
{
    return QStringLiteral("application/x-brelvo-objects");
}

std::optional<CanvasObjectClipboardContent> capture(const QList<CanvasObjectReference>& references,
                                                    const QString& slideId, const Project& project,
                                                    const ManagedFileMap& files)
{
    const Slide* slide = nullptr;
    for (const Slide& candidate : project.slides) {
        if (candidate.id == slideId) {
            slide = &candidate;
            break;
        }
    }
    if (!slide)
        return std::nullopt;
    const CanvasObjectLookup lookup(*slide);
    const QList<CanvasObjectReference> valid = lookup.validReferences(references);
    if (valid.isEmpty())
        return std::nullopt;

    CanvasObjectClipboardContent content;
    content.projectId = project.id;
    content.slideId = slideId;
    QSet<CanvasObjectReference> copied;
    QSet<QString> assetIds;
    for (const CanvasObjectReference& reference : ProjectMutations::inCanvasOrder(valid, *slide)) {
        std::optional<CanvasComponentObject> object = lookup.componentObject(reference);
        if (!object)
            continue;
        copied.insert(reference);
        if (const std::optional<QString> assetId = assetIdOf(*object);
            assetId && !assetIds.contains(*assetId)) {
            if (const Asset* asset = assetWithId(project, *assetId)) {
                assetIds.insert(*assetId);
                CanvasObjectClipboardMedia media{*asset, std::nullopt};
                if (asset->source.kind == AssetSource::Kind::managedFile) {
                    const auto file = files.constFind(asset->source.value);
                    // Bytes not loaded cannot travel; the picture then stays behind.
                    if (file == files.cend()) {
                        assetIds.remove(*assetId);
                        continue;
                    }
                    media.data = *file;
                }
                content.media.append(std::move(media));
            } else {
                continue; // shows nothing wherever it goes
            }
        }
        content.objects.append(std::move(*object));
    }
    if (content.objects.isEmpty())
        return std::nullopt;
    for (const CanvasObjectGroup& group : slide->objectGroups) {
        const QList<CanvasObjectReference> members = lookup.validReferences(group.members);
        if (members.size() >= 2 && std::all_of(members.cbegin(), members.cend(),
                                               [&](auto& m) { return copied.contains(m); }))
            content.groups.append(CanvasObjectGroup{group.id, group.name, members});
    }
    return content;
}

Expected<QByteArray, JsonDecodingError> encode(const CanvasObjectClipboardContent& content)
{
    JsonObjectWriter writer;
    writer.set("app", CanvasObjectClipboardContent::currentAppIdentifier);
    writer.set("schemaVersion", CanvasObjectClipboardContent::currentSchemaVersion);
    writer.set("projectId", content.projectId);
    writer.set("slideId", content.slideId);
    writer.set("objects", content.objects);
    writer.set("groups", content.groups);
    writer.set("media", content.media);
    const QJsonDocument document(writer.object());
    return document.toJson(QJsonDocument::Compact);
}

Expected<CanvasObjectClipboardContent, CanvasObjectClipboardError> decode(const QByteArray& bytes)
{
    if (bytes.size() > kMaxContentBytes)
        return Unexpected(failure(Reason::tooLarge));
    const auto parsed = parseJsonDocument(bytes);
    if (!parsed.hasValue())
        return Unexpected(failure(Reason::malformed, parsed.error().description()));
    CanvasObjectClipboardContent content;
    try {
        const JsonNode root(parsed.value(), QString());
        const JsonObjectReader reader = root.object();
        if (reader.valueOr<QString>("app", {}) !=
            CanvasObjectClipboardContent::currentAppIdentifier)
            return Unexpected(failure(Reason::unsupportedApp));
        if (reader.valueOr<qint64>("schemaVersion", 0) !=
            CanvasObjectClipboardContent::currentSchemaVersion)
            return Unexpected(failure(Reason::unsupportedSchemaVersion));
        content = decodeContent(root);
    } catch (const JsonDecodingError& error) {
        return Unexpected(failure(Reason::malformed, error.description()));
    }
    if (content.objects.isEmpty())
        return Unexpected(failure(Reason::noObjects));
    if (const std::optional<QString> problem = inconsistency(content))
        return Unexpected(failure(Reason::malformed, *problem));
    QSet<QString> assetIds;
    for (const CanvasObjectClipboardMedia& media : content.media) {
        if (media.asset.source.kind == AssetSource::Kind::managedFile &&
            !ManagedPath::isCanonical(media.asset.source.value))
            return Unexpected(failure(Reason::malformed, QStringLiteral("media.asset.source")));
        assetIds.insert(media.asset.id);
    }
    // The same checks a component library passes, against the media that came along.
    const CanvasComponent component{QStringLiteral("clipboard"), QStringLiteral("Clipboard"),
                                    content.objects, std::nullopt};
    const auto verdict = ProjectValidator().validateComponentLibrary(
        CanvasComponentLibrary{{component}}, assetIds, QStringLiteral("objects"));
    if (!verdict.hasValue())
        return Unexpected(failure(Reason::malformed, verdict.error().description()));
    return content;
}

QString plainText(const CanvasObjectClipboardContent& content)
{
    QStringList lines;
    for (const CanvasComponentObject& object : content.objects) {
        if (const TextBlock* text = object.textBlock())
            lines.append(text->text);
        else if (const RichTextBlock* rich = object.richTextBlock())
            lines.append(rich->text);
    }
    return lines.join(QLatin1Char('\n'));
}

CanvasObjectPasteMediaPlan planMedia(const CanvasObjectClipboardContent& content,
                                     const Project& project, ManagedFileMap& files,
                                     ManagedFileHashes& hashes)
{
    CanvasObjectPasteMediaPlan plan;
    QSet<QString> ids;
    for (const Asset& asset : project.assets)
        ids.insert(asset.id);
    QSet<QString> taken = ProjectPackage::referencedManagedPaths(project.assets);
    for (const CanvasObjectClipboardMedia& media : content.media) {
        const Asset& incoming = media.asset;
        // The same project, or one that took the very item before: its own entry.
        if (const Asset* own = assetWithId(project, incoming.id);
            own && own->source == incoming.source && own->mediaType == incoming.mediaType &&
            (!media.data || files.value(own->source.value) == *media.data)) {
            plan.assetIds.insert(incoming.id, own->id);
            continue;
        }
        std::optional<QString> hash = incoming.contentHash;
        if (media.data)
            hash = AssetIdentity::sha256Hex(*media.data);
        if (hash && incoming.mediaType == MediaType::image) {
            if (const std::optional<QString> existing =
                    AssetImport::existingAssetId(*hash, project, files, hashes)) {
                plan.assetIds.insert(incoming.id, *existing);
                continue;
            }
        }
        for (const Asset& added : std::as_const(plan.addedAssets)) {
            if (hash && added.contentHash == hash) {
                plan.assetIds.insert(incoming.id, added.id);
                break;
            }
        }
        if (plan.assetIds.contains(incoming.id))
            continue;
        if (incoming.source.kind == AssetSource::Kind::fileReference ||
            incoming.source.kind == AssetSource::Kind::remoteURL) {
            plan.refusedAssetIds.insert(incoming.id);
            continue;
        }
        Asset asset = incoming;
        if (media.data) {
            const QString& path = incoming.source.value;
            const QString name = incoming.filename.value_or(path.mid(path.lastIndexOf(u'/') + 1));
            asset.source = AssetSource::managedFile(AssetImport::storeManagedAssetData(
                *media.data, name, ManagedPath::kOriginalsNamespace, files, taken));
            taken.insert(asset.source.value);
            asset.contentHash = hash;
        }
        asset.id =
            ids.contains(incoming.id)
                ? AssetIdentity::libraryAssetID(incoming.filename, hash.value_or(QString()), ids)
                : incoming.id;
        ids.insert(asset.id);
        plan.assetIds.insert(incoming.id, asset.id);
        plan.addedAssets.append(std::move(asset));
    }
    QSet<QString> addedHashes;
    for (const Asset& asset : std::as_const(plan.addedAssets)) {
        if (asset.contentHash)
            addedHashes.insert(*asset.contentHash);
    }
    if (!addedHashes.isEmpty())
        plan.libraryContentHashes =
            AssetImport::checkedContentHashes(project, files, hashes, addedHashes);
    return plan;
}

} // namespace CanvasObjectClipboard
