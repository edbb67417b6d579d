/*
 * Works out what the objects panel shows and how large it should be, and manages the one tool
 * window that the document windows share. ObjectPanelContentState::make() turns a project and a
 * slide id into rows, whose number decides the size the panel asks for. The controller builds the
 * panel on first use, moves it between parent windows and fits it by comparing its present size
 * with the last automatic one. resolvedPanel() has to come before setContent(), which does nothing
 * without a panel. hidePanel() keeps the panel for the next opening, while close() drops it
 * together with its parent, content and size memory.
 */
#include "BrelvoMac/ObjectGroupsFloatingPanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "canvas/CanvasObjectChanges.h"
#include "model/StableHash.h"
#include "model/TextUtilities.h"

namespace {

constexpr double kUserEnlargementTolerance = 12;

// Header, rows and a gap of 4 between neighbouring rows: three rows of 46 under a header of 152
// give 152 + 138 + 8 = 298. Callers handle an empty list themselves, since a count of 0 would
// subtract a gap.
double listHeight(double header, double row, qsizetype count)
{
    return header + row * double(count) + 4 * double(count - 1);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString slidePart(const std::optional<Slide>& slide)
{
    return slide ? slide->id : QStringLiteral("no-slide");
}

// The fingerprint is part of each entry, so an edit inside a component changes the text even when
// its id and name stay the same.
QString componentEntries(const QList<CanvasComponent>& components)
{
    QStringList entries;
    entries.reserve(components.size());
    for (const CanvasComponent& component : components) {
        entries.append(
            QStringList{component.id, component.name, componentObjectsFingerprint(component)}.join(
                QLatin1Char(':')));
    }
    return entries.join(QLatin1Char(','));
}

QRect availableArea(const QWidget* panel)
{
    QScreen* screen = panel ? panel->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all a fixed area is used, so the callers can calculate without a null
    // check.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
}

} // namespace

// Right and bottom are corrected before left and top, so a frame larger than the area ends up with
// its top-left corner visible. In an area 1000 wide starting at 0, a frame 1200 wide at 100 first
// moves to -200 and then to 0.
QRect onScreen(QRect frame, const QRect& area)
{
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

// An id that matches no slide gives the same state as no id: no selected slide, no rows and no
// groups. The component lists are filled either way.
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
                state.slideObjects = SlideObjectPanelItem::items(slide);
                state.groups = slide.objectGroups;
                break;
            }
        }
    }
    state.components = project.componentLibrary.components;
    state.globalComponents = globalComponents;
    return state;
}

// Same result as the full make(), but reuses the rows of the previous state where it can. Whenever
// a precondition fails it falls back to the full build, so callers need not check whether the
// previous state fits.
ObjectPanelContentState
ObjectPanelContentState::make(const Project& project, const std::optional<QString>& selectedSlideId,
                              const QList<CanvasComponent>& globalComponents,
                              const ObjectPanelContentState& previous)
{
    // An edit of a few objects of the same slide, its order kept, rebuilds only their rows.
    constexpr qsizetype kMostRebuiltRows = 16;
    std::optional<Slide> slide;
    if (selectedSlideId && previous.selectedSlide &&
        previous.selectedSlide->id == *selectedSlideId) {
        for (const Slide& candidate : project.slides) {
            if (candidate.id == *selectedSlideId) {
                slide = candidate;
                break;
            }
        }
    }
    if (!slide)
        return make(project, selectedSlideId, globalComponents);
    const QList<CanvasObjectReference> before =
        previous.selectedSlide->sanitizedCanvasObjectOrder();
    const QList<CanvasObjectReference> after = slide->sanitizedCanvasObjectOrder();
    const qsizetype count = after.size();
    // Rows are replaced by position, so the comparison is worth making only if the previous list
    // has one row for each object in the new order.
    const auto changed =
        previous.slideObjects.size() == count
            ? CanvasObjectChanges::changedObjects(*previous.selectedSlide, *slide, before, after)
            : std::nullopt;
    if (!changed || changed->size() > kMostRebuiltRows)
        return make(project, selectedSlideId, globalComponents);
    QList<SlideObjectPanelItem> rows = previous.slideObjects;
    qsizetype position = 0;
    for (const CanvasObjectReference& reference : *changed) {
        // The changed references come in the order's sequence.
        while (position < count && !(after.at(position) == reference))
            ++position;
        // The position never goes back: one pass over the order serves all changed references. A
        // reference that is not found, or that yields no row, leads to the full build.
        const auto item = SlideObjectPanelItem::item(reference, *slide, position, count);
        if (position == count || !item)
            return make(project, selectedSlideId, globalComponents);
        // Rows run opposite to the canvas order: of 5 objects, the one at position 0 is in row 4
        // and the one at position 4 in row 0.
        rows[count - 1 - position] = *item;
    }
    // Numbering runs over the whole list, reused rows included, and not just over the rebuilt
    // ones.
    SlideObjectPanelItem::numberDefaultTitles(rows);
    ObjectPanelContentState state;
    state.projectTitle = project.title;
    state.selectedSlide = slide;
    state.slideObjects = std::move(rows);
    state.groups = slide->objectGroups;
    state.components = project.componentLibrary.components;
    state.globalComponents = globalComponents;
    return state;
}

