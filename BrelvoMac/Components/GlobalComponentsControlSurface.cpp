/*
 * Shows a list of components together with an empty state and a load failure notice, and turns
 * clicks in rows and cards into the owner's callbacks. refresh() stores the project and files
 * before it updates the list, because the list's builders read those members. The callbacks carry
 * a component id and look the component up when they run, so a click on one that has gone does
 * nothing. Selection and inspection live in the row list, which this widget asks for them.
 */
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"

#include <QVBoxLayout>

#include "BrelvoMac/Components/CompactEmptyState.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/Components/ComponentLibraryRowList.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"

// The compact flag picks the widget class of both notices, the spacing and the form of the rows,
// and is fixed for the widget's lifetime.
GlobalComponentsControlSurface::GlobalComponentsControlSurface(bool isCompact, Actions actions,
                                                               QWidget* parent)
    : QWidget(parent)
    , m_isCompact(isCompact)
    , m_actions(std::move(actions))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(isCompact ? 8 : 12);
    if (isCompact)
        m_empty = new CompactEmptyState(
            QStringLiteral("books.vertical"), tr("No Global Components"),
            tr("Save project components here to reuse them across projects."), this);
    else
        m_empty = new EmptySidebarDestinationState(
            tr("No Global Components"),
            tr("Save project components to the global library to reuse them across projects."),
            this);
    layout->addWidget(m_empty);
    const QString warning = QStringLiteral("exclamationmark.triangle");
    if (isCompact) {
        m_failure = new CompactEmptyState(warning, {}, {}, this);
    } else {
        auto* failure = new EmptySidebarDestinationState({}, {}, this);
        failure->setSymbol(warning);
        m_failure = failure;
    }
    // Created without texts, so it stays hidden until refresh() brings a failure to fill it.
    m_failure->hide();
    layout->addWidget(m_failure);
    ComponentLibraryRowList::Builders builders;
    builders.makeRow = [this](const QString& id, QWidget* parent) { return makeRow(id, parent); };
    // Reads the members when called, so a row gets the project and files of the latest refresh().
    builders.inputs = [this](const CanvasComponent& component) {
        return ComponentLibraryRow::Inputs{component, m_project, m_managedFiles, false,
                                           false,     false,     false,          false};
    };
    builders.makeCard = [this](const CanvasComponent& component, QWidget* parent) {
        return makeCard(component, parent);
    };
    builders.rowActions = [this](const QString& id) { return rowActions(id); };
    m_list = new ComponentLibraryRowList(ComponentLibraryRow::Kind::global, isCompact,
                                         std::move(builders), this);
    layout->addWidget(m_list);
    layout->addStretch();
}

void GlobalComponentsControlSurface::setAlertPresenter(
    std::function<WorkspaceAlertPresenter()> presenter)
{
    // Kept as a function and called at the time of a deletion, so the presenter is the one current
    // then.
    m_alerts = std::move(presenter);
}

const std::optional<QString>& GlobalComponentsControlSurface::selectedComponentId() const
{
    return m_list->selectedId();
}

const std::optional<QString>& GlobalComponentsControlSurface::inspectedComponentId() const
{
    return m_list->inspectedId();
}

ComponentLibraryRow* GlobalComponentsControlSurface::row(const QString& componentId) const
{
    return m_list->row(componentId);
}

ComponentInspectionCard* GlobalComponentsControlSurface::card() const
{
    return m_list->card();
}

