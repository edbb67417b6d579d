/*
 * Accepts connections on a loopback port, gathers the bytes of a socket until the blank line that
 * ends the header block, records the parsed request and hands the socket to the handler registered
 * for its path. Qt signals drive the work, so nothing is answered unless the event loop runs. A
 * test registers handlers with route() before it sends, and afterwards reads what arrived through
 * requests() or requestedPaths(). The handler decides what to write and whether to close the
 * connection.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests. Each route writes whatever it likes to the
// socket; it runs on the test's thread and is served while the loader's event loop spins.
class LoopbackHttpServer : public QObject
{
public:
    using Route = std::function<void(QTcpSocket*)>;

    // One request as received: the path without its query, the query items decoded in the
    // order sent, and the header fields under lower-case names.
    struct Request
    {
        QString path;
        QList<std::pair<QString, QString>> query;
        QMap<QByteArray, QByteArray> headers;

        QStringList queryNames() const
        {
            QStringList names;
            for (const auto& item : query)
                names.append(item.first);
            return names;
        }
        // The first item of that name wins. For "?x" the answer to "x" is an empty string, while
        // an absent name gives nullopt, so a test can tell the two apart.
        std::optional<QString> queryValue(const QString& name) const
        {
            for (const auto& item : query) {
                if (item.first == name)
                    return item.second;
            }
            return std::nullopt;
        }
    };

    LoopbackHttpServer()
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide;
        // url() reads the chosen port back. A failed listen shows through isListening().
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The socket arrives as a child of m_server; reparenting ties its lifetime to this
                // object instead.
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { serve(socket); });
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void route(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }
    QStringList requestedPaths() const { return m_requested; }
    const QList<Request>& requests() const { return m_requests; }

    // Lines in extraHeaders must bring their own \r\n, because the one added after them is the
    // blank line that ends the headers. An empty body still announces Content-Length: 0.
    static QByteArray response(int status, const QByteArray& body,
                               const QByteArray& extraHeaders = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " X\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so bytes gather per socket until the header
        // block is whole. This reference points into the map and must not be used after the
        // remove() below.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> head = request.left(end).split('\n');
        const QList<QByteArray> line = head.value(0).trimmed().split(' ');
        const QByteArray target = line.size() > 1 ? line[1] : QByteArray();
        const qsizetype mark = target.indexOf('?');
        Request received;
        received.path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
        // "/a?x=1+2&y" gives path "/a" and the items ("x", "1 2") and ("y", "").
        if (mark >= 0) {
            for (const QByteArray& pair : target.mid(mark + 1).split('&')) {
                const qsizetype eq = pair.indexOf('=');
                const auto decode = [](QByteArray part) {
                    // Plus signs become spaces before the percent decoding; the other way round,
                    // an encoded plus (%2B) would also end up as a space.
                    return QString::fromUtf8(
                        QByteArray::fromPercentEncoding(part.replace('+', ' ')));
                };
                received.query.append({decode(eq < 0 ? pair : pair.left(eq)),
                                       decode(eq < 0 ? QByteArray() : pair.mid(eq + 1))});
            }
        }
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QByteArray field = head[i].trimmed();
            const qsizetype colon = field.indexOf(':');
            // The first colon splits name from value, so a Host value keeps its port. Lines
            // without a name are skipped, and a repeated field keeps its last value.
            if (colon > 0)
                received.headers.insert(field.left(colon).trimmed().toLower(),
                                        field.mid(colon + 1).trimmed());
        }
        const QString path = received.path;
        m_pending.remove(socket);
        // Recorded before the route lookup, so requests answered with 404 are listed too. This
        // list keeps the query, unlike Request::path.
        m_requested.append(QString::fromLatin1(target));
        m_requests.append(received);
        if (const auto it = m_routes.constFind(path); it != m_routes.cend()) {
            (*it)(socket);
        } else {
            socket->write(response(404, "not here"));
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QMap<QString, Route> m_routes;
    QMap<QTcpSocket*, QByteArray> m_pending;
    QStringList m_requested;
    QList<Request> m_requests;
};
