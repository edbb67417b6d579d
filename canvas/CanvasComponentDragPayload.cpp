/*
 * Builds the payload of a component drag and reads the id back on drop. Both offered formats hold
 * the same prefixed text, so one parser serves them, and the reader prefers the application's own
 * format. Loading parses at once but delivers through the event loop.
 */
#include "canvas/CanvasComponentDragPayload.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QStringDecoder>

#include "model/TextUtilities.h"

namespace {

const QString kPlainText = QStringLiteral("text/plain");

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless, so a multi-byte sequence cut off at the end is an error rather than kept for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Building the QString runs the decoding, so the error flag can be read only after it.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

namespace CanvasComponentDragPayload {

QString contentType()
{
    return QStringLiteral("application/x-brelvo-component");
}

QStringList supportedContentTypes()
{
    return {contentType(), kPlainText};
}

QString textForm(const QString& componentId)
{
    return QString::fromLatin1(kTextPrefix) + componentId;
}

QMimeData* mimeData(const QString& componentId)
{
    auto* data = new QMimeData;
    const QString text = textForm(componentId);
    data->setText(text);
    data->setData(contentType(), text.toUtf8());
    return data;
}

bool canAccept(const QMimeData& data)
{
    return data.hasFormat(contentType()) || data.hasText();
}

std::optional<QString> componentId(const QString& text, bool allowsRawComponentId)
{
    const QString trimmed = trimmedWhitespaceAndNewlines(text);
    const QString prefix = QString::fromLatin1(kTextPrefix);
    QString candidate;
    if (trimmed.startsWith(prefix))
        candidate = trimmed.mid(prefix.size());
    else if (allowsRawComponentId)
        candidate = trimmed;
    // "  brelvo-component:abc " gives "abc"; the bare prefix leaves nothing and counts as no id.
    if (candidate.isEmpty())
        return std::nullopt;
    return candidate;
}

std::optional<QString> readComponentId(const QMimeData& data)
{
    if (data.hasFormat(contentType())) {
        const QByteArray bytes = data.data(contentType());
        // Empty bytes, invalid UTF-8 or a blank id fall through to the plain text below.
        if (!bytes.isEmpty())
            if (const std::optional<QString> text = strictUtf8(bytes))
                if (std::optional<QString> id = componentId(*text, true))
                    return id;
    }
    if (data.hasText())
        return componentId(data.text(), false);
    return std::nullopt;
}

void loadComponentId(const QMimeData& data, QObject* context,
                     std::function<void(const QString&)> completion)
{
    const std::optional<QString> id = readComponentId(data);
    if (!id || !completion)
        return;
    // Without a context the application object receives the call. The lambda holds its own copy of
    // the id, so the payload need not outlive this function.
    QObject* receiver = context ? context : QCoreApplication::instance();
    if (!receiver)
        return;
    QMetaObject::invokeMethod(
        receiver, [completion = std::move(completion), id = *id] { completion(id); },
        Qt::QueuedConnection);
}

} // namespace CanvasComponentDragPayload
