#include "BrelvoMac/SecondaryWindow.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include "BrelvoMac/DocumentController.h"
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
    if (anchor && !anchor->isVisible())
        anchor = nullptr;
    const QScreen* screen =
        anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen && !window->isVisible()) {
        const QRect area = screen->availableGeometry();
        const QSize size = window->size().boundedTo(area.size());
        window->resize(size);
        window->move(WindowPlacement::centred(anchor ? anchor->frameGeometry() : area, size, area)
                         .topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace SecondaryWindow
