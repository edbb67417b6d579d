#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <stop_token>

class QProgressDialog;

// While it lives, a window waiting on work repaints and resizes but takes no input and does not
// close, so nothing edits or ends the document under that work. Other windows, such as the
// work's own progress dialog, are not held.
class HeldWindowInput final : public QObject
{
public:
    explicit HeldWindowInput(QWidget* window);
    ~HeldWindowInput() override;

    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

// The window-modal progress of work the window waits on: titled, wide enough for its title, kept
// open until the work says so, and shown only once the work has taken `showAfterMs`.
void setUpWaitProgress(QProgressDialog& progress, const QString& title, int showAfterMs);

// Runs `work` on the thread pool and waits for it in a local event loop under `progress` (set up
// as above). False when the user cancelled, with Cancel or Escape: the work is then told to stop
// through its token and ends unobserved, so it must own everything it touches.
bool waitForWork(QProgressDialog& progress, std::function<void(std::stop_token)> work);
