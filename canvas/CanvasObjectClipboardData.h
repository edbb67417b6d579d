#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/CanvasObjectClipboard.h"
#include "model/Expected.h"
#include "model/ProjectPackage.h"

class QMimeData;

// The system clipboard's side of copied canvas objects: what a copy offers other programs and
// what a paste can make of what the clipboard holds.
namespace CanvasObjectClipboardData {

// Our own objects, then a picture of them, then their words.
QMimeData* mimeData(const CanvasObjectClipboardContent& content, const QImage& picture);

// The picture of the objects as the slide draws them, on a transparent ground and cut to what
// they paint, at the slide's export pixel size; null when they paint nothing.
QImage selectionPicture(const Slide& slide, const QList<CanvasObjectReference>& references,
                        const Project& project, const ManagedFileMap& files);

// What a paste makes of the clipboard, in this order of preference.
enum class PasteKind { objects, image, imageFiles, text, unsupported, empty };

struct PasteSource
{
    PasteKind kind = PasteKind::empty;
    // objects: our bytes; image: the encoded picture (PNG, JPEG, WebP or TIFF as offered, else
    // PNG made from the toolkit's picture).
    QByteArray data;
    QString imageSuffix;    // "png", "jpg", ... for image
    QStringList imagePaths; // local image files a file manager copied
    QString text;
    // For unsupported: what the clipboard holds, in words for the menu.
    QString description;

    bool canPaste() const { return kind != PasteKind::unsupported && kind != PasteKind::empty; }
};

// With `readData` false only the kind and description are filled: cheap enough for a menu.
PasteSource pasteSource(const QMimeData* data, bool readData = true);

// The menu's Paste title: plain "Paste", or what the clipboard holds when it cannot be pasted.
QString pasteTitle(const PasteSource& source);

} // namespace CanvasObjectClipboardData
