/*
 * Gives auxiliary windows their closing keys, a size that fits the screen and a place over another
 * window. present() fits and centres a window that is still hidden, using the active document
 * window and its screen, then shows and activates it; fitToScreen() works from the window's own
 * parent instead and does not show it. Both take their rectangles from WindowPlacement.
 */
#include "BrelvoMac/SecondaryWindow.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/FocusReturn.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/WindowPlacement.h"

namespace SecondaryWindow {

void installClosingShortcuts(QWidget* window)
{
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

void present(QWidget* window)
{
    const DocumentController* controller = DocumentController::shared();
    const QWidget* anchor = controller ? controller->activeWindow() : nullptr;
    // A hidden active window does not count: the primary screen and its available area are used
    // instead.
    if (anchor && !anchor->isVisible())
        anchor = nullptr;
    const QScreen* screen =
        anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    // A window already on screen keeps its size and place and is only brought forward.
    if (screen && !window->isVisible()) {
        const QRect area = screen->availableGeometry();
        const QSize size =
            WindowPlacement::fitted(window->size(), window->minimumSize(), area).size();
        // Qt holds resize() to the minimum size, so the minimum comes down first: 600×500 against
        // a fitted 800×400 becomes 600×400.
        window->setMinimumSize(window->minimumSize().boundedTo(size));
        window->resize(size);
        window->move(WindowPlacement::centred(anchor ? anchor->frameGeometry() : area, size, area)
                         .topLeft());
    }
    // Closed, it gives the keyboard back to the control it was opened from.
    FocusReturn::whenHidden(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void fitToScreen(QWidget* window, const QSize& preferred, const QSize& minimum)
{
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = parent && parent->screen() ? parent->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen there is no area to shrink to, so both sizes apply unchanged.
    if (!screen) {
        window->setMinimumSize(minimum);
        window->resize(preferred);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QRect fitted = WindowPlacement::fitted(preferred, minimum, area);
    window->setMinimumSize(minimum.boundedTo(fitted.size()));
    window->resize(fitted.size());
    // Without a parent the window is sized but not moved.
    if (parent)
        window->move(
            WindowPlacement::centred(parent->frameGeometry(), fitted.size(), area).topLeft());
}

} // namespace SecondaryWindow
