/*
 * Runs image checks and hashing behind a progress dialog that can be cancelled, and returns to the
 * caller only when the wait is over. The core is run, which checks the files one by one and then
 * carries out an optional following step, while a timer in the window reads shared counters to
 * update the label. The ready functions first test whether the library lacks any hashes they need;
 * if not they return true without a dialog, and otherwise they give run a step and no files. Their
 * false means the work did not finish.
 */
#include "BrelvoMac/Stock/LocalImageImportProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <memory>

#include "BrelvoMac/FocusReturn.h"
#include "BrelvoMac/HeldWindowInput.h"
#include "model/AssetIdentity.h"

namespace LocalImageImportProgress {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("LocalImageImportProgress", text);
}

// What the work's thread and the window share. The files are read only once the work has
// finished; cancelled work keeps this alive for itself until it ends.
struct Shared
{
    std::atomic<int> started{0};        // how many files the work has begun
    std::atomic<bool> following{false}; // the files are done, the following step runs
    QList<CheckedImageFile> files;
};

// Empty until setLibraryPreparation is called, in which case comparisonStep falls back to
// AssetImport::hashUnhashedImages.
LibraryPreparation& installedPreparation()
{
    static LibraryPreparation preparation;
    return preparation;
}

// Needs at least one path. For three paths and a count of 2 it reads "Checking image 2 of 3…"; a
// count of 0, before any file has begun, is shown as 1.
QString label(const QStringList& paths, int started)
{
    if (paths.size() == 1)
        return tr("Checking \u201C%1\u201D\u2026").arg(QFileInfo(paths.constFirst()).fileName());
    return tr("Checking image %1 of %2\u2026").arg(std::max(started, 1)).arg(paths.size());
}

} // namespace

std::optional<QList<CheckedImageFile>> run(QWidget* parent, const QString& title,
                                           const QStringList& paths, FileCheck check,
                                           std::optional<FollowingStep> then)
{
    // No work at all gives an empty list, since an absent value tells the caller that the work was
    // not finished.
    if (paths.isEmpty() && !then)
        return QList<CheckedImageFile>{};
    auto shared = std::make_shared<Shared>();
    // Created before the dialog opens and takes the keyboard focus.
    const FocusReturn back;
    bool finished = false;
    {
        // The enclosing block destroys the dialog first and this hold after it, so both are gone
        // when the focus is restored.
        const HeldWindowInput held(parent ? parent->window() : nullptr);
        // One file has no steps to count: the bar only says that the work is running.
        const int steps = paths.size() > 1 ? int(paths.size()) : 0;
        // With no paths there must be a following step, because the check at the top has returned
        // otherwise.
        QProgressDialog progress(paths.isEmpty() ? then->label : label(paths, 1), tr("Cancel"), 0,
                                 steps, parent);
        setUpWaitProgress(progress, title, kShowAfterMs);

        QTimer poll;
        poll.setInterval(50);
        int shown = 1;
        bool followingShown = false;
        QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
            if (shared->following) {
                // A step of its own, without a count.
                if (!followingShown) {
                    followingShown = true;
                    progress.setLabelText(then->label);
                    progress.setRange(0, 0);
                }
                return;
            }
            const int started = shared->started;
            // The poll may miss short files, so the count can jump, for instance from 2 to 5. With
            // a single file there is nothing to count.
            if (started <= shown || steps == 0)
                return;
            shown = started;
            progress.setLabelText(label(paths, started));
            // The file just begun is not done yet: on the third of five the bar stands at 2. It
            // thus stays below the maximum, at which a QProgressDialog by default resets and hides
            // itself.
            progress.setValue(started - 1);
        });
        poll.start();
        // A copy, because the timer still reads the label from then while the work runs.
        auto following = then ? then->work : nullptr;
        // Paths, check and step are captured by value, since cancelled work may still be running
        // after this function has returned.
        finished = waitForWork(progress, [shared, paths, check = std::move(check),
                                          following = std::move(following)](std::stop_token stop) {
            // A stop is noticed between files, not inside a check, so the file in hand is
            // completed first.
            for (qsizetype i = 0; i < paths.size() && !stop.stop_requested(); ++i) {
                shared->started = int(i) + 1;
                CheckedImageFile file = check(paths[i]);
                shared->files.append(std::move(file));
            }
            if (following && !stop.stop_requested()) {
                shared->following = true;
                following(shared->files, stop);
            }
        });
    }
    // Back to where the keyboard was, visibly, once the dialog is gone.
    back.restore();
    // Unfinished work may still be appending to the list, so it is not touched here.
    if (!finished)
        return std::nullopt;
    return shared->files;
}