QString ObjectPanelContentState::subtitle(ObjectFloatingPanelMode mode) const
{
    switch (mode) {
    case ObjectFloatingPanelMode::objects:
    case ObjectFloatingPanelMode::groups:
        return selectedSlide ? selectedSlide->title : QStringLiteral("No slide selected");
    case ObjectFloatingPanelMode::components: {
        // Trimmed first, so a title made of spaces alone also falls back to the default text.
        const QString title = trimmedWhitespaceAndNewlines(projectTitle);
        return title.isEmpty() ? QStringLiteral("Project Library") : title;
    }
    case ObjectFloatingPanelMode::globalComponents:
        return QStringLiteral("App Library");
    }
    return {};
}

QString ObjectPanelContentState::countText(ObjectFloatingPanelMode mode) const
{
    qsizetype count = 0;
    QString noun;
    switch (mode) {
    case ObjectFloatingPanelMode::objects:
        count = slideObjects.size();
        noun = QStringLiteral("object");
        break;
    case ObjectFloatingPanelMode::groups:
        count = groups.size();
        noun = QStringLiteral("group");
        break;
    case ObjectFloatingPanelMode::components:
        count = components.size();
        noun = QStringLiteral("component");
        break;
    case ObjectFloatingPanelMode::globalComponents:
        count = globalComponents.size();
        noun = QStringLiteral("component");
        break;
    }
    return QString::number(count) + QLatin1Char(' ') + noun +
           (count == 1 ? QString() : QStringLiteral("s"));
}

// Text that changes with the selected slide, the row order or any row field listed here. A row
// without an object name contributes an empty field, the same as one whose name is empty.
QString ObjectPanelContentState::slideObjectsIdentity() const
{
    QStringList entries;
    entries.reserve(slideObjects.size());
    for (const SlideObjectPanelItem& row : slideObjects) {
        entries.append(QStringList{row.id, row.objectName.value_or(QString()), row.title,
                                   row.detail, boolText(row.isVisible), boolText(row.isLocked),
                                   boolText(row.canMoveForward), boolText(row.canMoveBackward)}
                           .join(QLatin1Char(':')));
    }
    return slidePart(selectedSlide) + QLatin1Char('|') + entries.join(QLatin1Char(','));
}

// Only the number of members goes in, not which they are, so exchanging one member for another
// leaves the text the same.
QString ObjectPanelContentState::groupsIdentity() const
{
    QStringList entries;
    entries.reserve(groups.size());
    for (const CanvasObjectGroup& group : groups) {
        entries.append(
            QStringList{group.id, group.name, QString::number(group.members.size())}.join(
                QLatin1Char(':')));
    }
    return slidePart(selectedSlide) + QLatin1Char('|') + entries.join(QLatin1Char(','));
}

QString ObjectPanelContentState::componentsIdentity() const
{
    return componentEntries(components);
}

QString ObjectPanelContentState::globalComponentsIdentity() const
{
    return componentEntries(globalComponents);
}

QString componentObjectsFingerprint(const CanvasComponent& component)
{
    // The stored JSON writes every field, with sorted keys, so equal lists give equal bytes.
    QJsonArray objects;
    for (const CanvasComponentObject& object : component.objects)
        objects.append(JsonCodec<CanvasComponentObject>::encode(object));
    return StableHash::stableHash(
        QByteArrayView(QJsonDocument(objects).toJson(QJsonDocument::Compact)));
}

// Content height for the mode before the extra and the lower limit that
// objectPanelWantedContentSize() adds. The slide modes check for a slide first, since without one
// their lists are empty for a different reason.
double ObjectPanelSizing::requiredHeight(const ObjectPanelContentState& state,
                                         ObjectFloatingPanelMode mode)
{
    switch (mode) {
    case ObjectFloatingPanelMode::objects:
        if (!state.selectedSlide)
            return 184;
        return state.slideObjects.isEmpty() ? 228 : listHeight(152, 46, state.slideObjects.size());
    case ObjectFloatingPanelMode::groups:
        if (!state.selectedSlide)
            return 184;
        return state.groups.isEmpty() ? 184 : listHeight(108, 42, state.groups.size());
    case ObjectFloatingPanelMode::components:
        return state.components.isEmpty() ? 184 : listHeight(108, 56, state.components.size());
    case ObjectFloatingPanelMode::globalComponents:
        return state.globalComponents.isEmpty()
                   ? 184
                   : listHeight(108, 56, state.globalComponents.size());
    }
    return 184;
}

