/*
 * Shows a library's components as rows in a vertical layout, with an inspection card for the
 * inspected one. With m_listView set, the rows are model data in a single view and the card floats
 * over room reserved there; without it, row widgets are kept by id in m_rows and the card sits in
 * the layout. show() stores the components and rebuild() draws them, marking rows from
 * m_selectedId and m_inspectedId, so ids set directly appear at the next redraw.
 */
#include "BrelvoMac/Components/ComponentLibraryRowList.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "BrelvoMac/Components/ComponentEnvironment.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/ObjectsPanel/ComponentListView.h"
#include "model/ComponentInspectionSummary.h"
#include "model/ComponentLibrarySurfaces.h"

namespace {

// Puts `widget`, then its own controls in the order they were made, right after `previous` in
// the window's Tab order; returns the last of them. Rows made after the page's other controls
// otherwise join the chain at the window's end.
QWidget* chainAfter(QWidget* previous, QWidget* widget)
{
    QWidget::setTabOrder(previous, widget);
    previous = widget;
    // The search is recursive, so controls nested in inner containers join the chain too. Children
    // without Qt::TabFocus, such as plain labels, are passed over.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::TabFocus) {
            QWidget::setTabOrder(previous, child);
            previous = child;
        }
    }
    return previous;
}

} // namespace

ComponentLibraryRowList::ComponentLibraryRowList(ComponentLibraryRow::Kind kind, bool isCompact,
                                                 Builders builders, QWidget* parent)
    : QWidget(parent)
    , m_builders(std::move(builders))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(isCompact ? 7 : 10);
    // The member is tested because the parameter has been moved from by now. A compact list
    // without rowActions falls back to row widgets, which is why later code branches on m_listView
    // and not on compactness.
    if (isCompact && m_builders.rowActions) {
        m_listView = new ComponentListView(kind, this);
        m_listView->setActions(m_builders.rowActions);
        connect(m_listView, &ComponentListView::detailsRoomMoved, this,
                &ComponentLibraryRowList::placeCard);
    }
}

void ComponentLibraryRowList::showRows()
{
    QList<ComponentListModel::Row> rows;
    rows.reserve(m_components.size());
    const bool global = m_listView->kind() == ComponentLibraryRow::Kind::global;
    bool projectSet = false;
    for (const CanvasComponent& component : std::as_const(m_components)) {
        const ComponentLibraryRow::Inputs inputs = m_builders.inputs(component);
        // The view takes one project for all its rows, from the first component's inputs. With no
        // components setProject is not called.
        if (!projectSet) {
            m_listView->setProject(inputs.project, inputs.managedFiles);
            projectSet = true;
        }
        ComponentListModel::Row row;
        row.component = component;
        if (global) {
            const ComponentInspectionSummary summary{component, ComponentEnvironment::cached()};
            row.contents = summary.contentsText();
            row.origin = ComponentLibraryRowTexts::globalSourceText();
            row.dependencies = ComponentLibraryRowTexts::globalDependencyText(summary);
            row.dependencyToolTip = summary.dependencyText();
        } else {
            // Only the contents text is read from this summary, so an empty environment will do;
            // the dependency text comes from the component itself.
            const ComponentInspectionSummary summary{component, {}};
            row.contents = summary.contentsText();
            row.origin = ComponentLibraryRowTexts::sourceText(component);
            row.dependencies = ComponentLibraryRowTexts::projectDependencyText(component);
            row.dependencyToolTip = row.dependencies;
        }
        row.hasSelectedSlide = inputs.hasSelectedSlide;
        row.hasSelectedObjectGroup = inputs.hasSelectedObjectGroup;
        row.isHighlighted = inputs.isHighlighted;
        // An empty optional equals no id, so with nothing selected or inspected these come out
        // false for every row.
        row.isSelected = m_selectedId == component.id;
        row.isShowingDetails = m_inspectedId == component.id;
        rows << std::move(row);
    }
    m_listView->listModel()->setRows(std::move(rows));
    m_listView->updateGeometry();
}

std::optional<CanvasComponent> ComponentLibraryRowList::component(const QString& id) const
{
    for (const CanvasComponent& component : m_components) {
        if (component.id == id)
            return component;
    }
    return std::nullopt;
}

void ComponentLibraryRowList::keepIds(const QList<CanvasComponent>& components)
{
    // Only the two ids change here. m_components and the visible rows stay as they are until the
    // caller redraws.
    m_selectedId = ComponentLibrarySurfaces::keptId(m_selectedId, components);
    m_inspectedId = ComponentLibrarySurfaces::keptId(m_inspectedId, components);
}

void ComponentLibraryRowList::show(const QList<CanvasComponent>& components)
{
    m_components = components;
    rebuild();
}

void ComponentLibraryRowList::clearLayout()
{
    // Deletion is deferred so that a call coming from the card itself can return before the card
    // goes. It is hidden at once, as it would otherwise stay visible until the event loop runs.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    // takeAt hands over the layout item, not its widget, so deleting it leaves the row widgets
    // alive as children of this list.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
}

