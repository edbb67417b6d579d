#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "canvas/PreviewAssetSourceFingerprint.h"
#include "canvas/PreviewRenderRunner.h"
#include "canvas/PreviewTaskScheduler.h"
#include "model/Asset.h"
#include "model/CostAwareCache.h"
#include "model/Expected.h"
#include "model/ProjectPackage.h"
#include "rendering/RenderingError.h"

// A per-view cache of downscaled asset images. Decoding runs on one background thread, each key
// at most once at a time; new images are announced to observers at most once per 16 ms. Every
// owning view calls updateManagedFiles and then preheat when it comes on screen and whenever
// its files or assets change, then asks image() while drawing and redraws on a change notice.
// Main thread only, except the cache, which has its own lock.
class PreviewAssetStore
{
public:
    // Produces the image of an asset no larger than maxPixelSize on either side, or a null
    // image. Runs off the main thread on values copied at load time.
    using Decoder = std::function<QImage(const Asset&, qint64 maxPixelSize, const ManagedFileMap&)>;
    // The same with the reason when there is no image: bytes that exist and cannot be used.
    using CheckedDecoder = std::function<Expected<QImage, RenderingError>(
        const Asset&, qint64 maxPixelSize, const ManagedFileMap&)>;
    using Observer = std::function<void()>;

    static constexpr qint64 kMaximumTotalPixels = 24'000'000;
    // A small picture of every library photo, kept apart from the full previews, so a slide
    // whose preview was let go shows its photo at once while the preview decodes again.
    static constexpr qint64 kGlimpsePixelSize = 192;
    static constexpr qint64 kMaximumGlimpsePixels = 8'000'000;
    static constexpr std::chrono::milliseconds kChangeNoticeDelay{16};

    // The default decoder and scheduler are the real ones.
    explicit PreviewAssetStore(qint64 maxPixelSize, Decoder decoder = {},
                               std::shared_ptr<PreviewTaskScheduler> scheduler = {});
    PreviewAssetStore(qint64 maxPixelSize, std::shared_ptr<PreviewTaskScheduler> scheduler,
                      CheckedDecoder decoder);
    // The canvas's store: two decode threads, so that a shown slide's photo starts decoding at
    // once beside the one preheating decode, never after it.
    static std::unique_ptr<PreviewAssetStore> forCanvas(qint64 maxPixelSize);
    PreviewAssetStore(const PreviewAssetStore&) = delete;
    PreviewAssetStore& operator=(const PreviewAssetStore&) = delete;

    // "id|preview|size|<source fingerprint>".
    static QString cacheKey(const Asset& asset, qint64 maxPixelSize);
    QString cacheKey(const Asset& asset) const { return cacheKey(asset, m_maxPixelSize); }

    qint64 maxPixelSize() const { return m_maxPixelSize; }
    CostAwareCache<QString, QImage>& images() { return m_images; }

    // The lookup every view does: the cached image, or else, after starting its decode ahead of
    // any preheating, the asset's glimpse or a null image. An asset whose decode failed is not
    // decoded again until its files change.
    QImage image(const Asset& asset);
    // The small picture kept of the asset, if it was ever decoded or preheated.
    QImage glimpse(const Asset& asset);
    // Why the asset's last decode gave no image (a damaged picture, a refused file), if it
    // failed; announced like a new image.
    std::optional<RenderingError> failure(const Asset& asset) const;
    // Starts a background decode unless one for the key is under way; does not look into the
    // cache (callers do).
    void load(const Asset& asset, const QString& key);
    // Decodes the still images of the list in turn, one at a time so that views asking for an
    // image are served first: as many previews as the cache holds, then a glimpse of each of the
    // others. A changed set of images empties the cache first.
    void preheat(const QList<Asset>& assets);
    // A map with the same paths and byte counts changes nothing; one that only adds files keeps
    // the cached images; any other empties the cache. After either of the last two, decodes
    // started before it never store their results.
    void updateManagedFiles(const ManagedFileMap& managedFiles);

    int addChangeObserver(Observer observer);
    void removeChangeObserver(int token);

    // Grows whenever the cached images change (stored or emptied), so drawings made from them
    // can tell they are stale.
    quint64 revision() const { return m_revision; }

    bool isLoading(const QString& key) const { return m_loadingKeys.contains(key); }
    qsizetype loadingCount() const { return m_loadingKeys.size(); }
    const std::optional<QString>& preheatedProjectKey() const { return m_preheatedProjectKey; }
    const QString& managedFilesKey() const { return m_managedFilesKey; }

    // The preheat form of a source: managed files add "|bytes:" and their current byte count.
    QString preheatSourceFingerprint(const Asset& asset) const;

    // The real decoder: intake screening, then a scaled, orientation-corrected read. No image
    // and no error: nothing to decode (a video, a remote or missing source).
    static Expected<QImage, RenderingError>
    decodeCheckedImage(const Asset& asset, qint64 maxPixelSize, const ManagedFileMap& managedFiles);
    static QImage decodeImage(const Asset& asset, qint64 maxPixelSize,
                              const ManagedFileMap& managedFiles);

private:
    void scheduleChangeNotification();
    void deliverChangeNotification();
    struct Decoded
    {
        Expected<QImage, RenderingError> image;
        QImage glimpse;
        double milliseconds = 0;
    };
    enum class LoadKind { preview, glimpseOnly };

    void load(const Asset& asset, const QString& key, LoadKind kind);
    void finishLoad(const QString& key, const QString& glimpse, const QString& assetId,
                    quint64 generation, LoadKind kind, const Decoded& decoded);
    void forgetImages();
    void preheatNext();
    // The picture a phone stores in the photo's Exif block, read at once from the managed bytes
    // when nothing of the photo was decoded yet.
    QImage exifGlimpse(const Asset& asset);
    // By the file and its byte count, not the asset: a glimpse stays good across changes of
    // other files, which empty the previews, and shows the moment a slide asks again.
    QString glimpseKey(const Asset& asset) const
    {
        return preheatSourceFingerprint(asset) + QStringLiteral("|glimpse");
    }

    const qint64 m_maxPixelSize;
    CheckedDecoder m_decoder;
    CostAwareCache<QString, QImage> m_images{kMaximumTotalPixels};
    CostAwareCache<QString, QImage> m_glimpses{kMaximumGlimpsePixels};
    QHash<QString, RenderingError> m_failures;
    // Glimpse keys of photos whose Exif block holds no usable picture.
    QSet<QString> m_withoutExifGlimpse;
    // Key → the managed-files generation its decode started under.
    QHash<QString, quint64> m_loadingKeys;
    std::optional<QString> m_preheatedProjectKey;
    // What preheating has still to decode, in turn.
    QList<std::pair<Asset, LoadKind>> m_preheatQueue;
    std::optional<std::pair<QString, LoadKind>> m_preheatLoading;
    bool m_changeNotificationPending = false;
    ManagedFileMap m_managedFiles;
    QString m_managedFilesKey;
    quint64 m_generation = 0;
    quint64 m_revision = 0;
    std::map<int, Observer> m_observers;
    int m_nextObserverToken = 1;
    PreviewRenderRunner m_runner;
};
