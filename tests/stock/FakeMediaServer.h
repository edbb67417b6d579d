/*
 * Serves invented search results and generated pictures over loopback HTTP, so that code talking
 * to stock-media services can be run without the network. The constructor registers the routes; a
 * search handler works out the first item from the latest recorded request, builds a page of JSON
 * from it, and links each item to a picture route on the same server. An item's index ties
 * everything together: it picks the title, the ids and the media file name. A small downloader
 * wrapper at the end lets those plain-http links pass the real downloader's URL policy.
 */
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <memory>

#include "stock/MediaDownloader.h"
#include "tests/rendering/MediaFixtures.h"
#include "tests/stock/LoopbackHttpServer.h"

// A stand-in for the stock providers and GIPHY on 127.0.0.1: each search, trending and random-id
// route answers in its provider's wire format with items whose media links point back here, and
// /media/ serves the photos, stills and GIFs. Requests on "/media/stall" never get an answer.
class FakeMediaServer
{
public:
    LoopbackHttpServer server;
    // Read while a request is answered, so a test may change the page sizes or the titles after
    // construction and the next page follows.
    int pageItems = 24;      // items per stock page
    int giphyPageItems = 30; // items per GIPHY page
    // Must not be empty: an item's title is picked by index modulo the size of this list.
    QStringList titles{QStringLiteral("Mountain lake at dawn"), QStringLiteral("Red fox"),
                       QStringLiteral("City lights"),           QStringLiteral("Desert road"),
                       QStringLiteral("Forest trail"),          QStringLiteral("Ocean waves")};

    // The handlers capture this, so the object has to stay alive and in place for as long as its
    // server answers requests.
    FakeMediaServer()
    {
        server.route("/search/photos", [this](QTcpSocket* s) { json(s, unsplashPage()); });
        server.route("/v1/search", [this](QTcpSocket* s) { json(s, pexelsPage()); });
        server.route("/api/", [this](QTcpSocket* s) { json(s, pixabayPage()); });
        for (const char* path : {"/v1/gifs/search", "/v1/stickers/search", "/v1/gifs/trending",
                                 "/v1/stickers/trending"})
            server.route(path, [this](QTcpSocket* s) { json(s, giphyPage()); });
        server.route("/v1/randomid",
                     [](QTcpSocket* s) { json(s, R"({"data":{"random_id":"fake-random"}})"); });
        // Picture routes exist for indexes 0 to 199. With 24 items a page that covers eight full
        // stock pages, items 0 to 191; a link to index 200 or above has no picture route here.
        for (int i = 0; i < 200; ++i) {
            server.route(QStringLiteral("/media/photo-%1.jpg").arg(i), [i](QTcpSocket* s) {
                // 640 × 427 is the size the stock pages state for each photo, so keep the two in
                // step. The picture is drawn anew for each request.
                send(s, photo(i, QSize(640, 427), "JPEG"), "image/jpeg");
            });
            server.route(QStringLiteral("/media/still-%1.png").arg(i), [i](QTcpSocket* s) {
                // 240 × 240 matches the width and height that the GIPHY page gives for the
                // original rendition.
                send(s, photo(i, QSize(240, 240), "PNG"), "image/png");
            });
            // All animations share the same bytes; only their URLs differ.
            server.route(QStringLiteral("/media/anim-%1.gif").arg(i),
                         [](QTcpSocket* s) { send(s, animation(), "image/gif"); });
        }
        // Held open without an answer until the test ends.
        server.route("/media/stall", [](QTcpSocket*) {});
    }

    QUrl base() const { return server.url(QString()); }
    // A full URL string on this server, ready to be put into the JSON as a link.
    QString media(const QString& name) const { return server.url("/media/" + name).toString(); }

