#include "BrelvoMac/Components/ComponentsControlSurface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Components/CompactEmptyState.h"
#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "BrelvoMac/Components/ComponentLibraryRow.h"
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

    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(isCompact ? 7 : 10);
    layout->addWidget(m_list);
    layout->addStretch();
}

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
    for (const CanvasComponent& component : components()) {
        if (component.id == id)
            return component;
    }
    return std::nullopt;
}

void ComponentsControlSurface::refresh(const Inputs& inputs)
{
    m_inputs = inputs;
    if (inputs.highlightedComponentId && inputs.highlightedComponentId != m_lastHighlight)
        m_selectedId = inputs.highlightedComponentId;
    m_lastHighlight = inputs.highlightedComponentId;
    m_selectedId = ComponentLibrarySurfaces::keptId(m_selectedId, components());
    m_inspectedId = ComponentLibrarySurfaces::keptId(m_inspectedId, components());
    m_selectedGroup = ComponentLibrarySurfaces::selectedObjectGroup(
        inputs.selectedSlide ? &*inputs.selectedSlide : nullptr, inputs.selection);
    rebuild();
}

void ComponentsControlSurface::rebuild()
{
    const bool empty = components().isEmpty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    if (m_exportButton)
        m_exportButton->setEnabled(!empty);

    // Rows live as long as their component, so a name being typed survives redraws.
    QSet<QString> ids;
    for (const CanvasComponent& component : components())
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

    const bool hasSlide = m_inputs.selectedSlide.has_value();
    for (const CanvasComponent& entry : components()) {
        const QString id = entry.id;
        ComponentLibraryRow* row = m_rows.value(id);
        if (!row) {
            ComponentLibraryRow::Actions actions;
            actions.select = [this, id] { select(id); };
            actions.toggleDetails = [this, id] { toggleDetails(id); };
            actions.deleteComponent = [this, id] { requestDeletion(id); };
            actions.rename = [this, id](const QString& name) {
                m_editor().perform(tr("Rename Component"), [&](ProjectEnvelope& envelope) {
                    ProjectMutations::renameComponent(id, name, envelope);
                });
            };
            actions.insert = [this, id] { insert(id, std::nullopt); };
            actions.insertCentered = [this, id] { insert(id, CanvasComponentPlacement{0.5, 0.5}); };
            actions.replaceTemplate = [this, id] { requestTemplateReplacement(id); };
            actions.duplicate = [this, id] { duplicate(id, false); };
            if (m_actions.exportComponent)
                actions.exportComponent = [this, id] {
                    if (const auto c = component(id))
                        m_actions.exportComponent(*c);
                };
            if (m_actions.saveToGlobal)
                actions.saveToGlobal = [this, id] {
                    if (const auto c = component(id))
                        m_actions.saveToGlobal(*c);
                };
            row = new ComponentLibraryRow(ComponentLibraryRow::Kind::project, m_isCompact,
                                          std::move(actions), m_list);
            m_rows.insert(id, row);
        }
        row->setInputs({entry, m_inputs.project, m_inputs.managedFiles, hasSlide,
                        m_selectedGroup.has_value(), m_selectedId == id,
                        m_inputs.highlightedComponentId == id, m_inspectedId == id});
        m_listLayout->addWidget(row);
        row->show();
        if (m_inspectedId == id) {
            ComponentInspectionCard::Actions card;
            card.close = [this] {
                m_inspectedId.reset();
                rebuild();
            };
            card.deleteComponent = [this, id] { requestDeletion(id); };
            card.insert = [this, id] { insert(id, std::nullopt); };
            card.insertCentered = [this, id] { insert(id, CanvasComponentPlacement{0.5, 0.5}); };
            card.replaceTemplate = [this, id] { requestTemplateReplacement(id); };
            card.duplicate = [this, id] { duplicate(id, true); };
            if (m_actions.exportComponent)
                card.exportComponent = [this, id] {
                    if (const auto c = component(id))
                        m_actions.exportComponent(*c);
                };
            if (m_actions.saveToGlobal)
                card.saveToGlobal = [this, id] {
                    if (const auto c = component(id))
                        m_actions.saveToGlobal(*c);
                };
            m_card = new ComponentInspectionCard(ComponentInspectionCard::Kind::project, entry,
                                                 m_inputs.project, m_inputs.managedFiles, hasSlide,
                                                 m_selectedGroup.has_value(), m_isCompact,
                                                 std::move(card), m_list);
            m_listLayout->addWidget(m_card);
        }
    }
}

void ComponentsControlSurface::select(const QString& id)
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

void ComponentsControlSurface::toggleDetails(const QString& id)
{
    m_selectedId = id;
    m_inspectedId = ComponentLibrarySurfaces::toggledId(m_inspectedId, id);
    rebuild();
}

void ComponentsControlSurface::insert(const QString& id,
                                      std::optional<CanvasComponentPlacement> placement)
{
    if (!m_inputs.selectedSlide)
        return;
    const QString slideId = m_inputs.selectedSlide->id;
    const auto result = m_editor().insertComponent(id, slideId, placement);
    if (result && m_actions.selectObjects)
        m_actions.selectObjects(
            ComponentLibrarySurfaces::insertedSelection(result->members, slideId));
}

void ComponentsControlSurface::duplicate(const QString& id, bool fromCard)
{
    const auto copy = m_editor().duplicateComponent(id);
    if (!copy)
        return;
    m_selectedId = copy;
    if (fromCard)
        m_inspectedId = copy;
    rebuild();
}

void ComponentsControlSurface::requestTemplateReplacement(const QString& id)
{
    const auto target = component(id);
    if (!m_inputs.selectedSlide || !m_selectedGroup || !target)
        return;
    m_selectedId = id;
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
    if (presenter.present(alert) != 0)
        return;
    m_selectedId = request.componentId;
    m_editor().replaceComponentFromObjectGroup(request.componentId, request.objectGroupId,
                                               request.slideId);
}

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
