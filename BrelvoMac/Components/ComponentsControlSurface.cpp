/*
 * Shows the project's components as a list with an optional import and export toolbar, or an empty
 * state when there are none. The owner pushes state in through refresh, which stores it, works out
 * the selected group and rebuilds the list. Rows and cards are made on demand by builder callbacks
 * that read this stored state. User actions travel back as callbacks carrying a component id, and
 * changes to the project go through the editor source, which is called anew for each edit.
 * Selection and inspection live in the list widget, not here.
 */
#include "BrelvoMac/Components/ComponentsControlSurface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Components/CompactEmptyState.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/Components/ComponentLibraryRowList.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/ProjectMutationsComponents.h"

ComponentsControlSurface::ComponentsControlSurface(EditorSource editor, bool isCompact,
                                                   Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
    , m_isCompact(isCompact)
    , m_actions(std::move(actions))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(isCompact ? 8 : 12);

    // The toolbar depends on the actions given at construction; ones supplied later would get no
    // button. With neither action there is no toolbar at all.
    if (m_actions.importComponents || m_actions.exportComponents) {
        m_toolbar = new QWidget(this);
        auto* bar = new QHBoxLayout(m_toolbar);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->setSpacing(8);
        const auto addButton = [&](const QString& title, const QString& symbol,
                                   const std::function<void()>& action) {
            auto* button = new QToolButton(m_toolbar);
            button->setIcon(symbolIcon(symbol));
            button->setText(title);
            button->setToolTip(title);
            button->setAccessibleName(title);
            button->setToolButtonStyle(isCompact ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon);
            // The action is captured by value, because the reference parameter is gone by the time
            // the button is clicked.
            connect(button, &QToolButton::clicked, this, [action] { action(); });
            bar->addWidget(button);
            return button;
        };
        if (m_actions.importComponents)
            m_importButton =
                addButton(tr("Import Components"), QStringLiteral("square.and.arrow.down"),
                          m_actions.importComponents);
        if (m_actions.exportComponents)
            m_exportButton =
                addButton(tr("Export Components"), QStringLiteral("square.and.arrow.up"),
                          m_actions.exportComponents);
        bar->addStretch();
        layout->addWidget(m_toolbar);
    }

    if (isCompact)
        m_empty =
            new CompactEmptyState(QStringLiteral("square.stack.3d.up"), tr("No Project Components"),
                                  tr("Save a named slide group as a project component."), this);
    else
        m_empty = new EmptySidebarDestinationState(
            tr("No Project Components"),
            tr("Save a named slide group as a project component to reuse it across slides."), this);
    layout->addWidget(m_empty);

    // The builders capture this and read the members when they run, so rows made after a refresh
    // see its data without the builders being replaced.
    ComponentLibraryRowList::Builders builders;
    builders.makeRow = [this](const QString& id, QWidget* parent) { return makeRow(id, parent); };
    builders.inputs = [this](const CanvasComponent& component) {
        // Only whether a slide and a group are selected is passed on, not which ones. An absent
        // highlight compares unequal to every id.
        return ComponentLibraryRow::Inputs{component,
                                           m_inputs.project,
                                           m_inputs.managedFiles,
                                           m_inputs.selectedSlide.has_value(),
                                           m_selectedGroup.has_value(),
                                           false,
                                           m_inputs.highlightedComponentId == component.id,
                                           false};
    };
    builders.makeCard = [this](const CanvasComponent& component, QWidget* parent) {
        return makeCard(component, parent);
    };
    builders.rowActions = [this](const QString& id) { return rowActions(id); };
    m_list = new ComponentLibraryRowList(ComponentLibraryRow::Kind::project, isCompact,
                                         std::move(builders), this);
    layout->addWidget(m_list);
    layout->addStretch();
}

// Takes a function that yields the presenter, not the presenter itself; it is called for each
// confirmation, so the one in force at that time is used.
void ComponentsControlSurface::setAlertPresenter(std::function<WorkspaceAlertPresenter()> presenter)
{
    m_alerts = std::move(presenter);
}

const QList<CanvasComponent>& ComponentsControlSurface::components() const
{
    return m_inputs.project.componentLibrary.components;
}

std::optional<CanvasComponent> ComponentsControlSurface::component(const QString& id) const
{
    return m_list->component(id);
}

