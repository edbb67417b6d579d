/*
 * Keeps input from one window through an application-wide event filter, and runs work on a pool
 * thread while a nested event loop keeps the interface alive. The filter is in place from
 * constructor to destructor. waitForWork leaves its loop when the future finishes or when the
 * dialog is cancelled, and in the second case it returns while the job may still be running.
 */
#include "BrelvoMac/HeldWindowInput.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>

#include <memory>

HeldWindowInput::HeldWindowInput(QWidget* window)
    : m_window(window)
{
    // Input events go to the child widget concerned, so a filter on the window alone would miss
    // them. A null window installs nothing.
    if (m_window)
        qApp->installEventFilter(this);
}

HeldWindowInput::~HeldWindowInput()
{
    if (m_window)
        qApp->removeEventFilter(this);
}

bool HeldWindowInput::eventFilter(QObject* target, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(target);
    // A dialog is its own window() even when parented to the held one, so its events pass.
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
        // A close event starts out accepted, so swallowing it without ignore() would still let the
        // window close.
        event->ignore();
        return true;
    default:
        return false;
    }
}

void setUpWaitProgress(QProgressDialog& progress, const QString& title, int showAfterMs)
{
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumWidth(360); // room for the title
    // Otherwise the dialog would reset and hide itself as soon as its value reached the maximum.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(showAfterMs);
}

bool waitForWork(QProgressDialog& progress, std::function<void(std::stop_token)> work)
{
    // The promise and the stop source are shared with the job because, after a cancel, the job can
    // outlive this call and its locals.
    auto promise = std::make_shared<QPromise<void>>();
    auto stop = std::make_shared<std::stop_source>();
    QFutureWatcher<void> watcher;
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
    // Set after the connections, so the finish cannot be missed.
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
