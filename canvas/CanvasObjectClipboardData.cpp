/*
 * Packs copied objects for the clipboard and reads a clipboard back into one paste choice. For a
 * copy, selectionPicture draws the objects on a transparent image and crops it, and mimeData puts
 * a picture beside the encoded objects and their text. For a paste, pasteSource tests the offered
 * formats one after another and returns at the first usable one, and pasteTitle words the result
 * for the menu. The order of those tests is the order of preference, so moving one changes what
 * gets pasted.
 */
#include "canvas/CanvasObjectClipboardData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "rendering/ManagedAssetImageResolver.h"
#include "rendering/RenderBitmap.h"
#include "rendering/RenderOptions.h"
#include "rendering/SlideRenderPlan.h"
#include "rendering/SlideRenderer.h"

namespace CanvasObjectClipboardData {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CanvasObjectClipboardData", text);
}

// The encoded pictures the still-image intake takes, as other programs offer them.
struct OfferedImage
{
    const char* mimeType;
    const char* suffix;
};
constexpr OfferedImage kOfferedImages[] = {
    {"image/png", "png"},   {"image/jpeg", "jpg"},  {"image/jpg", "jpg"},
    {"image/webp", "webp"}, {"image/tiff", "tiff"},
};

const QString kToolkitImage = QStringLiteral("application/x-qt-image");

bool isImageFile(const QString& path)
{
    static const QStringList kSuffixes = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif")};
    // Only the suffix is judged, in any letter case; the file itself is not opened.
    return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

QString describedFormat(const QStringList& formats)
{
    for (const QString& format : formats) {
        // The six characters of "image/" are cut off, so "image/bmp" reads as a picture in the BMP
        // format.
        if (format.startsWith(QLatin1String("image/")))
            return tr("a picture in the %1 format").arg(format.mid(6).toUpper());
    }
    if (formats.contains(QStringLiteral("text/uri-list")))
        return tr("files that are not images");
    // The first type a program offers is the one it means most. The X11 clipboard lists its
    // own targets ("TARGETS", "TIMESTAMP", ...) beside the types; they are no type at all.
    const auto type = std::find_if(formats.cbegin(), formats.cend(),
                                   [](const QString& f) { return f.contains(QLatin1Char('/')); });
    if (type == formats.cend())
        return tr("data of an unknown kind");
    QString first = *type;
    // 57 characters and three dots make 60, the longest type name shown.
    if (first.size() > 60)
        first = first.left(57) + QStringLiteral("...");
    return QStringLiteral("\u201C%1\u201D").arg(first);
}

} // namespace

QMimeData* mimeData(const CanvasObjectClipboardContent& content, const QImage& picture)
{
    // The object has no parent, so it belongs to whoever receives it.
    auto* data = new QMimeData;
    // Objects that cannot be encoded only lose their own format; the picture and the text are
    // still offered.
    if (const auto bytes = CanvasObjectClipboard::encode(content))
        data->setData(CanvasObjectClipboard::contentType(), bytes.value());
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (picture.save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    }
    const QString text = CanvasObjectClipboard::plainText(content);
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

QImage selectionPicture(const Slide& slide, const QList<CanvasObjectReference>& references,
                        const Project& project, const ManagedFileMap& files)
{
    const SlideRenderer renderer(std::make_shared<ManagedAssetImageResolver>(files));
    // At least one panel, so the strip never gets a width of zero panels.
    const qint64 panels = std::max<qint64>(renderer.panelCount(slide), 1);
    const RenderOptions options =
        RenderOptions::forExport(project.resolution.width, project.resolution.height);
    const SlideRenderPlan plan = SlideRenderPlan::panoramaStrip(slide, project, options, panels);
    const auto pixels = RenderBitmap::pixelSize(plan.stripSize, 1);
    if (!pixels)
        return {};
    QImage image(*pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(2835); // 72 dots per inch: one point is one pixel
    image.setDotsPerMeterY(2835);
    {
        // The inner block ends the painter before the image's pixels are read below.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        // The slide's stacking order decides what covers what, whatever order the references came
        // in; references outside that order are not drawn.
        QList<CanvasObjectReference> ordered;
        for (const CanvasObjectReference& reference : slide.sanitizedCanvasObjectOrder()) {
            if (references.contains(reference))
                ordered.append(reference);
        }
        renderer.drawStripObjects(painter, ordered, slide, project, plan.stripSize,
                                  plan.fontReferenceWidth, nullptr, 0);
    }
    // Cut to what was painted, shadows and rotation included.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    // The bounds start inside out, so the first painted pixel sets all four, and right is still -1
    // when nothing was painted.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // A rectangle made from two corner points includes both: left 10 and right 19 give a width of
    // 10.
    return image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

PasteSource pasteSource(const QMimeData* data, bool readData)
{
    PasteSource source;
    if (!data)
        return source;
    const QStringList formats = data->formats();
    if (formats.isEmpty())
        return source;
    // Our own format comes first because a copy made by mimeData can also carry a picture and
    // text, which would otherwise win and paste as a flat image.
    if (formats.contains(CanvasObjectClipboard::contentType())) {
        source.kind = PasteKind::objects;
        if (readData)
            source.data = data->data(CanvasObjectClipboard::contentType());
        return source;
    }
    for (const OfferedImage& offered : kOfferedImages) {
        const QString type = QString::fromLatin1(offered.mimeType);
        if (!formats.contains(type))
            continue;
        const QByteArray bytes = readData ? data->data(type) : QByteArray();
        // A type can be offered and still deliver no bytes; then the next one is tried. Without
        // reading, the offer alone decides.
        if (readData && bytes.isEmpty())
            continue;
        source.kind = PasteKind::image;
        source.data = bytes;
        source.imageSuffix = QString::fromLatin1(offered.suffix);
        return source;
    }
    // A picture handed over inside this process is already decoded; nothing is read here.
    if (formats.contains(kToolkitImage) && !readData) {
        source.kind = PasteKind::image;
        return source;
    }
    if (formats.contains(kToolkitImage)) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A picture that is null or cannot be written as PNG falls through to the files and the
        // text.
        if (!image.isNull() && image.save(&buffer, "PNG")) {
            source.kind = PasteKind::image;
            source.data = png;
            source.imageSuffix = QStringLiteral("png");
            return source;
        }
    }
    if (data->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : data->urls()) {
            // Other entries are dropped one by one: photo.png copied together with notes.txt
            // pastes the photo alone.
            if (url.isLocalFile() && isImageFile(url.toLocalFile()))
                paths.append(url.toLocalFile());
        }
        if (!paths.isEmpty()) {
            source.kind = PasteKind::imageFiles;
            source.imagePaths = paths;
            return source;
        }
    }
    const QList<QUrl> urls = data->urls();
    // Text that comes along with nothing but local files is likely their paths, so it is not
    // pasted. The empty test is needed because all_of is true for an empty list, which would block
    // plain text.
    const bool onlyFiles = !urls.isEmpty() && std::all_of(urls.cbegin(), urls.cend(),
                                                          [](auto& u) { return u.isLocalFile(); });
    if (!onlyFiles && data->hasText() && !data->text().trimmed().isEmpty()) {
        source.kind = PasteKind::text;
        source.text = data->text();
        return source;
    }
    source.kind = PasteKind::unsupported;
    source.description = describedFormat(formats);
    return source;
}

QString pasteTitle(const PasteSource& source)
{
    if (source.kind != PasteKind::unsupported)
        return tr("Paste");
    return tr("Paste (Clipboard Holds %1)").arg(source.description);
}

} // namespace CanvasObjectClipboardData