const std::optional<QString>& ComponentsControlSurface::selectedComponentId() const
{
    return m_list->selectedId();
}

const std::optional<QString>& ComponentsControlSurface::inspectedComponentId() const
{
    return m_list->inspectedId();
}

ComponentLibraryRow* ComponentsControlSurface::row(const QString& componentId) const
{
    return m_list->row(componentId);
}

ComponentInspectionCard* ComponentsControlSurface::card() const
{
    return m_list->card();
}

// Stores the inputs first, because components() and the builders read them. The selected group
// must also be set before rebuild, or rows would be built with the flag from the previous state.
void ComponentsControlSurface::refresh(const Inputs& inputs)
{
    m_inputs = inputs;
    // A highlight selects its component only when it changes. If "A" is highlighted, the user
    // picks B and another refresh still says "A", B stays selected.
    if (inputs.highlightedComponentId && inputs.highlightedComponentId != m_lastHighlight)
        m_list->setSelectedId(inputs.highlightedComponentId);
    // Stored even when empty, so a highlight that goes away and returns for the same component
    // selects it again.
    m_lastHighlight = inputs.highlightedComponentId;
    m_list->keepIds(components());
    // The pointer refers into the caller's inputs and is null without a selected slide; what is
    // kept is the resulting group.
    m_selectedGroup = ComponentLibrarySurfaces::selectedObjectGroup(
        inputs.selectedSlide ? &*inputs.selectedSlide : nullptr, inputs.selection);
    rebuild();
}

// The list and the empty state are never shown together. The export button may not exist, hence
// the test; import stays enabled because it makes sense in an empty project too.
void ComponentsControlSurface::rebuild()
{
    const bool empty = components().isEmpty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    if (m_exportButton)
        m_exportButton->setEnabled(!empty);
    m_list->show(components());
}

// Turns an action on a component into one without arguments. A missing action gives an empty
// function, so the receiver can tell that it is not offered. The component is looked up when the
// action runs: the callback gets its current data, and nothing happens if the id is no longer
// found.
std::function<void()>
ComponentsControlSurface::componentAction(const std::function<void(const CanvasComponent&)>& action,
                                          const QString& id)
{
    if (!action)
        return {};
    return [this, action, id] {
        if (const auto c = component(id))
            action(*c);
    };
}

ComponentListView* ComponentsControlSurface::listView() const
{
    return m_list->listView();
}

ComponentLibraryRow* ComponentsControlSurface::makeRow(const QString& id, QWidget* parent)
{
    return new ComponentLibraryRow(ComponentLibraryRow::Kind::project, m_isCompact, rowActions(id),
                                   parent);
}

// Each callback keeps its own copy of the id, since the reference passed in need not outlive this
// call. Lookups happen when a callback runs, so it doesn't hold on to an outdated component.
ComponentLibraryRow::Actions ComponentsControlSurface::rowActions(const QString& id)
{
    ComponentLibraryRow::Actions actions;
    actions.select = [this, id] { m_list->select(id); };
    actions.toggleDetails = [this, id] { m_list->toggleDetails(id); };
    actions.deleteComponent = [this, id] { requestDeletion(id); };
    actions.rename = [this, id](const QString& name) {
        // The inner function borrows id and name, so it has to run before perform returns.
        m_editor().perform(tr("Rename Component"), [&](ProjectEnvelope& envelope) {
            ProjectMutations::renameComponent(id, name, envelope);
        });
    };
    // Without a placement the position is left to the editor; the centred variant passes 0.5 for
    // both values.
    actions.insert = [this, id] { insert(id, std::nullopt); };
    actions.insertCentered = [this, id] { insert(id, CanvasComponentPlacement{0.5, 0.5}); };
    actions.replaceTemplate = [this, id] { requestTemplateReplacement(id); };
    actions.duplicate = [this, id] { duplicate(id, false); };
    actions.exportComponent = componentAction(m_actions.exportComponent, id);
    actions.saveToGlobal = componentAction(m_actions.saveToGlobal, id);
    return actions;
}