// Seven groups need 108 + 294 + 24 = 426, which becomes 452. Five need 334, which becomes 360 and
// is raised to the lower limit of 400.
QSizeF objectPanelWantedContentSize(const ObjectPanelContentState& state,
                                    ObjectFloatingPanelMode mode)
{
    const double height = ObjectPanelSizing::requiredHeight(state, mode);
    return QSizeF(340, std::max(std::ceil(height + 26), 400.0));
}

// With a last fit of 400 high and a wanted height of 400, a panel now at 500 stays at 500, being
// more than 12 larger, while one at 408 goes back to 400. On a 1440 by 900 area the caps are 1152
// and 774.
QSizeF objectPanelFittedSize(QSizeF wanted, QSizeF current, std::optional<QSizeF> last,
                             QSizeF screenArea, QSizeF minimum)
{
    // The minimum wins over the caps.
    const double maxWidth = std::max(minimum.width(), std::floor(screenArea.width() * 0.8));
    const double maxHeight = std::max(minimum.height(), std::floor(screenArea.height() * 0.86));
    // A dimension the user enlarged by more than the tolerance since the last fit is kept; the
    // first fit only grows the panel.
    const double widthFloor =
        !last || current.width() > last->width() + kUserEnlargementTolerance ? current.width() : 0;
    const double heightFloor =
        !last || current.height() > last->height() + kUserEnlargementTolerance ? current.height()
                                                                               : 0;
    const double width = std::min(maxWidth, std::max(widthFloor, wanted.width()));
    const double height = std::min(maxHeight, std::max(heightFloor, wanted.height()));
    return QSizeF(std::max(width, minimum.width()), std::max(height, minimum.height()));
}

// Created on first use and never deleted, so no destructor of the controller runs at exit after
// the QApplication is gone.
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

// An existing panel is returned as it is, even when it belongs to another window; the caller
// follows up with attach() to move it.
QWidget* ObjectGroupsFloatingPanelController::resolvedPanel(QWidget* parentWindow)
{
    if (m_panel)
        return m_panel.data();
    auto* panel = new QWidget(parentWindow, Qt::Tool);
    // Closing the window only hides it, so the panel and its content survive until close() deletes
    // them.
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->setWindowTitle(tr("Objects"));
    panel->setMinimumSize(kMinimumWidth, kMinimumHeight);
    panel->resize(340, 400);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The compositor may ignore a position (Wayland); the saved frame and the offset are hints.
    const QByteArray saved = QSettings().value(frameSettingsKey()).toByteArray();
    // The default place is used both on the first run and when Qt rejects the saved geometry.
    // Without a parent the panel is centred by half of its initial 340 by 400 size.
    if (saved.isEmpty() || !panel->restoreGeometry(saved)) {
        if (parentWindow) {
            const QRect frame = parentWindow->frameGeometry();
            panel->move(frame.left() + 48, frame.top() + 120);
        } else {
            const QRect area = availableArea(panel);
            panel->move(area.center() - QPoint(170, 200));
        }
    }
    // Installed after the initial sizing and placing, so those steps do not pass through
    // eventFilter().
    panel->installEventFilter(this);
    m_panel = panel;
    m_parentWindow = parentWindow;
    return panel;
}

// Qt hides a widget when setParent() is given window flags, and resets its position. Both are
// therefore noted beforehand and restored afterwards. The early return spares the panel this round
// trip on a refresh that keeps the same window.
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
    const QSizeF current = panel->size();
    const QSizeF fitted =
        objectPanelFittedSize(contentSize, current, m_lastAutomaticContentSize, area.size(),
                              QSizeF(panel->minimumWidth(), panel->minimumHeight()));
    // Remembered even when no resize follows, because the next fit measures the user's enlargement
    // against this value.
    m_lastAutomaticContentSize = fitted;
    // Differences of up to one pixel are ignored, so rounding the fractional size to whole pixels
    // does not cause repeated resizing.
    if (std::abs(fitted.width() - current.width()) <= 1 &&
        std::abs(fitted.height() - current.height()) <= 1)
        return;
    panel->resize(fitted.toSize());
    // Keep the top-left corner, then keep the frame on the screen area.
    keepOnScreen(panel);
}

