#include "BrelvoMac/Stock/LocalImageImportProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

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
    std::atomic<bool> stop{false};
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
    auto promise = std::make_shared<QPromise<void>>();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QFutureWatcher<void> watcher;
    bool cancelled = false;
    {
        const HeldWindowInput held(parent ? parent->window() : nullptr);
        // One file has no steps to count: the bar only says that the check is running.
        const int steps = paths.size() > 1 ? int(paths.size()) : 0;
        QProgressDialog progress(label(paths, 1), tr("Cancel"), 0, steps, parent);
        setUpWaitProgress(progress, title, kShowAfterMs);

        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        const auto cancel = [&] {
            cancelled = true;
            shared->stop = true;
            loop.quit();
        };
        // The Cancel button, and Escape, which only rejects the dialog.
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, cancel);
        QObject::connect(&progress, &QDialog::rejected, &loop, cancel);
        QTimer poll;
        poll.setInterval(50);
        int shown = 1;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            const int started = shared->started;
            if (started <= shown || steps == 0)
                return;
            shown = started;
            progress.setLabelText(label(paths, started));
            progress.setValue(started - 1);
        });
        watcher.setFuture(promise->future());
        promise->start();
        QThreadPool::globalInstance()->start([shared, promise, paths, check = std::move(check)] {
            for (qsizetype i = 0; i < paths.size() && !shared->stop; ++i) {
                shared->started = int(i) + 1;
                ImportedImageFile file = check(paths[i]);
                shared->files.append(std::move(file));
            }
            promise->finish();
        });
        progress.setValue(0); // starts the dialog's show delay
        poll.start();
        loop.exec();
    }
    // Back to where the keyboard was, visibly, once the dialog is gone.
    if (focused && focused->isVisible() && focused->isEnabled()) {
        focused->window()->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
    if (cancelled)
        return std::nullopt;
    return shared->files;
}

} // namespace LocalImageImportProgress
