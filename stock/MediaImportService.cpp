/*
 * Turns a chosen stock photo or GIPHY item into a project asset and answers with its id. Both
 * imports first look for an asset that already holds the item and download only when there is
 * none. A stock photo then passes an optional decode check and a hashing step, each on the thread
 * pool, before the editor takes it in; a GIPHY item is looked up again, written to a managed file
 * and then registered. Inserting runs the GIPHY import and places its asset on a slide. The
 * callbacks hold copies of what they need and never refer back to the service.
 */
#include "stock/MediaImportService.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <memory>
#include <stop_token>

#include "model/AssetIdentity.h"

QString MediaImportError::description() const
{
    if (download)
        return download->description();
    return QStringLiteral("The selected media could not be imported.");
}

// The downloader must not be null, as the imports call it without a test. An empty `decodesWhole`
// turns the decode check off.
MediaImportService::MediaImportService(std::shared_ptr<const MediaDownloading> downloader,
                                       PictureCheck decodesWhole)
    : m_downloader(std::move(downloader))
    , m_decodesWhole(std::move(decodesWhole))
{}

// Provider and photo id must both match, because two providers may use the same id for different
// photos. The first match in asset order wins.
std::optional<QString>
MediaImportService::existingStockAssetId(const Project& project,
                                         const StockPhotoCandidate& candidate)
{
    for (const Asset& asset : project.assets) {
        if (asset.providerMetadata && asset.providerMetadata->provider == candidate.provider &&
            asset.providerMetadata->providerPhotoId == candidate.providerPhotoId)
            return asset.id;
    }
    return std::nullopt;
}

// Either record of the item is enough: the asset's GIPHY metadata, or provider metadata that names
// GIPHY and carries the same id.
std::optional<QString> MediaImportService::existingGiphyAssetId(const Project& project,
                                                                const GiphySearchResult& result)
{
    for (const Asset& asset : project.assets) {
        if ((asset.giphyMetadata && asset.giphyMetadata->giphyId == result.id) ||
            (asset.providerMetadata && asset.providerMetadata->provider == StockProvider::giphy &&
             asset.providerMetadata->providerPhotoId == result.id))
            return asset.id;
    }
    return std::nullopt;
}

QString MediaImportService::freeGiphyAssetId(const Project& project, const QString& giphyId)
{
    QSet<QString> taken;
    for (const Asset& asset : project.assets)
        taken.insert(asset.id);
    const QString base = kGiphyAssetIdPrefix + giphyId;
    QString id = base;
    // Each try starts again from the base, so suffixes do not pile up. For the id "abc", with the
    // plain name and "-2" both taken, the result is "asset-giphy-abc-3"; with the plain name and
    // "-3" taken, it is "asset-giphy-abc-2".
    for (int suffix = 2; taken.contains(id); ++suffix)
        id = base + u'-' + QString::number(suffix);
    return id;
}

StockImageImport MediaImportService::stockImport(const StockPhotoCandidate& candidate)
{
    return StockImageImport{candidate.providerMetadata(), candidate.safeFilename(), candidate.width,
                            candidate.height};
}

namespace {

// Queues the answer even on the same thread, so a caller never gets it before its own call has
// returned. Qt drops the queued call if the receiver is destroyed first; without a context the
// application object receives it.
void answerLater(QObject* context, std::function<void()> answer)
{
    QMetaObject::invokeMethod(context ? context : QCoreApplication::instance(), std::move(answer),
                              Qt::QueuedConnection);
}

// Runs the check on a worker, so a large photo's decode never holds up the window, and answers
// on the context's thread unless the context is gone by then.
void checkPicture(const MediaImportService::PictureCheck& decodesWhole, const QByteArray& bytes,
                  QObject* context, std::function<void(bool)> answer)
{
    QPointer<QObject> guard(context);
    // A null guard alone cannot tell a context that was never given from one that has gone. The
    // first must still be answered, the second must not.
    const bool hasContext = context != nullptr;
    QThreadPool::globalInstance()->start(
        [decodesWhole, bytes, guard, hasContext, answer = std::move(answer)] {
            const bool whole = decodesWhole(bytes);
            QObject* receiver = guard.data();
            if (hasContext && !receiver)
                return;
            answerLater(receiver, [guard, hasContext, whole, answer] {
                if (!hasContext || guard)
                    answer(whole);
            });
        });
}

// The downloaded bytes hashed, and the library's media they are compared with (those without a
// recorded hash, and those recording this one, checked against their bytes), on the thread pool:
// a large library takes seconds. `done` gets the bytes' hash back on the GUI thread, unless
// `context` went away meanwhile, which also stops the hashing.
void hashForComparison(const QByteArray& data, const AssetLibraryContents& library,
                       QObject* context, std::function<void(QString)> done)
{
    // Shared by the connection below and the worker, since either may be the last to need it.
    auto stop = std::make_shared<std::stop_source>();
    QObject* receiver = context ? context : QCoreApplication::instance();
    const QMetaObject::Connection stopOnClose =
        QObject::connect(receiver, &QObject::destroyed, [stop] { stop->request_stop(); });
    const QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start(
        [data, library, stop, guard, stopOnClose, done = std::move(done)] {
            const QString hash = AssetIdentity::sha256Hex(data);
            AssetImport::hashUnhashedImages(library, {hash}, stop->get_token());
            // Nothing is posted and `done` stays uncalled. The connection needs no disconnect
            // here, because it ended with the destroyed receiver.
            if (stop->stop_requested())
                return;
            // Posted to the application object, not to the context, so the worker never touches an
            // object that may be going away. The guard is read only once the call runs on the GUI
            // thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, stopOnClose, hash, done] {
                    // Without this, a long-lived window would gather one connection, and one stop
                    // source, for each import.
                    QObject::disconnect(stopOnClose);
                    if (guard)
                        done(hash);
                },
                Qt::QueuedConnection);
        });
}

} // namespace

