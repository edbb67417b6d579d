#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QObject;

// What a component dragged from the library onto the canvas carries: the application's own
// type with the component's text form, and the same text as plain text for other targets.
namespace CanvasComponentDragPayload {

inline constexpr char kTextPrefix[] = "brelvo-component:";

QString contentType(); // "application/x-brelvo-component"
// The types a drop target accepts, in order: the own type, then plain text.
QStringList supportedContentTypes();
QString textForm(const QString& componentId);

// A new payload offering both types; the caller (the drag) takes ownership.
QMimeData* mimeData(const QString& componentId);
bool canAccept(const QMimeData& data);

// The id in a text: after the prefix when it has one (no second trim), else the trimmed text
// itself when raw ids are allowed. Empty is no id.
std::optional<QString> componentId(const QString& text, bool allowsRawComponentId);
// The id a payload carries: the own type first (raw ids allowed, strict UTF-8), then plain text
// with the prefix required.
std::optional<QString> readComponentId(const QMimeData& data);

// Reads the id now and hands it to the completion later on the main thread, through a queued
// call on the context object: at most once, never when no id was read, and not at all when the
// context is gone by then.
void loadComponentId(const QMimeData& data, QObject* context,
                     std::function<void(const QString&)> completion);

} // namespace CanvasComponentDragPayload
