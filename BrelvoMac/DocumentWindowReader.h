#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Reports the top-level window a view sits in, and every later change of it, one event-loop
// turn after each update; the same window is reported once.
class DocumentWindowReader : public QObject
{
    Q_OBJECT

public:
    using WindowChange = std::function<void(QWidget* window)>;

    DocumentWindowReader(QWidget* view, WindowChange onWindowChange, QObject* parent = nullptr);

    // Takes the latest closure and schedules a publication.
    void update(WindowChange onWindowChange);
    void publishWindow();

private:
    void schedulePublication();

    QPointer<QWidget> m_view;
    WindowChange m_onWindowChange;
    QPointer<QWidget> m_lastWindow;
};
