#include <QAccessible>
#include <QKeyEvent>

#include <utility>

#include "BrelvoMac/Canvas/CanvasAccessibility.h"
#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/TypingUndoKeystroke.h"
#include "canvas/SelectionAffordancePainter.h"
#include "model/TextUtilities.h"

// The canvas's keyboard and what screen readers hear of it; its painting and pointer are in
// InteractiveSlideCanvas.cpp.

namespace {

// What a screen reader calls a rich-text block or an icon: its kind and its text, its name or
// its symbol, as the overlays name the other kinds.
QString accessibleLabel(const Slide& slide, const CanvasHitTarget& target)
{
    if (target.kind == CanvasHitTargetKind::richTextBlock) {
        for (const RichTextBlock& block : slide.richTextBlocks) {
            if (block.id != target.id)
                continue;
            QString text = trimmedWhitespaceAndNewlines(block.text);
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text = firstGraphemeClusters(text, CanvasObjectSelectionOverlay::kTextLabelLength);
            if (!text.isEmpty())
                return QStringLiteral("Rich text block ") + text;
        }
        return QStringLiteral("Rich text block");
    }
    for (const IconOverlay& icon : slide.iconOverlays) {
        if (icon.id != target.id)
            continue;
        if (icon.provider == IconOverlayProvider::emoji)
            return QStringLiteral("Emoji ") + icon.symbolName;
        const QString name =
            icon.objectName && !trimmedWhitespaceAndNewlines(*icon.objectName).isEmpty()
                ? *icon.objectName
                : icon.symbolName;
        return QStringLiteral("Icon ") + name + QStringLiteral(", ") + displayName(icon.provider);
    }
    return QStringLiteral("Icon");
}

} // namespace

QList<CanvasAccessibleObject> InteractiveSlideCanvas::accessibleObjects() const
{
    if (!m_slide || m_mode != StoryboardPreviewMode::edit)
        return {};
    QList<CanvasAccessibleObject> objects;
    const QPointF origin = widgetPoint(QPointF(0, 0));
    for (CanvasOverlayMember member : {CanvasOverlayMember::shape, CanvasOverlayMember::text,
                                       CanvasOverlayMember::mediaOverlay}) {
        const CanvasObjectSelectionOverlay overlay = selectionOverlay(member);
        for (const CanvasOverlayTarget& target : overlay.targets()) {
            CanvasAccessibleObject object;
            object.key = QString::number(int(member)) + u'/' + target.id;
            object.label = overlay.accessibilityLabel(target);
            object.value = overlay.accessibilityValue(target);
            object.hint = overlay.accessibilityHint(target);
            object.rect = overlay.displayRect(target).translated(origin);
            object.isSelected = object.value == QStringLiteral("Selected");
            object.isLocked = target.isLocked;
            objects.append(object);
        }
    }
    // Rich text and icons have no overlay of their own; their hit targets place them.
    const CanvasSelection selection = m_host.gestures.canvasSelection
                                          ? m_host.gestures.canvasSelection()
                                          : CanvasSelection::none();
    const Slide live = m_router->liveSlide();
    const QList<CanvasHitTarget> targets = m_router->resolver().allTargets(live, m_router->size());
    for (const CanvasHitTargetKind kind :
         {CanvasHitTargetKind::richTextBlock, CanvasHitTargetKind::iconOverlay}) {
        for (const CanvasHitTarget& target : targets) {
            if (target.kind != kind)
                continue;
            CanvasAccessibleObject object;
            object.key = QStringLiteral("hit/") + QString::number(int(kind)) + u'/' + target.id;
            object.label = accessibleLabel(live, target);
            const CanvasSelection own = target.selection();
            object.isSelected = selection.kind == own.kind && selection.objectId == own.objectId;
            object.value =
                object.isSelected ? QStringLiteral("Selected") : QStringLiteral("Not selected");
            const QString noun = kind == CanvasHitTargetKind::iconOverlay
                                     ? QStringLiteral("icon")
                                     : QStringLiteral("rich text block");
            object.hint = target.isLocked ? QStringLiteral("Locked ") + noun
                                          : QStringLiteral("Drag to move the ") + noun;
            object.rect = target.rect.translated(origin);
            object.isLocked = target.isLocked;
            objects.append(object);
        }
    }
    for (const CanvasObjectResizeHandle& handle : m_router->selectedObjectResizeHandles()) {
        CanvasAccessibleObject object;
        object.key = QStringLiteral("handle/") + handle.id();
        object.label = SelectionAffordancePainter::handleAccessibilityLabel(handle);
        object.hint = SelectionAffordancePainter::handleAccessibilityHint();
        object.rect = SelectionAffordancePainter::handleHitRect(handle.position).translated(origin);
        object.isHandle = true;
        objects.append(object);
    }
    return objects;
}