namespace {

// Builds the step that hashes library images for comparison with the incoming hashes and those of
// the files just checked. The installed preparation is copied here, when the step is built, so a
// later change does not affect it.
FollowingStep comparisonStep(const AssetLibraryContents& library, const QSet<QString>& incoming)
{
    return FollowingStep{tr("Comparing with the project\u2019s images\u2026"),
                         [library, incoming, prepare = installedPreparation()](
                             const QList<CheckedImageFile>& files, std::stop_token stop) {
                             QSet<QString> compared = incoming;
                             for (const CheckedImageFile& file : files) {
                                 // A file without an image has no hash to compare and is passed
                                 // over.
                                 if (file.image)
                                     compared.insert(file.image->contentHash);
                             }
                             if (prepare)
                                 prepare(library, compared, stop);
                             else
                                 AssetImport::hashUnhashedImages(library, compared, stop);
                         }};
}

} // namespace

std::optional<FollowingStep> libraryStep(const AssetLibraryContents& library)
{
    // The files' hashes are known only once they are checked.
    if (!library.hashes ||
        !AssetImport::holdsUnhashedImages(library.project, library.files, *library.hashes))
        return std::nullopt;
    return comparisonStep(library, {});
}

bool readyLibrary(QWidget* parent, const QString& title, const AssetLibraryContents& library,
                  const QSet<QString>& incoming)
{
    // The incoming hashes are known beforehand here, so the dialog is skipped when no unhashed
    // image matters for them.
    if (!library.hashes ||
        AssetImport::unhashedImagePaths(library.project, library.files, *library.hashes, incoming)
            .isEmpty())
        return true;
    // The empty check is not called, as there are no paths to loop over.
    return run(parent, title, {}, {}, comparisonStep(library, incoming)).has_value();
}

bool readyDuplicateCheck(QWidget* parent, const QString& title, const AssetLibraryContents& library)
{
    // Without a hash store there is nothing to fill, and the caller may go on at once.
    if (!library.hashes ||
        !AssetImport::holdsUncheckedContentHashes(library.project, library.files, *library.hashes))
        return true;
    const FollowingStep step{tr("Comparing the project\u2019s images\u2026"),
                             [library](const QList<CheckedImageFile>&, std::stop_token stop) {
                                 AssetImport::checkedContentHashes(library.project, library.files,
                                                                   *library.hashes, {}, stop);
                             }};
    return run(parent, title, {}, {}, step).has_value();
}

bool readyPastedMedia(QWidget* parent, const QString& title, const AssetLibraryContents& library,
                      const QList<CanvasObjectClipboardMedia>& media)
{
    if (media.isEmpty() || !library.hashes ||
        (!AssetImport::holdsUnhashedImages(library.project, library.files, *library.hashes) &&
         !AssetImport::holdsUncheckedContentHashes(library.project, library.files,
                                                   *library.hashes)))
        return true;
    // Hashing the pasted data is part of the step too, so large media do not hold up the window
    // before the dialog can appear.
    const FollowingStep step{
        tr("Comparing with the project\u2019s images\u2026"),
        [library, media](const QList<CheckedImageFile>&, std::stop_token stop) {
            QSet<QString> incoming;
            for (const CanvasObjectClipboardMedia& item : media) {
                // The bytes themselves take precedence over a recorded hash; an item with neither
                // adds nothing to the comparison.
                if (item.data)
                    incoming.insert(AssetIdentity::sha256Hex(*item.data));
                else if (item.asset.contentHash)
                    incoming.insert(*item.asset.contentHash);
            }
            AssetImport::hashUnhashedImages(library, incoming, stop);
            AssetImport::checkedContentHashes(library.project, library.files, *library.hashes,
                                              incoming, stop);
        }};
    return run(parent, title, {}, {}, step).has_value();
}

// Applies to steps built from now on; an empty function brings back the default hashing.
void setLibraryPreparation(LibraryPreparation preparation)
{
    installedPreparation() = std::move(preparation);
}

} // namespace LocalImageImportProgress