void GlobalComponentsControlSurface::refresh(
    const Project& project, const QList<CanvasComponent>& components,
    const ManagedFileMap& managedFiles,
    const std::optional<ComponentLibrarySurfaces::LoadFailureNotice>& failure)
{
    // Compares with the components still in the list, so it must come before show() replaces them.
    // The first refresh skips it, as nothing has been shown yet.
    if (m_shown && components != m_list->components())
        m_list->keepIds(components);
    m_shown = true;
    m_project = project;
    m_managedFiles = managedFiles;
    // Texts are set when a failure appears or changes. If the same failure returns after a
    // successful load, m_shownFailure was emptied in between and the texts are set again.
    if (failure != m_shownFailure && failure) {
        // The two notice classes are held as a plain QWidget, so the cast finds which one the
        // constructor made.
        if (auto* compact = qobject_cast<CompactEmptyState*>(m_failure))
            compact->setTexts(failure->title, failure->message);
        else if (auto* full = qobject_cast<EmptySidebarDestinationState*>(m_failure))
            full->setTexts(failure->title, failure->message);
    }
    m_shownFailure = failure;
    m_failure->setVisible(failure.has_value());
    // A failure takes the place of the empty state: no components and a failure show the notice
    // alone, while three components and a failure show the notice above the list.
    m_empty->setVisible(components.isEmpty() && !failure);
    m_list->setVisible(!components.isEmpty());
    // Comes last, once the members that the builders read are up to date.
    m_list->show(components);
}

// Selects the row first, so the selection moves even when the component is missing or the owner
// set no action.
void GlobalComponentsControlSurface::call(const std::function<void(const CanvasComponent&)>& action,
                                          const QString& id)
{
    m_list->select(id);
    if (const auto c = m_list->component(id); c && action)
        action(*c);
}

ComponentListView* GlobalComponentsControlSurface::listView() const
{
    return m_list->listView();
}

ComponentLibraryRow* GlobalComponentsControlSurface::makeRow(const QString& id, QWidget* parent)
{
    return new ComponentLibraryRow(ComponentLibraryRow::Kind::global, m_isCompact, rowActions(id),
                                   parent);
}

// Each closure holds its own copy of the id, since it runs long after the reference passed in has
// ended.
ComponentLibraryRow::Actions GlobalComponentsControlSurface::rowActions(const QString& id)
{
    ComponentLibraryRow::Actions actions;
    actions.select = [this, id] { m_list->select(id); };
    actions.toggleDetails = [this, id] { m_list->toggleDetails(id); };
    actions.addToProject = [this, id] { call(m_actions.addToProject, id); };
    actions.exportComponent = [this, id] { call(m_actions.exportComponent, id); };
    actions.deleteComponent = [this, id] { requestDeletion(id); };
    return actions;
}

ComponentInspectionCard* GlobalComponentsControlSurface::makeCard(const CanvasComponent& component,
                                                                  QWidget* parent)
{
    // Copied out for the closures, which outlive the component reference; they look the component
    // up again instead of using the one the card was built from.
    const QString id = component.id;
    ComponentInspectionCard::Actions card;
    card.close = [this] { m_list->closeDetails(); };
    card.addToProject = [this, id] { call(m_actions.addToProject, id); };
    card.exportComponent = [this, id] { call(m_actions.exportComponent, id); };
    card.deleteComponent = [this, id] { requestDeletion(id); };
    return new ComponentInspectionCard(ComponentInspectionCard::Kind::global, component, m_project,
                                       m_managedFiles, false, false, m_isCompact, std::move(card),
                                       parent);
}

void GlobalComponentsControlSurface::requestDeletion(const QString& id)
{
    m_list->select(id);
    // Looked up before the question is asked, so the component handed on is the one the user
    // chose.
    const auto target = m_list->component(id);
    if (!target)
        return;
    const WorkspaceAlert alert = WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::warning, tr("Delete Global Component?"),
        tr("Projects that already copied this component will not change."), tr("Delete"),
        WorkspaceAlert::Role::destructive, false);
    // Without a presenter source a default-constructed presenter is asked.
    const WorkspaceAlertPresenter presenter = m_alerts ? m_alerts() : WorkspaceAlertPresenter();
    // A result of 0 is taken as the user's consent; with any other the component is left alone.
    if (presenter.present(alert) == 0 && m_actions.deleteComponent)
        m_actions.deleteComponent(*target);
}