void ComponentLibraryRowList::rebuild()
{
    if (m_listView) {
        clearLayout();
        showRows();
        m_layout->addWidget(m_listView);
        for (const CanvasComponent& component : std::as_const(m_components)) {
            if (m_inspectedId == component.id) {
                // Out of the layout: the list leaves room for it under its row.
                m_card = m_builders.makeCard(component, this);
                m_card->show();
                // The card and the list view are siblings that overlap, so the card must be on
                // top.
                m_card->raise();
            }
        }
        // Also needed when no card was made: it then takes back the room left by the previous one.
        placeCard();
        return;
    }
    QSet<QString> ids;
    for (const CanvasComponent& component : std::as_const(m_components))
        ids.insert(component.id);
    // Rows whose component is gone are dropped before the layout is refilled. erase() returns the
    // next iterator, so the loop advances by hand only for rows that stay.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
    clearLayout();

    // The rows follow the page's own controls, which precede this list.
    QWidget* previous = this;
    for (const CanvasComponent& component : std::as_const(m_components)) {
        const QString& id = component.id;
        // A kept row is reused with its focus and half-typed name; makeRow runs just for ids seen
        // for the first time.
        ComponentLibraryRow* row = m_rows.value(id);
        if (!row) {
            row = m_builders.makeRow(id, this);
            m_rows.insert(id, row);
        }
        ComponentLibraryRow::Inputs inputs = m_builders.inputs(component);
        inputs.isSelected = m_selectedId == id;
        inputs.isShowingDetails = m_inspectedId == id;
        row->setInputs(inputs);
        m_layout->addWidget(row);
        row->show();
        // The chain is laid again on each rebuild, since the components' order may have changed
        // and the card may be new.
        previous = chainAfter(previous, row);
        if (m_inspectedId == id) {
            m_card = m_builders.makeCard(component, this);
            m_layout->addWidget(m_card);
            previous = chainAfter(previous, m_card);
        }
    }
}

void ComponentLibraryRowList::select(const QString& id)
{
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    if (m_listView) {
        showRows();
        return;
    }
    // Works on a copy of the inputs each row already has, so everything but the selection stays as
    // of the last rebuild and the card is left alone.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        ComponentLibraryRow::Inputs inputs = it.value()->inputs();
        inputs.isSelected = it.key() == id;
        it.value()->setInputs(inputs);
    }
}

void ComponentLibraryRowList::toggleDetails(const QString& id)
{
    m_selectedId = id;
    // With "a" inspected, toggling "a" leaves none inspected, while toggling "b" moves the card to
    // "b".
    m_inspectedId = ComponentLibrarySurfaces::toggledId(m_inspectedId, id);
    rebuild();
    // No card exists after closing, or when the id is not among m_components, and then there is
    // nothing to scroll to.
    if (m_card)
        revealCard();
}

void ComponentLibraryRowList::placeCard()
{
    if (!m_listView)
        return;
    if (!m_card || !m_inspectedId) {
        m_listView->setDetailsRoom({}, 0);
        return;
    }
    // The width is settled first because the height of a card with wrapped text depends on it.
    const int width = m_listView->viewport()->width() - 2 * m_listView->spacing();
    const int height =
        m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    m_listView->setDetailsRoom(*m_inspectedId, height);
    // The room is in the list view's coordinates and the card is a child of this widget, hence the
    // shift by the view's position. An empty room leaves the card where it was.
    const QRect room = m_listView->detailsRoom();
    if (!room.isEmpty())
        m_card->setGeometry(room.translated(m_listView->pos()));
}

void ComponentLibraryRowList::revealCard()
{
    // The card is the timer's context object, so if a rebuild deletes it first the callback is not
    // run.
    QTimer::singleShot(0, m_card, [card = m_card] {
        // Pending layout requests are delivered now; otherwise the positions below could predate
        // the card's insertion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollArea* area = nullptr;
        for (QWidget* above = card->parentWidget(); above && !area; above = above->parentWidget())
            area = qobject_cast<QScrollArea*>(above);
        if (!area || !area->widget())
            return;
        // The whole card where it fits, else its top, just under its row.
        constexpr int margin = 8;
        const QRect shown(card->mapTo(area->widget(), QPoint()), card->size());
        QScrollBar* bar = area->verticalScrollBar();
        const int top = shown.top() - margin;
        // The largest scroll value that hides none of the card's lower edge; the 1 is there
        // because QRect::bottom() is top + height - 1. A card at 500, 200 high, in a 400 high
        // viewport gives top 492 and bottom 308, so a bar at 0 moves to 308 and one at 600 to 492.
        // At 600 high, bottom is 708 and the smaller 492 wins, showing the card's top.
        const int bottom = shown.bottom() + 1 + margin - area->viewport()->height();
        if (bar->value() > top)
            bar->setValue(top);
        else if (bar->value() < bottom)
            bar->setValue(std::min(bottom, top));
    });
}

void ComponentLibraryRowList::closeDetails()
{
    // The selection is kept; only the card goes.
    m_inspectedId.reset();
    rebuild();
}
