#include "BrelvoMac/ObjectGroupsFloatingPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUserEnlargementTolerance = 12;

double listHeight(double header, double row, qsizetype count)
{
    return header + row * double(count) + 4 * double(count - 1);
}

QRect availableArea(const QWidget* panel)
{
    QScreen* screen = panel ? panel->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
}

} // namespace

ObjectPanelContentState
ObjectPanelContentState::make(const Project& project, const std::optional<QString>& selectedSlideId,
                              const QList<CanvasComponent>& globalComponents)
{
    ObjectPanelContentState state;
    state.projectTitle = project.title;
    if (selectedSlideId) {
        for (const Slide& slide : project.slides) {
            if (slide.id == *selectedSlideId) {
                state.selectedSlide = slide;
                state.objectRows = slide.sanitizedCanvasObjectOrder();
                state.objectGroups = slide.objectGroups;
                break;
            }
        }
    }
    state.projectComponents = project.componentLibrary.components;
    state.globalComponents = globalComponents;
    return state;
}

double ObjectPanelSizing::requiredHeight(const ObjectPanelContentState& state,
                                         ObjectFloatingPanelMode mode)
{
    switch (mode) {
    case ObjectFloatingPanelMode::objects:
        if (!state.selectedSlide)
            return 184;
        return state.objectRows.isEmpty() ? 228 : listHeight(152, 46, state.objectRows.size());
    case ObjectFloatingPanelMode::groups:
        if (!state.selectedSlide)
            return 184;
        return state.objectGroups.isEmpty() ? 184 : listHeight(108, 42, state.objectGroups.size());
    case ObjectFloatingPanelMode::components:
        return state.projectComponents.isEmpty()
                   ? 184
                   : listHeight(108, 56, state.projectComponents.size());
    case ObjectFloatingPanelMode::globalComponents:
        return state.globalComponents.isEmpty()
                   ? 184
                   : listHeight(108, 56, state.globalComponents.size());
    }
    return 184;
}

QSizeF objectPanelCappedSize(QSizeF contentSize, QSizeF screenArea)
{
    return QSizeF(std::min(contentSize.width(), std::floor(screenArea.width() * 0.8)),
                  std::min(contentSize.height(), std::floor(screenArea.height() * 0.86)));
}

ObjectGroupsFloatingPanelController& ObjectGroupsFloatingPanelController::shared()
{
    static ObjectGroupsFloatingPanelController* controller =
        new ObjectGroupsFloatingPanelController;
    return *controller;
}

bool ObjectGroupsFloatingPanelController::isPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

QWidget* ObjectGroupsFloatingPanelController::resolvedPanel(QWidget* parentWindow)
{
    if (m_panel)
        return m_panel.data();
    auto* panel = new QWidget(parentWindow, Qt::Tool);
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->setWindowTitle(tr("Objects"));
    panel->setMinimumSize(320, 280);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    if (parentWindow) {
        const QRect frame = parentWindow->frameGeometry();
        panel->move(frame.left() + 48, frame.top() + 120);
    } else {
        const QRect area = availableArea(panel);
        panel->move(area.center() - QPoint(170, 200));
    }
    m_panel = panel;
    m_parentWindow = parentWindow;
    return panel;
}

void ObjectGroupsFloatingPanelController::attach(QWidget* panel, QWidget* window)
{
    if (!panel || m_parentWindow.data() == window)
        return;
    const bool wasVisible = panel->isVisible();
    const QPoint position = panel->pos();
    panel->setParent(window, Qt::Tool);
    panel->move(position);
    m_parentWindow = window;
    if (wasVisible)
        panel->show();
}

void ObjectGroupsFloatingPanelController::resizePanel(QWidget* panel, QSizeF contentSize)
{
    if (!panel)
        return;
    const QRect area = availableArea(panel);
    const QSizeF target = objectPanelCappedSize(contentSize, area.size());
    const QSizeF current = panel->size();
    // A panel the user made larger than we last asked for keeps its size.
    if (m_lastAutomaticContentSize &&
        (current.width() > m_lastAutomaticContentSize->width() + kUserEnlargementTolerance ||
         current.height() > m_lastAutomaticContentSize->height() + kUserEnlargementTolerance))
        return;
    if (std::abs(target.width() - current.width()) < 1 &&
        std::abs(target.height() - current.height()) < 1)
        return;
    m_lastAutomaticContentSize = target;
    panel->resize(target.toSize());
    // Keep it on screen.
    QRect frame = panel->frameGeometry();
    if (!area.contains(frame)) {
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveBottom(std::min(frame.bottom(), area.bottom()));
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
        panel->move(frame.topLeft());
    }
}

void ObjectGroupsFloatingPanelController::setContent(QWidget* content)
{
    if (!m_panel)
        return;
    QLayout* layout = m_panel->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    content->setParent(m_panel);
    layout->addWidget(content);
}

void ObjectGroupsFloatingPanelController::close()
{
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
    m_parentWindow = nullptr;
    m_lastAutomaticContentSize.reset();
}
