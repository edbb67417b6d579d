#include "BrelvoMac/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

bool usable(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() &&
           control->focusPolicy() != Qt::NoFocus;
}

void give(QWidget* control)
{
    QWidget* window = control->window();
    if (!window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    control->setFocus(Qt::OtherFocusReason);
}

// The window system can hand the activation back while Qt's widgets still count the dialog's
// end, so that the window has the keys for the window system and Qt's widget layer has no
// active window: no key but the shortcuts reaches a control. Seen from here, that is a window
// that has the platform's focus and no active widget window; the widgets are told again.
void resync(QWidget* control)
{
    QWidget* window = control->window();
    if (!window->isVisible() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || QApplication::activeWindow() == window)
        return;
    const QWindow* handle = window->windowHandle();
    if (!handle || QGuiApplication::focusWindow() != handle)
        return;
    QApplication::setActiveWindow(window);
    if (!QApplication::focusWidget() && usable(control))
        control->setFocus(Qt::OtherFocusReason);
}

// Restores the focus once the window it is installed on hides, if the keyboard was in that
// window then (a window the user left for another one hands nothing back).
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QWidget* window)
        : QObject(window)
    {
        setObjectName(QStringLiteral("focusReturnWatcher"));
        window->installEventFilter(this);
    }
    void setControl(QWidget* control) { m_return = FocusReturn(control); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            const QWidget* focused = QApplication::focusWidget();
            const bool hadKeyboard = window->isActiveWindow() ||
                                     (focused && focused->window() == window) ||
                                     !QApplication::activeWindow();
            const FocusReturn back = m_return;
            if (hadKeyboard && back.control())
                QTimer::singleShot(0, back.control(), [back] { back.restore(); });
        }
        return false;
    }

private:
    FocusReturn m_return;
};

} // namespace

FocusReturn::FocusReturn()
    : m_control(QApplication::focusWidget())
{}

FocusReturn::FocusReturn(QWidget* control)
    : m_control(control)
{}

void FocusReturn::restore(QWidget* fallback) const
{
    QWidget* target = usable(m_control) ? m_control.data() : usable(fallback) ? fallback : nullptr;
    if (!target)
        return;
    give(target);
    // Checked again once the window system's answers to the dialog's end came in.
    const QPointer<QWidget> guard(target);
    for (const int delay : {0, 250, 1000}) {
        QTimer::singleShot(delay, target, [guard] {
            if (guard)
                resync(guard);
        });
    }
}

void FocusReturn::whenHidden(QWidget* window)
{
    QWidget* control = QApplication::focusWidget();
    // Presenting a window that already has the keyboard changes nothing.
    if (!window || !control || control->window() == window)
        return;
    auto* watcher = window->findChild<HideWatcher*>(QStringLiteral("focusReturnWatcher"),
                                                    Qt::FindDirectChildrenOnly);
    if (!watcher)
        watcher = new HideWatcher(window);
    watcher->setControl(control);
}
