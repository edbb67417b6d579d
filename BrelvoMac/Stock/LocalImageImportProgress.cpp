#include "BrelvoMac/Stock/LocalImageImportProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <memory>

#include "BrelvoMac/FocusReturn.h"
#include "BrelvoMac/HeldWindowInput.h"

namespace LocalImageImportProgress {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("LocalImageImportProgress", text);
}

// What the check's thread and the window share. The files are read only once the check has
// finished; a cancelled check keeps this alive for itself until it ends.
struct Shared
{
    std::atomic<int> started{0}; // how many files the check has begun
    QList<ImportedImageFile> files;
};

QString label(const QStringList& paths, int started)
{
    if (paths.size() == 1)
        return tr("Checking \u201C%1\u201D\u2026").arg(QFileInfo(paths.constFirst()).fileName());
    return tr("Checking image %1 of %2\u2026").arg(std::max(started, 1)).arg(paths.size());
}

} // namespace

std::optional<QList<ImportedImageFile>> run(QWidget* parent, const QString& title,
                                            const QStringList& paths, FileCheck check)
{
    if (paths.isEmpty())
        return QList<ImportedImageFile>{};
    auto shared = std::make_shared<Shared>();
    const FocusReturn back;
    bool finished = false;
    {
        const HeldWindowInput held(parent ? parent->window() : nullptr);
        // One file has no steps to count: the bar only says that the check is running.
        const int steps = paths.size() > 1 ? int(paths.size()) : 0;
        QProgressDialog progress(label(paths, 1), tr("Cancel"), 0, steps, parent);
        setUpWaitProgress(progress, title, kShowAfterMs);

        QTimer poll;
        poll.setInterval(50);
        int shown = 1;
        QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
            const int started = shared->started;
            if (started <= shown || steps == 0)
                return;
            shown = started;
            progress.setLabelText(label(paths, started));
            progress.setValue(started - 1);
        });
        poll.start();
        finished =
            waitForWork(progress, [shared, paths, check = std::move(check)](std::stop_token stop) {
                for (qsizetype i = 0; i < paths.size() && !stop.stop_requested(); ++i) {
                    shared->started = int(i) + 1;
                    ImportedImageFile file = check(paths[i]);
                    shared->files.append(std::move(file));
                }
            });
    }
    // Back to where the keyboard was, visibly, once the dialog is gone.
    back.restore();
    if (!finished)
        return std::nullopt;
    return shared->files;
}

} // namespace LocalImageImportProgress
