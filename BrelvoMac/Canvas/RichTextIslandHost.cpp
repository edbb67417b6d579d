/*
 * Keeps an editor widget lying over the block being edited on the canvas. Each laidOut signal runs
 * update(), which fetches the layout, places the widget and then tells listeners what changed; a
 * move or resize of canvas or viewport goes straight to place(), which maps the stored layout
 * again. Canvas, viewport and widget are held by QPointer, so they may be destroyed first and are
 * tested before use.
 */
#include "BrelvoMac/Canvas/RichTextIslandHost.h"

#include <QEvent>
#include <QWidget>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"

RichTextIslandHost::RichTextIslandHost(InteractiveSlideCanvas* canvas, QWidget* viewport,
                                       QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_viewport(viewport)
{
    connect(canvas, &InteractiveSlideCanvas::laidOut, this, &RichTextIslandHost::update);
    // The canvas moves inside the viewport when it is scrolled or re-centred.
    canvas->installEventFilter(this);
    if (viewport)
        viewport->installEventFilter(this);
}

std::optional<RichTextEditorIslandLayout> RichTextIslandHost::layout() const
{
    return m_layout;
}

QRect RichTextIslandHost::islandGeometry() const
{
    if (!m_layout || !m_canvas || !m_viewport)
        return {};
    // The layout's origin lies kShadowRoom inside the canvas widget on both axes, so that margin
    // is added before mapping. mapTo() needs the viewport to be an ancestor of the canvas.
    const QPointF inCanvas =
        m_layout->islandRect.topLeft() +
        QPointF(InteractiveSlideCanvas::kShadowRoom, InteractiveSlideCanvas::kShadowRoom);
    const QPoint origin = m_canvas->mapTo(m_viewport, inCanvas.toPoint());
    return QRect(origin, m_layout->islandRect.size().toSize());
}

void RichTextIslandHost::setIslandWidget(QWidget* widget)
{
    if (m_widget == widget)
        return;
    // The replaced widget is hidden but stays a child of its parent; clearIslandWidget() is the
    // call that releases it.
    if (m_widget)
        m_widget->hide();
    m_widget = widget;
    // Changing the parent hides a widget, so place() has to follow to show it again.
    if (m_widget && m_viewport)
        m_widget->setParent(m_viewport);
    place();
}

QWidget* RichTextIslandHost::clearIslandWidget()
{
    // The host forgets the widget before detaching it. Without a parent it belongs to the caller,
    // who gets null if none was set.
    QWidget* widget = m_widget;
    m_widget = nullptr;
    if (widget) {
        widget->hide();
        widget->setParent(nullptr);
    }
    return widget;
}

std::optional<RichTextBlock> RichTextIslandHost::commit(const RichTextBlock& block,
                                                        const std::optional<TypingUndoEdit>& typing)
{
    if (!m_canvas)
        return std::nullopt;
    return m_canvas->commitRichTextBlock(block, typing);
}

void RichTextIslandHost::requestEndEditing()
{
    if (m_canvas)
        m_canvas->endRichTextEditing();
}

void RichTextIslandHost::leaveEditing()
{
    requestEndEditing();
    // The block stays selected and the keyboard goes back to the canvas, as before editing.
    if (m_canvas)
        m_canvas->setFocus(Qt::OtherFocusReason);
}

void RichTextIslandHost::update()
{
    const std::optional<RichTextEditorIslandLayout> now =
        m_canvas ? m_canvas->richTextIslandLayout() : std::nullopt;
    // The old state is compared before it is overwritten, and the widget is placed before any
    // signal, so slots see the new layout. Moving from block A to B sends islandChanged, from A to
    // none editingEnded, and an equal layout sends nothing.
    const bool wasEditing = m_layout.has_value();
    const bool changed = now != m_layout;
    m_layout = now;
    place();
    if (changed && now)
        emit islandChanged();
    if (wasEditing && !now)
        emit editingEnded();
}

void RichTextIslandHost::place()
{
    if (!m_widget)
        return;
    if (!m_layout) {
        m_widget->hide();
        return;
    }
    const QRect geometry = islandGeometry();
    if (m_widget->geometry() != geometry)
        m_widget->setGeometry(geometry);
    // Raising repaints the whole island and the canvas under it, so only when it is needed: on
    // every keystroke the host is updated again.
    const QWidget* parent = m_widget->parentWidget();
    // The last child in the parent's list is the topmost one, so a widget already there needs no
    // raising.
    if (m_widget->isHidden() || !parent || parent->children().last() != m_widget)
        m_widget->raise();
    m_widget->show();
}

bool RichTextIslandHost::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        (watched == m_canvas || watched == m_viewport))
        place();
    return QObject::eventFilter(watched, event);
}
