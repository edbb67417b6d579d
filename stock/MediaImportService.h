#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "model/Expected.h"
#include "model/Project.h"
#include "model/ProjectDocumentEditor.h"
#include "stock/GiphySearch.h"
#include "stock/MediaDownloader.h"
#include "stock/StockImageSearch.h"

// Why an import failed: the download's own error, or the editor taking nothing in.
struct MediaImportError
{
    std::optional<MediaDownloadError> download; // none: "importFailed"

    QString description() const; // "The selected media could not be imported." when no download
    bool operator==(const MediaImportError&) const = default;
};

using MediaImportResult = Expected<QString, MediaImportError>;
using MediaImportDone = std::function<void(MediaImportResult)>;

// Brings a chosen stock photo or GIPHY item into the project through the window's editor,
// reusing an asset that already holds the item. The answer comes on the calling thread; when
// `context` (the window) is gone by then, nothing is edited and nothing is called.
class MediaImportService
{
public:
    static constexpr double kDownloadTimeout = 25;
    static inline const QString kGiphyAssetIdPrefix = QStringLiteral("asset-giphy-");
    static inline const QString kGiphyNamespace = QStringLiteral("Assets/giphy");

    // Whether a downloaded photo's bytes decode whole; called on a worker thread.
    using PictureCheck = std::function<bool(const QByteArray& bytes)>;

    // A photo that fails `decodesWhole` (when given) is refused as a download that broke off,
    // and nothing is stored.
    explicit MediaImportService(std::shared_ptr<const MediaDownloading> downloader,
                                PictureCheck decodesWhole = {});

    void importStockImage(const StockPhotoCandidate& candidate, const ProjectDocumentEditor& editor,
                          StockImageDownloadQuality quality, QObject* context,
                          MediaImportDone done) const;
    void importGiphyMedia(const GiphySearchResult& result, const ProjectDocumentEditor& editor,
                          QObject* context, MediaImportDone done) const;
    // Answers with the new overlay's id; the asset stays in the library when placing fails.
    void insertGiphyMedia(const GiphySearchResult& result, const QString& slideId,
                          const ProjectDocumentEditor& editor, QObject* context,
                          MediaImportDone done) const;

    static std::optional<QString> existingStockAssetId(const Project& project,
                                                       const StockPhotoCandidate& candidate);
    static std::optional<QString> existingGiphyAssetId(const Project& project,
                                                       const GiphySearchResult& result);
    // "asset-giphy-<id>", with "-2", "-3", ... while an unrelated asset holds it.
    static QString freeGiphyAssetId(const Project& project, const QString& giphyId);
    static StockImageImport stockImport(const StockPhotoCandidate& candidate);

private:
    std::shared_ptr<const MediaDownloading> m_downloader;
    PictureCheck m_decodesWhole;
};
