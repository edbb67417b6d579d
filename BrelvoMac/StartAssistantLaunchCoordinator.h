#pragma once

#include <QWidget>
#include <QObject>
#include <QPointer>
#include <QWidget>

class DocumentController;

// Decides at launch whether to show the start assistant or open a new project, and shows the
// assistant on request.
class StartAssistantLaunchCoordinator : public QObject
{
    Q_OBJECT

public:
    static inline const char* const kShowAtLaunchKey = "showStartAssistantAtLaunch";

    explicit StartAssistantLaunchCoordinator(DocumentController& controller,
                                             QObject* parent = nullptr);

    // Nothing when a document is open already; otherwise the assistant when the setting asks
    // for it at launch, else a new untitled project.
    void handleLaunch();
    void showStartAssistant();
    QWidget* assistantWindow() const { return m_window.data(); }

private:
    DocumentController& m_controller;
    QPointer<QWidget> m_window;
};