// The panel takes ownership of the content. Passing the widget already installed changes nothing,
// which keeps its state.
void ObjectGroupsFloatingPanelController::setContent(QWidget* content)
{
    if (!m_panel || content == m_content.data())
        return;
    QLayout* layout = m_panel->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, so each is disposed of
        // separately. The widget goes through deleteLater() because the call may come from one of
        // its own handlers.
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    content->setParent(m_panel);
    layout->addWidget(content);
    m_content = content;
}

bool ObjectGroupsFloatingPanelController::isPanelCloseKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Cancel) || event->matches(QKeySequence::Close);
}

bool ObjectGroupsFloatingPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_panel.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
    // triggering a shortcut; the KeyPress case below then hides the panel.
    case QEvent::ShortcutOverride:
        // Ctrl+W here closes the panel, not the document window it belongs to.
        if (isPanelCloseKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        // What no control of the panel took: Escape and Ctrl+W close it.
        if (isPanelCloseKey(static_cast<QKeyEvent*>(event))) {
            hidePanel();
            return true;
        }
        break;
    case QEvent::Show:
        // Starts the one-second period in which moves and resizes lead to another check of the
        // screen edges.
        m_sinceShown.start();
        // Deferred to the event loop, since the frame is not settled during the show event. The
        // panel is looked up when the timer fires, and keepOnScreen() accepts null if it has been
        // closed by then.
        QTimer::singleShot(0, this, [this] { keepOnScreen(m_panel.data()); });
        saveFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager frames the panel a moment after it shows, which may push its
        // bottom off the screen; later moves are the user's own.
        if (m_sinceShown.isValid() && m_sinceShown.elapsed() < 1000)
            QTimer::singleShot(0, this, [this] { keepOnScreen(m_panel.data()); });
        saveFrame();
        break;
    case QEvent::Hide:
        saveFrame();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ObjectGroupsFloatingPanelController::hidePanel()
{
    if (!m_panel)
        return;
    m_panel->hide();
    // The document window is activated so that the keyboard returns to it and not to whichever
    // window the desktop picks.
    if (QWidget* window = m_parentWindow.data()) {
        window->raise();
        window->activateWindow();
    }
}

// Shrinks the panel if its frame does not fit the area, then moves it inside. With 860 available
// and a title bar of 30, a panel 850 high is cut to 830, so that panel and frame together fill
// 860.
void ObjectGroupsFloatingPanelController::keepOnScreen(QWidget* panel)
{
    if (!panel)
        return;
    const QRect area = availableArea(panel);
    QRect frame = panel->frameGeometry();
    // What the window manager adds around the content. Zero in both directions is taken to mean
    // that the panel has not been framed yet.
    QSize margins = frame.size() - panel->size();
    // Before the window manager has framed the panel, its document window's frame is the
    // best guess of the frame it will get.
    if (margins.isNull() && m_parentWindow) {
        const QWidget* window = m_parentWindow.data();
        margins = window->frameGeometry().size() - window->size();
        frame.setSize(frame.size() + margins);
    }
    // A frame taller or wider than the area gives up content room first.
    const QSize fitting(std::min(panel->width(), area.width() - margins.width()),
                        std::min(panel->height(), area.height() - margins.height()));
    // The minimum size wins over the area, so on a very small screen the frame can still be too
    // large; onScreen() then keeps its top-left corner visible.
    if (fitting != panel->size())
        panel->resize(fitting.expandedTo(panel->minimumSize()));
    // Uses the panel's size after the resize above, not the frame read at the start, so the
    // shrunken panel is not moved further than needed.
    const QRect placed = onScreen(QRect(frame.topLeft(), panel->size() + margins), area);
    if (placed.topLeft() != frame.topLeft())
        panel->move(placed.topLeft());
}

// Writes only while the panel is visible, so the geometry of a hidden panel does not replace the
// last one seen by the user.
void ObjectGroupsFloatingPanelController::saveFrame() const
{
    if (m_panel && m_panel->isVisible())
        QSettings().setValue(frameSettingsKey(), m_panel->saveGeometry());
}

// Can be called without a panel. The closing document window calls it when the panel belongs to
// that window, before the window goes away.
void ObjectGroupsFloatingPanelController::close()
{
    if (m_panel) {
        // Has to come before hide(), because saveFrame() skips a hidden panel. The filter is
        // removed next, so hiding no longer reaches eventFilter().
        saveFrame();
        m_panel->removeEventFilter(this);
        m_panel->hide();
        m_panel->deleteLater();
    }
    // Cleared at once, although deleteLater() removes the widget only later; a call to
    // resolvedPanel() in between builds a new panel instead of returning the dying one.
    m_panel = nullptr;
    m_parentWindow = nullptr;
    m_content = nullptr;
    // Without a last size, the first fit of the next panel only grows it, which respects the
    // restored geometry.
    m_lastAutomaticContentSize.reset();
}
