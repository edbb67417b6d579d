#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class QKeyEvent;

#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/CanvasComponent.h"
#include "model/Project.h"

// What the objects panel shows of a project: the selected slide's objects and groups and the
// components of both libraries. Rebuilt from the project on every read.
struct ObjectPanelContentState
{
    QString projectTitle;
    std::optional<Slide> selectedSlide;
    QList<SlideObjectPanelItem> slideObjects; // front-most first
    QList<CanvasObjectGroup> groups;
    QList<CanvasComponent> components;
    QList<CanvasComponent> globalComponents;

    static ObjectPanelContentState make(const Project& project,
                                        const std::optional<QString>& selectedSlideId,
                                        const QList<CanvasComponent>& globalComponents);
    // The same, keeping the rows of `previous` whose objects the edit since then left alone.
    static ObjectPanelContentState make(const Project& project,
                                        const std::optional<QString>& selectedSlideId,
                                        const QList<CanvasComponent>& globalComponents,
                                        const ObjectPanelContentState& previous);

    QString subtitle(ObjectFloatingPanelMode mode) const;
    QString countText(ObjectFloatingPanelMode mode) const;
    // Texts that change whenever what a mode shows changes.
    QString slideObjectsIdentity() const;
    QString groupsIdentity() const;
    QString componentsIdentity() const;
    QString globalComponentsIdentity() const;

    bool operator==(const ObjectPanelContentState&) const = default;
};

// Changes with any field of any of the component's objects.
QString componentObjectsFingerprint(const CanvasComponent& component);

namespace ObjectPanelSizing {

// The content height in points for the state in that mode.
double requiredHeight(const ObjectPanelContentState& state, ObjectFloatingPanelMode mode);

} // namespace ObjectPanelSizing

// What the workspace asks the panel window for: 340 wide, and the content height plus the
// header's 26, never under 400.
QSizeF objectPanelWantedContentSize(const ObjectPanelContentState& state,
                                    ObjectFloatingPanelMode mode);

// The one floating objects panel of the application. It belongs to the document window that
// showed it last, or the one that last became active while it was visible.
class ObjectGroupsFloatingPanelController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 320;
    static constexpr int kMinimumHeight = 280;
    static QString frameSettingsKey() { return QStringLiteral("Brelvo.ObjectsPanel.Frame"); }

    static ObjectGroupsFloatingPanelController& shared();

    QWidget* panel() const { return m_panel.data(); }
    QWidget* parentWindow() const { return m_parentWindow.data(); }
    std::optional<QSizeF> lastAutomaticContentSize() const { return m_lastAutomaticContentSize; }
    bool isPanelVisible() const;

    // The panel, made on the first call at its saved frame, or beside the parent window.
    QWidget* resolvedPanel(QWidget* parentWindow);
    // Makes the panel a tool window of `window` (or of none); nothing when already so.
    void attach(QWidget* panel, QWidget* window);
    // Fits the content to the wanted size within the screen, keeping a size the user enlarged.
    void resizePanel(QWidget* panel, QSizeF contentSize);
    // Replaces what the panel shows.
    void setContent(QWidget* content);
    // The view setContent installed last, or null.
    QWidget* content() const { return m_content.data(); }
    // Closes and forgets the panel; the next show makes a new one.
    void close();
    // Hides the panel as its close button does and gives the keys back to its window.
    void hidePanel();
    // Moves the panel's frame into its screen's available area, shrinking it if it must.
    void keepOnScreen(QWidget* panel);
    static bool isPanelCloseKey(const QKeyEvent* event);

private:
    ObjectGroupsFloatingPanelController() = default;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void saveFrame() const;

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_parentWindow;
    QPointer<QWidget> m_content;
    std::optional<QSizeF> m_lastAutomaticContentSize;
    QElapsedTimer m_sinceShown;
};

// The frame moved into the area, right and bottom edges first.
QRect onScreen(QRect frame, const QRect& area);

// The content size one fit chooses: `current` is the panel's content size now, `last` what the
// previous fit chose (none on the first fit), `screenArea` where the panel lies.
QSizeF objectPanelFittedSize(QSizeF wanted, QSizeF current, std::optional<QSizeF> last,
                             QSizeF screenArea, QSizeF minimum);
