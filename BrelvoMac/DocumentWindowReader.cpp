#include "BrelvoMac/DocumentWindowReader.h"

#include <QTimer>

DocumentWindowReader::DocumentWindowReader(QWidget* view, WindowChange onWindowChange,
                                           QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_onWindowChange(std::move(onWindowChange))
{
    schedulePublication();
}

void DocumentWindowReader::update(WindowChange onWindowChange)
{
    m_onWindowChange = std::move(onWindowChange);
    schedulePublication();
}

void DocumentWindowReader::schedulePublication()
{
    QTimer::singleShot(0, this, &DocumentWindowReader::publishWindow);
}

void DocumentWindowReader::publishWindow()
{
    // A view that is its own top level sits in no window.
    QWidget* current = nullptr;
    if (m_view && m_view->window() != m_view.data())
        current = m_view->window();
    // The last window is held weakly: one that went away reads as absent.
    if (current == m_lastWindow.data())
        return;
    m_lastWindow = current;
    if (m_onWindowChange)
        m_onWindowChange(current);
}
