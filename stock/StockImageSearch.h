#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <optional>

#include "model/Expected.h"
#include "model/JsonCoding.h"
#include "model/StockMetadata.h"
#include "stock/StockServiceError.h"

class QNetworkAccessManager;
class QObject;

enum class StockImageOrientation { any, landscape, portrait, square };
enum class StockImageColor {
    any,
    blackAndWhite,
    black,
    white,
    yellow,
    orange,
    red,
    purple,
    magenta,
    green,
    teal,
    blue
};
enum class StockImageOrder { relevant, latest, popular };
enum class PexelsImageSize { any, large, medium, small };
enum class PixabayCategory {
    any,
    backgrounds,
    fashion,
    nature,
    people,
    places,
    animals,
    industry,
    computer,
    food,
    sports,
    transportation,
    travel,
    buildings,
    business,
    music
};
enum class StockImageDownloadQuality { optimized, highestAvailable };

QString rawValue(StockImageOrientation value);
QString rawValue(StockImageColor value);
QString rawValue(StockImageOrder value);
QString rawValue(PexelsImageSize value);
QString rawValue(PixabayCategory value);
QString rawValue(StockImageDownloadQuality value);
QString label(StockImageOrientation value);
QString label(StockImageColor value);
QString label(StockImageOrder value);
QString label(PexelsImageSize value);
QString label(PixabayCategory value);
QString label(StockImageDownloadQuality value);

// Every case in display order, and the exact raw value parser, per enumeration.
template <class E> const QList<E>& allCases();
template <class E> std::optional<E> fromRawValue(QStringView raw);

// The colour's wire value per provider; none leaves the parameter out.
std::optional<QString> unsplashValue(StockImageColor color);
std::optional<QString> pexelsValue(StockImageColor color);
std::optional<QString> pixabayValue(StockImageColor color);

struct StockImageSearchRequest
{
    StockProvider provider = StockProvider::unsplash;
    QString query;
    int page = 1;
    int perPage = 30;
    StockImageOrientation orientation = StockImageOrientation::any;
    StockImageColor color = StockImageColor::any;
    StockImageOrder order = StockImageOrder::relevant;
    PexelsImageSize pexelsSize = PexelsImageSize::any;
    PixabayCategory pixabayCategory = PixabayCategory::any;
    QString locale;

    bool operator==(const StockImageSearchRequest&) const = default;
};

struct StockPhotoCandidate
{
    StockProvider provider = StockProvider::unsplash;
    QString providerPhotoId;
    QString title; // plain text
    QString authorName;
    std::optional<QUrl> authorURL;
    std::optional<QUrl> sourceURL;
    QUrl thumbnailURL;
    std::optional<QUrl> previewURL;
    QUrl downloadURL;
    std::optional<QUrl> highestAvailableDownloadURL;
    std::optional<QUrl> downloadTrackingURL;
    std::optional<qint64> width;
    std::optional<qint64> height;
    QString licenseName;

    QString id() const; // "unsplash-abc123"
    QUrl downloadURLFor(StockImageDownloadQuality quality) const;
    // "<provider>-<id>-<up to eight words of the title>.jpg"
    QString safeFilename() const;
    StockPhotoMetadata providerMetadata() const;

    bool operator==(const StockPhotoCandidate&) const = default;
};

namespace StockImageResponseMapper {

Expected<QList<StockPhotoCandidate>, JsonDecodingError> decodeUnsplash(const QByteArray& body);
Expected<QList<StockPhotoCandidate>, JsonDecodingError> decodePexels(const QByteArray& body);
Expected<QList<StockPhotoCandidate>, JsonDecodingError> decodePixabay(const QByteArray& body);

} // namespace StockImageResponseMapper

// A link as the providers send it: absolute http(s), parsed strictly; empty never parses.
std::optional<QUrl> parsedLink(const QString& text);

using StockSearchResult = Expected<QList<StockPhotoCandidate>, StockServiceError>;
using StockSearchDone = std::function<void(StockSearchResult)>;

class StockImageSearching
{
public:
    virtual ~StockImageSearching() = default;
    // Answers later on the calling thread unless `context` is gone by then.
    virtual void search(const StockImageSearchRequest& request, const QString& apiKey,
                        QObject* context, StockSearchDone done) const = 0;
    virtual void trackDownload(const StockPhotoCandidate& candidate,
                               const QString& apiKey) const = 0;
};

// One GET per page at Unsplash, Pexels or Pixabay.
class StockImageClient final : public StockImageSearching
{
public:
    static inline const QUrl kUnsplashBaseURL{QStringLiteral("https://api.unsplash.com")};
    static inline const QUrl kPexelsBaseURL{QStringLiteral("https://api.pexels.com")};
    static inline const QUrl kPixabayBaseURL{QStringLiteral("https://pixabay.com")};
    static constexpr qint64 kMaxResponseBytes = 16 * 1024 * 1024;

    explicit StockImageClient(QNetworkAccessManager& session,
                              QUrl unsplashBaseURL = kUnsplashBaseURL,
                              QUrl pexelsBaseURL = kPexelsBaseURL,
                              QUrl pixabayBaseURL = kPixabayBaseURL);

    void search(const StockImageSearchRequest& request, const QString& apiKey, QObject* context,
                StockSearchDone done) const override;
    // Tells Unsplash of an import; only to https links on the configured API host.
    void trackDownload(const StockPhotoCandidate& candidate, const QString& apiKey) const override;

    // The request a search sends, without sending it; invalid URL when it cannot be built.
    HttpTransferRequest searchRequest(const StockImageSearchRequest& request,
                                      const QString& trimmedKey) const;
    // The tracking call for a candidate, or none when it may not be sent.
    std::optional<HttpTransferRequest> trackingRequest(const StockPhotoCandidate& candidate,
                                                       const QString& apiKey) const;

private:
    QNetworkAccessManager* m_session;
    QUrl m_unsplashBaseURL;
    QUrl m_pexelsBaseURL;
    QUrl m_pixabayBaseURL;
};
