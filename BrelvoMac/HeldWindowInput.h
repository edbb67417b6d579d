#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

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