ComponentInspectionCard* ComponentsControlSurface::makeCard(const CanvasComponent& component,
                                                            QWidget* parent)
{
    // Copied because the callbacks outlive the component reference.
    const QString id = component.id;
    ComponentInspectionCard::Actions card;
    card.close = [this] { m_list->closeDetails(); };
    card.deleteComponent = [this, id] { requestDeletion(id); };
    card.insert = [this, id] { insert(id, std::nullopt); };
    card.insertCentered = [this, id] { insert(id, CanvasComponentPlacement{0.5, 0.5}); };
    card.replaceTemplate = [this, id] { requestTemplateReplacement(id); };
    // Passing true moves the inspection to the copy, whereas a row's duplicate leaves it where it
    // is.
    card.duplicate = [this, id] { duplicate(id, true); };
    card.exportComponent = componentAction(m_actions.exportComponent, id);
    card.saveToGlobal = componentAction(m_actions.saveToGlobal, id);
    // The slide and group flags are taken as they stand now, as with the rows.
    return new ComponentInspectionCard(
        ComponentInspectionCard::Kind::project, component, m_inputs.project, m_inputs.managedFiles,
        m_inputs.selectedSlide.has_value(), m_selectedGroup.has_value(), m_isCompact,
        std::move(card), parent);
}

// Does nothing without a selected slide. If the editor returns no result, the current selection is
// left alone; otherwise the inserted members become the selection, when the owner supplied a
// callback for that.
void ComponentsControlSurface::insert(const QString& id,
                                      std::optional<CanvasComponentPlacement> placement)
{
    if (!m_inputs.selectedSlide)
        return;
    // A copy, so the insertion and the selection name the same slide even if m_inputs is replaced
    // in between.
    const QString slideId = m_inputs.selectedSlide->id;
    const auto result = m_editor().insertComponent(id, slideId, placement);
    if (result && m_actions.selectObjects)
        m_actions.selectObjects(
            ComponentLibrarySurfaces::insertedSelection(result->members, slideId));
}

void ComponentsControlSurface::duplicate(const QString& id, bool fromCard)
{
    // The editor returns the id of the copy, or nothing, in which case selection and inspection
    // stay as they were.
    const auto copy = m_editor().duplicateComponent(id);
    if (!copy)
        return;
    m_list->setSelectedId(copy);
    if (fromCard)
        m_list->setInspectedId(copy);
    // Runs last so the list is shown with the new selection. It draws from m_inputs, so the copy
    // appears once a refresh has supplied the changed project.
    rebuild();
}

// Needs a selected slide, a selected group and a known component, and otherwise returns without
// asking. The row is selected before the alert so the user sees which component is meant.
void ComponentsControlSurface::requestTemplateReplacement(const QString& id)
{
    const auto target = component(id);
    if (!m_inputs.selectedSlide || !m_selectedGroup || !target)
        return;
    m_list->setSelectedId(id);
    // Keeps ids and names as they are now. The selection may change while the alert is open, but
    // the replacement still uses the group and slide that the message was made from.
    const ComponentLibrarySurfaces::TemplateReplacementRequest request{
        id,
        target->name,
        m_selectedGroup->id,
        m_selectedGroup->name,
        m_inputs.selectedSlide->id,
        m_inputs.selectedSlide->title};
    const WorkspaceAlert alert = WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::warning, tr("Replace Component Template?"),
        ComponentLibrarySurfaces::templateReplacementMessage(request), tr("Replace Template"),
        WorkspaceAlert::Role::destructive, false);
    const WorkspaceAlertPresenter presenter = m_alerts ? m_alerts() : WorkspaceAlertPresenter();
    // Result 0 is the confirming choice; any other leaves the template as it is.
    if (presenter.present(alert) != 0)
        return;
    // Selected again, since the selection may have moved while the alert was up.
    m_list->setSelectedId(request.componentId);
    m_editor().replaceComponentFromObjectGroup(request.componentId, request.objectGroupId,
                                               request.slideId);
}

// Asks before removing, and skips the question if the component is already gone. Only result 0
// removes it; the row disappears with a later rebuild from the changed project, not through this
// method.
void ComponentsControlSurface::requestDeletion(const QString& id)
{
    if (!component(id))
        return;
    const WorkspaceAlert alert =
        WorkspaceAlert::confirmation(WorkspaceAlert::Icon::warning, tr("Delete Component?"),
                                     tr("Inserted component instances will stay on their slides."),
                                     tr("Delete"), WorkspaceAlert::Role::destructive, false);
    const WorkspaceAlertPresenter presenter = m_alerts ? m_alerts() : WorkspaceAlertPresenter();
    if (presenter.present(alert) == 0)
        m_editor().removeComponent(id);
}
