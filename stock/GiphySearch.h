/*
 * Declares what a GIPHY lookup takes and gives: request values, the result type, the JSON mapper
 * and an abstract search interface with its network client. Calls return at once and answer later
 * through a callback holding either the value or a StockServiceError. The mapper stands apart from
 * the client, so a stored body can be decoded without a network. A chosen result becomes a project
 * asset through makeAsset.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include "model/Asset.h"
#include "model/Expected.h"
#include "model/JsonCoding.h"
#include "model/StockMetadata.h"
#include "stock/StockServiceError.h"

class QNetworkAccessManager;
class QObject;

// The mapper fills giphyURL and stillImageURL in every result it returns; the optional links may
// be missing.
struct GiphySearchResult
{
    QString id;
    QString title; // plain text, empty when GIPHY gives none
    std::optional<QString> username;
    std::optional<QString> displayName;
    QUrl giphyURL;
    QUrl stillImageURL;
    // Falls back to animatedImageURL in the mapper, so when this is empty that one is too.
    std::optional<QUrl> animatedPreviewURL;
    std::optional<QUrl> animatedImageURL;
    std::optional<QUrl> mp4URL;
    std::optional<QUrl> webpURL;
    std::optional<qint64> width;
    std::optional<qint64> height;
    GiphyContentType contentType = GiphyContentType::gif;
    std::optional<QString> rating;

    // The display name, else the user name, else "GIPHY"; only empty names are skipped.
    QString creditName() const;
    // The project asset with GIPHY attribution; its source is the still's remote URL.
    Asset makeAsset(const std::optional<QString>& assetId = std::nullopt) const;

    bool operator==(const GiphySearchResult&) const = default;
};

namespace GiphyResponseMapper {

Expected<QList<GiphySearchResult>, JsonDecodingError>
decodeSearchResults(const QByteArray& body, GiphyContentType contentType);

} // namespace GiphyResponseMapper

struct GiphySearchRequest
{
    QString query;
    GiphyContentType contentType = GiphyContentType::gif;
    // Stored as given; the client clamps limit and offset only when it builds the URL.
    int limit = 24;
    int offset = 0;
    QString rating;
    QString language;
    std::optional<QString> randomID;
    bool operator==(const GiphySearchRequest&) const = default;
};

struct GiphyTrendingRequest
{
    GiphyContentType contentType = GiphyContentType::gif;
    int limit = 24;
    int offset = 0;
    QString rating;
    std::optional<QString> randomID;
    bool operator==(const GiphyTrendingRequest&) const = default;
};

using GiphyResultsDone = std::function<void(Expected<QList<GiphySearchResult>, StockServiceError>)>;
using GiphyRandomIDDone = std::function<void(Expected<QString, StockServiceError>)>;

// The context bounds the life of a request: once it is destroyed, done is not called.
class GiphySearching
{
public:
    virtual ~GiphySearching() = default;
    virtual void search(const GiphySearchRequest& request, QObject* context,
                        GiphyResultsDone done) const = 0;
    virtual void trending(const GiphyTrendingRequest& request, QObject* context,
                          GiphyResultsDone done) const = 0;
    virtual void randomID(QObject* context, GiphyRandomIDDone done) const = 0;
};

// One GET per call at the GIPHY API; the key travels as the "api_key" query item.
class GiphyClient final : public GiphySearching
{
public:
    static inline const QUrl kBaseURL{QStringLiteral("https://api.giphy.com")};
    static constexpr int kMaxTrendingOffset = 499;
    // 16 MiB, or 16777216 bytes; a longer answer fails the transfer instead of being cut to fit.
    static constexpr qint64 kMaxResponseBytes = 16 * 1024 * 1024;

    GiphyClient(QString apiKey, QNetworkAccessManager& session, QUrl baseURL = kBaseURL);

    void search(const GiphySearchRequest& request, QObject* context,
                GiphyResultsDone done) const override;
    void trending(const GiphyTrendingRequest& request, QObject* context,
                  GiphyResultsDone done) const override;
    void randomID(QObject* context, GiphyRandomIDDone done) const override;

    QUrl searchURL(const GiphySearchRequest& request) const;
    QUrl trendingURL(const GiphyTrendingRequest& request) const;

private:
    void fetchResults(const QUrl& url, GiphyContentType contentType, QObject* context,
                      GiphyResultsDone done) const;

    QString m_apiKey;
    // Not owned: the manager must outlive the client and the transfers it has started.
    QNetworkAccessManager* m_session;
    // Its path is kept as a prefix: a base path of "/x" leads to "/x/v1/gifs/search".
    QUrl m_baseURL;
};
