#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

#include "BrelvoMac/Stock/LocalImageImporter.h"
#include "model/AssetImport.h"
#include "model/CanvasObjectClipboard.h"

class QWidget;

// One chosen file after the work: what the check found, and when it passed, its bytes read and
// hashed for the import.
struct CheckedImageFile
{
    ImportedImageFile file;
    std::optional<LoadedLocalImage> image;

    bool operator==(const CheckedImageFile&) const = default;
};

// The work on chosen picture files that runs off the GUI thread: each is checked (decoded whole,
// which takes seconds for a few large photos), read and hashed, then a following step may ready
// the library for the comparison. The window keeps repainting but takes no input meanwhile, and
// work that lasts shows "Checking image N of M…" (then the following step's label) with Cancel.
// Only the caller's edit, once this returns, changes the document.
namespace LocalImageImportProgress {

// How long the work may take before the dialog shows, in milliseconds.
constexpr int kShowAfterMs = 400;

using FileCheck = std::function<CheckedImageFile(const QString& path)>;

// Work after the files, given what the check made of them, with what the dialog says while it
// runs.
struct FollowingStep
{
    QString label;
    std::function<void(const QList<CheckedImageFile>& files, std::stop_token)> work;
};

// The files worked on one after another in the panel's order, then `then`, on the thread pool,
// while a local event loop runs (no files: `then` alone); the dialog is window-modal over
// `parent`'s window and titled `title`. None when the user cancelled: the work still running is
// told to stop, ends unobserved and is thrown away, so nothing of it reaches the document.
std::optional<QList<CheckedImageFile>> run(QWidget* parent, const QString& title,
                                           const QStringList& paths, FileCheck check,
                                           std::optional<FollowingStep> then = std::nullopt);

// "Comparing with the project’s images…": the library's media that the comparison with the
// files' images would read, hashed once for the document (AssetImport::hashUnhashedImages):
// those without a recorded hash, and those whose recorded hash matches, which are checked
// against their bytes. The edit afterwards compares without reading them. None when every
// stored image is hashed already.
std::optional<FollowingStep> libraryStep(const AssetLibraryContents& library);
// That step alone, under the same dialog, for an import without files to check (a built-in
// badge, whose hash is `incoming`). False when the user cancelled; true at once when there is
// nothing to hash.
bool readyLibrary(QWidget* parent, const QString& title, const AssetLibraryContents& library,
                  const QSet<QString>& incoming);

// Under the same dialog, "Comparing the project’s images…": the files whose recorded hashes a
// merge of duplicates would go by, hashed once for the document
// (AssetImport::checkedContentHashes). False when the user cancelled; true at once when there is
// nothing to hash.
bool readyDuplicateCheck(QWidget* parent, const QString& title,
                         const AssetLibraryContents& library);

// The same for pasted objects that bring `media`: the library's files the paste compares them
// with (AssetImport::hashUnhashedImages and checkedContentHashes with the media's hashes), and
// the pasted bytes' hashes worked out there too. True at once when every image is hashed and
// every shared claim checked already.
bool readyPastedMedia(QWidget* parent, const QString& title, const AssetLibraryContents& library,
                      const QList<CanvasObjectClipboardMedia>& media);

// Replaces the hashing of the library step (tests); it runs on the work's thread. An empty
// function restores it.
using LibraryPreparation = std::function<void(const AssetLibraryContents& library,
                                              const QSet<QString>& incoming, std::stop_token stop)>;
void setLibraryPreparation(LibraryPreparation preparation);

} // namespace LocalImageImportProgress