bool InteractiveSlideCanvas::event(QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        keyboardEvent(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::event(event);
}

namespace {

bool isPlain(const QKeyEvent* key)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Shift+F10 opens the context menu, as the Menu key does (which arrives as its own event).
bool isMenuKey(const QKeyEvent* key)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier &&
           key->key() == Qt::Key_F10;
}

bool isEditKey(const QKeyEvent* key)
{
    return isPlain(key) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                            key->key() == Qt::Key_F2);
}

} // namespace

bool InteractiveSlideCanvas::editsSelectedText(const QKeyEvent* key) const
{
    if (!takesPointer() || !m_host.editText)
        return false;
    const CanvasSelection selection = m_host.gestures.canvasSelection();
    // Return opens any object as a double-click does; F2 stays the slide's Rename off text.
    if (key->key() != Qt::Key_F2 && selection.isObject())
        return true;
    return selection.kind == CanvasSelection::Kind::textBlock ||
           selection.kind == CanvasSelection::Kind::richTextBlock;
}

bool InteractiveSlideCanvas::keyboardEvent(QKeyEvent* key)
{
    if (key->type() == QEvent::ShortcutOverride) {
        // Escape goes on to the window's Deselect Object; the next Tab then leaves the canvas.
        if (key->key() == Qt::Key_Escape && isPlain(key))
            m_tabLeaves = true;
        if (isMenuKey(key) && takesPointer() && m_host.showContextMenu) {
            key->accept();
            return true;
        }
        // F2 edits the selected block's text here, not the slide's title.
        if (isEditKey(key) && editsSelectedText(key)) {
            key->accept();
            return true;
        }
        return false;
    }
    const bool isTab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    if (isTab && (key->modifiers() & Qt::ControlModifier)) {
        m_tabLeaves = false;
        focusNextPrevChild(!back);
        key->accept();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        m_tabLeaves = true;
        return false;
    }
    if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt ||
        key->key() == Qt::Key_Meta)
        return false;
    const bool leaves = std::exchange(m_tabLeaves, false);
    if (isTab && !leaves && !(key->modifiers() & Qt::AltModifier) && takesPointer() &&
        !m_router->isPointerDown() &&
        // Tab walks the objects before it moves the focus on, which it does past either end.
        m_router->selectAdjacentObject(back ? CanvasObjectCycleDirection::previous
                                            : CanvasObjectCycleDirection::next)) {
        key->accept();
        return true;
    }
    if (isMenuKey(key) && takesPointer() && m_host.showContextMenu) {
        showKeyboardContextMenu();
        key->accept();
        return true;
    }
    if (isEditKey(key) && editsSelectedText(key) &&
        m_host.editText(m_host.gestures.canvasSelection())) {
        key->accept();
        return true;
    }
    return false;
}

void InteractiveSlideCanvas::keyPressEvent(QKeyEvent* event)
{
    if (takesPointer()) {
        if (const std::optional<QSizeF> step =
                CanvasKeyboardNavigation::nudgeStep(event->key(), event->modifiers())) {
            if (m_router->nudgeSelection(*step, event->modifiers(), TypingUndoKeystroke::now())) {
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void InteractiveSlideCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_tabLeaves = false;
    update();
    // After the canvas's own focus event, which the widget sends once this returns.
    m_announcedSelection.reset();
    scheduleSelectionAnnouncement();
}

void InteractiveSlideCanvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void InteractiveSlideCanvas::scheduleSelectionAnnouncement()
{
    if (m_announcementPending)
        return;
    m_announcementPending = true;
    QMetaObject::invokeMethod(
        this, [this] { announceSelection(); }, Qt::QueuedConnection);
}

void InteractiveSlideCanvas::announceSelection()
{
    m_announcementPending = false;
    const CanvasSelection selection = m_host.gestures.canvasSelection
                                          ? m_host.gestures.canvasSelection()
                                          : CanvasSelection::none();
    const bool wasAnnounced = m_announcedSelection.has_value();
    m_announcedSelection = selection.storageValue();
    if (!hasFocus() || !QAccessible::isActive())
        return;
    auto* canvas = dynamic_cast<InteractiveSlideCanvasAccessible*>(
        QAccessible::queryAccessibleInterface(this));
    QAccessibleInterface* child = canvas ? canvas->selectedChild() : nullptr;
    // Once the selection is cleared the reader is back on the canvas itself.
    if (!child && !(wasAnnounced && canvas))
        return;
    QAccessibleEvent focus(child ? child : canvas, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void InteractiveSlideCanvas::announceChanges(bool slideChanged)
{
    if (!QAccessible::isActive())
        return;
    if (auto* canvas = dynamic_cast<InteractiveSlideCanvasAccessible*>(
            QAccessible::queryAccessibleInterface(this)))
        canvas->announceChanges(accessibleObjects(), slideChanged);
}
