/*
 * Tries candidate paths built from a base name, an extension and a folder until one decodes, and
 * returns that picture. The name is checked before it becomes part of a path, and each candidate
 * must pass the file checks before it is read. A failed candidate just moves the search on.
 */
#include "BrelvoMac/Help/HelpScreenshotLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// A screenshot is a window capture; anything far larger is not one of ours.
constexpr qint64 kMaximumFileBytes = 32 * 1024 * 1024;

std::optional<QImage> decoded(const QString& path, const QByteArray& format)
{
    const QFileInfo info(path);
    // The size is tested before reading, so an oversized file costs no decoding; exactly 32 MiB
    // still passes.
    if (!info.isFile() || info.isSymLink() || info.size() > kMaximumFileBytes)
        return std::nullopt;
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

bool isPlainBaseName(const QString& name)
{
    // A separator or a dot name would make the joined path point outside the folder being
    // searched.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

namespace HelpScreenshotLookup {

QStringList defaultFolders()
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // The pictures built into the application come first; files beside it may add others.
    return {QStringLiteral(":/Documentation/Screenshots"),
            QDir(executableFolder).filePath(QStringLiteral("Documentation/Screenshots")),
            QDir(executableFolder)
                .filePath(QStringLiteral("../share/brelvo/Documentation/Screenshots"))};
}

std::optional<QImage> image(const QString& fileName, const QStringList& folders)
{
    if (!isPlainBaseName(fileName))
        return std::nullopt;
    // The extension is the outer loop, so format outranks folder: a WebP in the last folder wins
    // over a PNG in the first.
    for (const char* extension : {"webp", "png"}) {
        for (const QString& folder : folders) {
            const QString path =
                QDir(folder).filePath(fileName + QLatin1Char('.') + QLatin1String(extension));
            if (auto found = decoded(path, extension))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace HelpScreenshotLookup