void MediaImportService::importStockImage(const StockPhotoCandidate& candidate,
                                          const ProjectDocumentEditor& editor,
                                          StockImageDownloadQuality quality, QObject* context,
                                          MediaImportDone done) const
{
    if (const auto existing = existingStockAssetId(editor.currentProject(), candidate)) {
        answerLater(context, [done, id = *existing] { done(id); });
        return;
    }
    const MediaDownloadRequest request{candidate.downloadURLFor(quality),
                                       MediaIntakePolicy::stillImage(), kDownloadTimeout};
    // Taken now, because the candidate is only a reference and may be gone when the download ends.
    const StockImageImport photo = stockImport(candidate);
    // The downloader answers only while the context lives.
    m_downloader->download(
        request, context,
        [editor, photo, context = QPointer<QObject>(context), decodesWhole = m_decodesWhole,
         done = std::move(done)](MediaDownloadResult download) mutable {
            if (!download) {
                done(Unexpected(MediaImportError{download.error()}));
                return;
            }
            const MediaDownload media = std::move(download).value();
            // The rest of the import as one step, so that it can run at once or after the decode
            // check. It holds its own copy of the payload, as this callback returns before the
            // pool work is done.
            const auto store = [editor, photo, media, context, done](bool whole) {
                if (!whole) {
                    // The network layer may end a body cut short without an error, where
                    // no length tells.
                    done(Unexpected(MediaImportError{MediaDownloadError{
                        MediaDownloadError::Kind::transportFailed, 0, std::nullopt}}));
                    return;
                }
                hashForComparison(media.data, editor.libraryContents(), context.data(),
                                  [editor, photo, media, done](const QString& hash) {
                                      const auto id = editor.importStockImageAsset(
                                          photo, media.data, media.pixelDimensions, hash);
                                      // An error without a download part gives the general import
                                      // text, since the download itself went well.
                                      if (!id) {
                                          done(Unexpected(MediaImportError{}));
                                          return;
                                      }
                                      done(*id);
                                  });
            };
            // With no check configured the bytes count as whole, and hashing starts straight away.
            if (decodesWhole)
                checkPicture(decodesWhole, media.data, context, store);
            else
                store(true);
        });
}

void MediaImportService::importGiphyMedia(const GiphySearchResult& result,
                                          const ProjectDocumentEditor& editor, QObject* context,
                                          MediaImportDone done) const
{
    if (const auto existing = existingGiphyAssetId(editor.currentProject(), result)) {
        answerLater(context, [done, id = *existing] { done(id); });
        return;
    }
    // The animated version is preferred; the still image serves only when the result has none.
    const QUrl url = result.animatedImageURL.value_or(result.stillImageURL);
    const MediaDownloadRequest request{url, MediaIntakePolicy::animatedImage(), kDownloadTimeout};
    m_downloader->download(
        request, context, [editor, result, done = std::move(done)](MediaDownloadResult download) {
            if (!download) {
                done(Unexpected(MediaImportError{download.error()}));
                return;
            }
            const Project project = editor.currentProject();
            // Another import may have added the item while this one downloaded.
            if (const auto existing = existingGiphyAssetId(project, result)) {
                done(*existing);
                return;
            }
            // No asset holds this item at this point, so one already using the plain id is
            // unrelated and must keep it.
            Asset asset = result.makeAsset(freeGiphyAssetId(project, result.id));
            // The file is written before the asset is registered, so the asset can point at a real
            // path. The id "abc" with the extension "gif" is stored as "giphy-abc.gif".
            const QString path = editor.storeManagedAssetData(
                download->data,
                QStringLiteral("giphy-%1.%2").arg(result.id, download->fileExtension),
                kGiphyNamespace);
            if (path.isEmpty()) {
                done(Unexpected(MediaImportError{}));
                return;
            }
            asset.source = AssetSource::managedFile(path);
            // Dimensions found in the downloaded bytes replace those makeAsset set; without them,
            // the asset keeps its own.
            if (download->pixelDimensions) {
                asset.width = download->pixelDimensions->width;
                asset.height = download->pixelDimensions->height;
            }
            const QString id = editor.importGiphyAsset(asset);
            if (id.isEmpty()) {
                done(Unexpected(MediaImportError{}));
                return;
            }
            done(id);
        });
}

void MediaImportService::insertGiphyMedia(const GiphySearchResult& result, const QString& slideId,
                                          const ProjectDocumentEditor& editor, QObject* context,
                                          MediaImportDone done) const
{
    // The overlay kind is worked out before the import starts, so the callback need not keep the
    // search result. The slide is carried by id and used only once the asset exists.
    importGiphyMedia(result, editor, context,
                     [editor, slideId,
                      kind = result.contentType == GiphyContentType::sticker
                                 ? MediaOverlayKind::sticker
                                 : MediaOverlayKind::gif,
                      done = std::move(done)](MediaImportResult imported) {
                         // A failed import is passed on with its own error, and no overlay is
                         // tried.
                         if (!imported) {
                             done(std::move(imported));
                             return;
                         }
                         const auto overlay = editor.appendMediaOverlay(*imported, kind, slideId);
                         if (!overlay) {
                             done(Unexpected(MediaImportError{}));
                             return;
                         }
                         done(*overlay);
                     });
}
