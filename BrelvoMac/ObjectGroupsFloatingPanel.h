#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <optional>

#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/CanvasComponent.h"
#include "model/Project.h"

class QWidget;

// What the objects panel shows of a project: the selected slide's objects and groups and the
// components of both libraries.
struct ObjectPanelContentState
{
    QString projectTitle;
    std::optional<Slide> selectedSlide;
    QList<CanvasObjectReference> objectRows; // back first
    QList<CanvasObjectGroup> objectGroups;
    QList<CanvasComponent> projectComponents;
    QList<CanvasComponent> globalComponents;

    static ObjectPanelContentState make(const Project& project,
                                        const std::optional<QString>& selectedSlideId,
                                        const QList<CanvasComponent>& globalComponents);
};

namespace ObjectPanelSizing {

// The content height in points for the state in that mode.
double requiredHeight(const ObjectPanelContentState& state, ObjectFloatingPanelMode mode);

} // namespace ObjectPanelSizing

// The one floating objects panel of the application. It belongs to the document window that
// showed it last, or the one that last became active while it was visible.
class ObjectGroupsFloatingPanelController : public QObject
{
    Q_OBJECT

public:
    static ObjectGroupsFloatingPanelController& shared();

    QWidget* panel() const { return m_panel.data(); }
    QWidget* parentWindow() const { return m_parentWindow.data(); }
    std::optional<QSizeF> lastAutomaticContentSize() const { return m_lastAutomaticContentSize; }
    bool isPanelVisible() const;

    // The panel, made on the first call and placed beside the parent window.
    QWidget* resolvedPanel(QWidget* parentWindow);
    // Makes the panel a tool window of `window` (or of none); nothing when already so.
    void attach(QWidget* panel, QWidget* window);
    // Within 80% × 86% of the screen, keeping a size the user enlarged and ignoring changes
    // under a point.
    void resizePanel(QWidget* panel, QSizeF contentSize);
    // Replaces what the panel shows.
    void setContent(QWidget* content);
    // Closes and forgets the panel; the next show makes a new one.
    void close();

private:
    ObjectGroupsFloatingPanelController() = default;

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_parentWindow;
    std::optional<QSizeF> m_lastAutomaticContentSize;
};

// The panel's cap for a screen area (1440 by 900 when no screen is known).
QSizeF objectPanelCappedSize(QSizeF contentSize, QSizeF screenArea);
