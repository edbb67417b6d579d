#include "BrelvoMac/Components/ComponentImportProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace ComponentImportProgress {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentImportProgress", text);
}

// The window waits while the work runs: it repaints and resizes, but takes no input and does
// not close, so nothing edits or ends the document under the import. The progress dialog, a
// window of its own, is not held.
class HeldWindowInput final : public QObject
{
public:
    explicit HeldWindowInput(QWidget* window)
        : m_window(window)
    {
        if (m_window)
            qApp->installEventFilter(this);
    }
    ~HeldWindowInput() override
    {
        if (m_window)
            qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(target);
        if (!m_window || !widget || widget->window() != m_window)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride: // taken here, so no menu shortcut fires either
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

bool run(QWidget* parent, const QString& label, std::function<void(std::stop_token)> work)
{
    auto promise = std::make_shared<QPromise<void>>();
    auto stop = std::make_shared<std::stop_source>();
    QFutureWatcher<void> watcher;
    const HeldWindowInput held(parent ? parent->window() : nullptr);
    QProgressDialog progress(label, tr("Cancel"), 0, 0, parent);
    progress.setWindowTitle(tr("Import Components"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumWidth(360); // room for the title
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(kShowAfterMs);

    QEventLoop loop;
    bool cancelled = false;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    const auto cancel = [&] {
        cancelled = true;
        stop->request_stop();
        loop.quit();
    };
    // The Cancel button, and Escape, which only rejects the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, cancel);
    QObject::connect(&progress, &QDialog::rejected, &loop, cancel);
    watcher.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, stop, work = std::move(work)] {
        work(stop->get_token());
        promise->finish();
    });
    progress.setValue(0); // starts the dialog's show delay
    loop.exec();
    return !cancelled;
}

} // namespace ComponentImportProgress
