#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/CanvasComponent.h"
#include "model/CanvasObjectReference.h"
#include "model/Expected.h"
#include "model/JsonCoding.h"
#include "model/ManagedFileHashes.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectPackage.h"

// One library item a copied object shows, with the bytes of its managed file so that a paste
// into another project brings the picture along.
struct CanvasObjectClipboardMedia
{
    Asset asset;
    std::optional<QByteArray> data; // the managed file's bytes; none for other sources

    bool operator==(const CanvasObjectClipboardMedia&) const = default;
};

// Copied canvas objects as they travel on the clipboard: the objects in the form components
// use, back-most first with the ids they had, the groups made only of them, and their media.
struct CanvasObjectClipboardContent
{
    static inline const QString currentAppIdentifier = QStringLiteral("com.brelvo.objects");
    static constexpr qint64 currentSchemaVersion = 1;

    QString projectId;
    QString slideId;
    QList<CanvasComponentObject> objects;
    QList<CanvasObjectGroup> groups; // members name objects of `objects`
    QList<CanvasObjectClipboardMedia> media;

    bool operator==(const CanvasObjectClipboardContent&) const = default;
};

// Why clipboard bytes could not be read as copied objects.
struct CanvasObjectClipboardError
{
    enum class Reason { tooLarge, malformed, unsupportedApp, unsupportedSchemaVersion, noObjects };
    Reason reason = Reason::malformed;
    QString detail; // the decoding path or the validator's message

    QString description() const;
    bool operator==(const CanvasObjectClipboardError&) const = default;
};

// How each copied library item is found in, or brought into, the project being pasted into.
struct CanvasObjectPasteMediaPlan
{
    QHash<QString, QString> assetIds; // copied id -> id in the target library
    QList<Asset> addedAssets;         // new library items, their bytes already stored
    // Items that name a local file or a web address and are not in the target already: a
    // paste never makes a project read a file or an address that another program chose.
    QSet<QString> refusedAssetIds;
    // The target library's media checked against the added assets' hashes, for the upsert.
    ProjectMutations::AssetContentHashes libraryContentHashes;

    bool operator==(const CanvasObjectPasteMediaPlan&) const = default;
};

namespace CanvasObjectClipboard {

// Media travels inside, so the limit is the intake's 64-megapixel photos and a few of them.
inline constexpr qint64 kMaxContentBytes = qint64(512) << 20;

QString contentType(); // "application/x-brelvo-objects"

// The selected objects of the slide that exist, in the slide's stacking order, with the groups
// whose members are all among them and the media they show. None when none exists.
std::optional<CanvasObjectClipboardContent> capture(const QList<CanvasObjectReference>& references,
                                                    const QString& slideId, const Project& project,
                                                    const ManagedFileMap& files);

// Compact JSON, media bytes in Base64. Fails only on a number JSON cannot carry.
Expected<QByteArray, JsonDecodingError> encode(const CanvasObjectClipboardContent& content);
// Strict: the app and schema must be ours, the objects decode as components do and pass the
// project's object checks, groups and media name only what the content holds.
Expected<CanvasObjectClipboardContent, CanvasObjectClipboardError> decode(const QByteArray& bytes);

// The words of the copied text objects, one per line, back-most first; empty without text.
QString plainText(const CanvasObjectClipboardContent& content);

// For each copied item: the library's own when it holds the same item (same id and source, or
// the same bytes), else a new item whose bytes are stored in `files` (or that carries its data
// URL); an unknown local file or web address is refused. Runs before the edit.
CanvasObjectPasteMediaPlan planMedia(const CanvasObjectClipboardContent& content,
                                     const Project& project, ManagedFileMap& files,
                                     ManagedFileHashes& hashes);

} // namespace CanvasObjectClipboard

template <> struct JsonCodec<CanvasObjectClipboardMedia>
{
    static CanvasObjectClipboardMedia decode(const JsonNode& node);
    static QJsonValue encode(const CanvasObjectClipboardMedia& media);
};