    // A photo of its own colour with its number on it.
    static QByteArray photo(int index, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        // Hue steps of 47 share no factor with 360, so no two of the 200 photos have the same hue:
        // index 0 gives 0, index 1 gives 47, index 8 gives 376 % 360 = 16.
        const QColor color = QColor::fromHsv((index * 47) % 360, 120, 200);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, color.lighter(130));
        gradient.setColorAt(1, color.darker(160));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(size.height() / 4);
        font.setBold(true);
        painter.setFont(font);
        // The number shown counts from one, so photo-0.jpg carries "1".
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index + 1));
        // Finishes painting before the image is read for encoding.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    // Red, green, blue, looping forever as GIPHY's renditions do.
    static QByteArray animation()
    {
        QByteArray gif = MediaFixtures::animatedGif({50, 50, 50});
        // After the header, screen descriptor and four-colour table.
        gif.insert(6 + 7 + 12, QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
        return gif;
    }

private:
    // Sends one complete response and closes the connection, so each request needs a new one.
    static void send(QTcpSocket* socket, const QByteArray& body, const QByteArray& type)
    {
        // The extra header has to bring its own line ending.
        socket->write(LoopbackHttpServer::response(200, body, "Content-Type: " + type + "\r\n"));
        // Qt first writes out the bytes still waiting and then closes, so the body is not cut
        // short.
        socket->disconnectFromHost();
    }
    static void json(QTcpSocket* socket, const QByteArray& body)
    {
        send(socket, body, "application/json");
    }

    // The page asked for, from the last request's "page" or "offset" item.
    int firstIndex(int perPage) const
    {
        // Relies on the server having recorded the request before it calls the route's handler.
        // The list must not be empty, so call this only while answering a request.
        const LoopbackHttpServer::Request& request = server.requests().constLast();
        // An offset is already an item index and is used as it is, before any page number is
        // looked at.
        if (const auto offset = request.queryValue("offset"))
            return offset->toInt();
        // Pages count from one: page 3 with 24 items a page starts at (3 - 1) × 24 = 48. A request
        // with neither value starts at 0.
        return (request.queryValue("page").value_or("1").toInt() - 1) * perPage;
    }
    // Wraps around the list: with the six default titles, index 7 gives "Red fox". The index must
    // not be negative, as % would keep its sign.
    QString title(int index) const { return titles[index % titles.size()]; }

    QByteArray unsplashPage() const
    {
        QJsonArray results;
        const int first = firstIndex(pageItems);
        // Each page comes back full whatever the page number; the total reported below is a fixed
        // figure that does not end the results.
        for (int i = first; i < first + pageItems; ++i) {
            // One picture stands behind all the size variants, so the choice of variant does not
            // show in the image received.
            const QString photo = media(QStringLiteral("photo-%1.jpg").arg(i));
            results.append(QJsonObject{
                {"id", QStringLiteral("u%1").arg(i)},
                {"description", title(i)},
                {"alt_description", title(i)},
                {"width", 640},
                {"height", 427},
                {"urls", QJsonObject{{"thumb", photo},
                                     {"small", photo},
                                     {"regular", photo},
                                     {"full", photo},
                                     {"raw", photo}}},
                {"links",
                 QJsonObject{
                     {"html", "https://unsplash.example/p/" + QString::number(i)},
                     {"download_location",
                      server.url("/photos/u" + QString::number(i) + "/download").toString()}}},
                {"user",
                 QJsonObject{{"name", "Photographer " + QString::number(i % 5 + 1)},
                             {"links", QJsonObject{{"html", "https://unsplash.example/@a"}}}}}});
        }
        return QJsonDocument(QJsonObject{{"total", 1000}, {"results", results}}).toJson();
    }

    // Ids here are numbers starting at one, while the page link and the photo name keep the index
    // from zero: item 0 has id 1 and photo-0.jpg.
    QByteArray pexelsPage() const
    {
        QJsonArray photos;
        const int first = firstIndex(pageItems);
        for (int i = first; i < first + pageItems; ++i) {
            const QString photo = media(QStringLiteral("photo-%1.jpg").arg(i));
            photos.append(
                QJsonObject{{"id", i + 1},
                            {"width", 640},
                            {"height", 427},
                            {"url", "https://pexels.example/photo/" + QString::number(i)},
                            {"photographer", "Pexels Artist " + QString::number(i % 4 + 1)},
                            {"photographer_url", "https://pexels.example/artist"},
                            {"alt", title(i)},
                            {"src", QJsonObject{{"original", photo},
                                                {"large2x", photo},
                                                {"medium", photo},
                                                {"tiny", photo}}}});
        }
        return QJsonDocument(QJsonObject{{"photos", photos}}).toJson();
    }

    QByteArray pixabayPage() const
    {
        QJsonArray hits;
        const int first = firstIndex(pageItems);
        for (int i = first; i < first + pageItems; ++i) {
            const QString photo = media(QStringLiteral("photo-%1.jpg").arg(i));
            // The tags come from the title, in lower case with commas between the words: "Red fox"
            // becomes "red, fox".
            hits.append(QJsonObject{{"id", i + 1},
                                    {"pageURL", "https://pixabay.example/" + QString::number(i)},
                                    {"tags", title(i).toLower().replace(' ', ", ")},
                                    {"previewURL", photo},
                                    {"webformatURL", photo},
                                    {"largeImageURL", photo},
                                    {"imageWidth", 640},
                                    {"imageHeight", 427},
                                    {"user", "pixuser" + QString::number(i % 3)}});
        }
        return QJsonDocument(QJsonObject{{"totalHits", 500}, {"hits", hits}}).toJson();
    }

    QByteArray giphyPage() const
    {
        // A list separate from the titles member, so changing that one leaves the GIPHY results as
        // they are.
        static const QStringList names{"Happy dance", "Thumbs up", "Party time",
                                       "Wow",         "Celebrate", "Hello there"};
        QJsonArray data;
        const int first = firstIndex(giphyPageItems);
        for (int i = first; i < first + giphyPageItems; ++i) {
            const QString still = media(QStringLiteral("still-%1.png").arg(i));
            const QString anim = media(QStringLiteral("anim-%1.gif").arg(i));
            // Width and height are sent as strings, unlike the numbers in the stock pages, so a
            // client has to parse them.
            data.append(QJsonObject{
                {"type", "gif"},
                {"id", QStringLiteral("g%1").arg(i)},
                {"url", "https://giphy.example/gifs/g" + QString::number(i)},
                {"title", names[i % names.size()]},
                {"username", "creator" + QString::number(i % 3)},
                {"rating", "g"},
                {"user", QJsonObject{{"display_name", "Creator " + QString::number(i % 3 + 1)}}},
                {"images",
                 QJsonObject{
                     {"original", QJsonObject{{"url", anim}, {"width", "240"}, {"height", "240"}}},
                     {"original_still", QJsonObject{{"url", still}}},
                     {"fixed_height", QJsonObject{{"url", anim}}},
                     {"fixed_height_still", QJsonObject{{"url", still}}}}}});
        }
        // The total sits inside a pagination object here, not at the top level as in the stock
        // pages that report one.
        return QJsonDocument(
                   QJsonObject{{"data", data}, {"pagination", QJsonObject{{"total_count", 5000}}}})
            .toJson();
    }
};

// The checked downloader with plain http also allowed, for media served on loopback.
class LoopbackMediaDownloader final : public MediaDownloading
{
public:
    explicit LoopbackMediaDownloader(QNetworkAccessManager& session)
        : m_inner(session)
    {}

    void download(const MediaDownloadRequest& request, QObject* context,
                  MediaDownloadDone done) const override
    {
        // The request is const, so a copy is changed. Http is added to the schemes already
        // allowed, and the rest of the policy still applies as the caller set it.
        MediaDownloadRequest widened = request;
        widened.policy.allowedURLSchemes.insert(QStringLiteral("http"));
        m_inner.download(widened, context, std::move(done));
    }

private:
    // Does the actual download; the wrapper changes only the request, and passes the context and
    // callback on.
    NetworkMediaDownloader m_inner;
};
