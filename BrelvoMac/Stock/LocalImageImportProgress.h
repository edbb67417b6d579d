#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "BrelvoMac/Stock/LocalImageImporter.h"

class QWidget;

// The check of chosen picture files off the GUI thread: each is decoded whole, which takes
// seconds for a few large photos. The window keeps repainting but takes no input meanwhile, and
// a check that lasts shows "Checking image N of M…" with Cancel.
namespace LocalImageImportProgress {

// How long the checks may take before the dialog shows, in milliseconds.
constexpr int kShowAfterMs = 400;

using FileCheck = std::function<ImportedImageFile(const QString& path)>;

// The files checked one after another in the panel's order, on the thread pool, while a local
// event loop runs; the dialog is window-modal over `parent`'s window and titled `title`. None
// when the user cancelled: the check still running is told to stop, ends unobserved and is
// thrown away, so nothing of it reaches the document.
std::optional<QList<ImportedImageFile>> run(QWidget* parent, const QString& title,
                                            const QStringList& paths, FileCheck check);

} // namespace LocalImageImportProgress
