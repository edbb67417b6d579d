#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"

#include <QVBoxLayout>

#include "BrelvoMac/Components/CompactEmptyState.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "model/ComponentLibrarySurfaces.h"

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
    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(isCompact ? 7 : 10);
    layout->addWidget(m_list);
    layout->addStretch();
}

void GlobalComponentsControlSurface::setAlertPresenter(
    std::function<WorkspaceAlertPresenter()> presenter)
{
    m_alerts = std::move(presenter);
}

std::optional<CanvasComponent> GlobalComponentsControlSurface::component(const QString& id) const
{
    for (const CanvasComponent& component : m_components) {
        if (component.id == id)
            return component;
    }
    return std::nullopt;
}

void GlobalComponentsControlSurface::refresh(const Project& project,
                                             const QList<CanvasComponent>& components,
                                             const ManagedFileMap& managedFiles)
{
    if (m_shown && components != m_components) {
        m_selectedId = ComponentLibrarySurfaces::keptId(m_selectedId, components);
        m_inspectedId = ComponentLibrarySurfaces::keptId(m_inspectedId, components);
    }
    m_shown = true;
    m_project = project;
    m_components = components;
    m_managedFiles = managedFiles;
    rebuild();
}

void GlobalComponentsControlSurface::call(const std::function<void(const CanvasComponent&)>& action,
                                          const QString& id)
{
    select(id);
    if (const auto c = component(id); c && action)
        action(*c);
}

void GlobalComponentsControlSurface::rebuild()
{
    m_empty->setVisible(m_components.isEmpty());
    m_list->setVisible(!m_components.isEmpty());
    QSet<QString> ids;
    for (const CanvasComponent& component : std::as_const(m_components))
        ids.insert(component.id);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    while (m_listLayout->count() > 0)
        delete m_listLayout->takeAt(0);

    for (const CanvasComponent& component : std::as_const(m_components)) {
        const QString id = component.id;
        ComponentLibraryRow* row = m_rows.value(id);
        if (!row) {
            ComponentLibraryRow::Actions actions;
            actions.select = [this, id] { select(id); };
            actions.toggleDetails = [this, id] {
                m_selectedId = id;
                m_inspectedId = ComponentLibrarySurfaces::toggledId(m_inspectedId, id);
                rebuild();
            };
            actions.addToProject = [this, id] { call(m_actions.addToProject, id); };
            actions.exportComponent = [this, id] { call(m_actions.exportComponent, id); };
            actions.deleteComponent = [this, id] { requestDeletion(id); };
            row = new ComponentLibraryRow(ComponentLibraryRow::Kind::global, m_isCompact,
                                          std::move(actions), m_list);
            m_rows.insert(id, row);
        }
        row->setInputs({component, m_project, m_managedFiles, false, false, m_selectedId == id,
                        false, m_inspectedId == id});
        m_listLayout->addWidget(row);
        row->show();
        if (m_inspectedId == id) {
            ComponentInspectionCard::Actions card;
            card.close = [this] {
                m_inspectedId.reset();
                rebuild();
            };
            card.addToProject = [this, id] { call(m_actions.addToProject, id); };
            card.exportComponent = [this, id] { call(m_actions.exportComponent, id); };
            card.deleteComponent = [this, id] { requestDeletion(id); };
            m_card = new ComponentInspectionCard(ComponentInspectionCard::Kind::global, component,
                                                 m_project, m_managedFiles, false, false,
                                                 m_isCompact, std::move(card), m_list);
            m_listLayout->addWidget(m_card);
        }
    }
}

void GlobalComponentsControlSurface::select(const QString& id)
{
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        ComponentLibraryRow::Inputs inputs = it.value()->inputs();
        inputs.isSelected = it.key() == id;
        it.value()->setInputs(inputs);
    }
}

void GlobalComponentsControlSurface::requestDeletion(const QString& id)
{
    select(id);
    const auto target = component(id);
    if (!target)
        return;
    const WorkspaceAlert alert = WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::warning, tr("Delete Global Component?"),
        tr("Projects that already copied this component will not change."), tr("Delete"),
        WorkspaceAlert::Role::destructive, false);
    const WorkspaceAlertPresenter presenter = m_alerts ? m_alerts() : WorkspaceAlertPresenter();
    if (presenter.present(alert) == 0 && m_actions.deleteComponent)
        m_actions.deleteComponent(*target);
}
