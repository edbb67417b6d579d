#include "BrelvoMac/HeldWindowInput.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>

HeldWindowInput::HeldWindowInput(QWidget* window)
    : m_window(window)
{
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

void setUpWaitProgress(QProgressDialog& progress, const QString& title, int showAfterMs)
{
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumWidth(360); // room for the title
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(showAfterMs);
}
