#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "model/MediaIntakePolicy.h"
#include "model/ProjectEnvelope.h"
#include "model/RemoteMediaLoading.h"

struct ProjectAssetMaterializationResult
{
    ProjectEnvelope envelope;       // the input with the updated asset list
    QStringList embeddedAssetIds;   // in asset order
    QStringList unresolvedAssetIds; // in asset order

    bool operator==(const ProjectAssetMaterializationResult&) const = default;
};

// Pulls the media an imported project points at (local files and web addresses) into the
// project as embedded data URLs, screened by the intake policy. It blocks while it reads and
// downloads, so callers run it off the main thread.
class ProjectAssetMaterializer
{
public:
    // Without a loader, remote references stay unresolved.
    explicit ProjectAssetMaterializer(
        std::shared_ptr<const RemoteMediaLoading> remoteDataLoader,
        MediaIntakePolicy mediaPolicy = MediaIntakePolicy::projectAsset());

    // Never fails as a whole: an asset that cannot be embedded is left exactly as it was and
    // listed as unresolved. Relative file references resolve against baseFolder only.
    ProjectAssetMaterializationResult
    materializeAssets(const ProjectEnvelope& envelope,
                      const std::optional<QString>& baseFolder) const;

    // An absolute reference as it stands, else the reference inside baseFolder; the first that
    // names an existing item. Never the process's working directory.
    static std::optional<QString> resolveFileReference(const QString& reference,
                                                       const std::optional<QString>& baseFolder);

    const MediaIntakePolicy& mediaPolicy() const { return m_mediaPolicy; }

private:
    struct Embedding
    {
        QByteArray bytes;
        MediaIntakeResult intake;
        QString sourceName; // last path component of the file or URL
    };
    std::optional<Embedding> loadFileReference(const QString& reference,
                                               const std::optional<QString>& baseFolder) const;
    std::optional<Embedding> loadRemoteURL(const QString& text) const;

    std::shared_ptr<const RemoteMediaLoading> m_remoteDataLoader;
    MediaIntakePolicy m_mediaPolicy;
};
