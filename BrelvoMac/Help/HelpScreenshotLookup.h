#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Finds the picture of a help screenshot by base name in the application's
// "Documentation/Screenshots" folders: a WebP picture before a PNG of the same name, and a file
// that does not decode as missing. Nothing is cached: a picture added later is found.
namespace HelpScreenshotLookup {

// The folders searched, in order: the application's built-in pictures, beside the executable,
// then the installed data folder.
QStringList defaultFolders();
std::optional<QImage> image(const QString& fileName, const QStringList& folders = defaultFolders());

} // namespace HelpScreenshotLookup
