#include "BrelvoMac/Components/ComponentLibraryRowList.h"

#include <QSet>
#include <QVBoxLayout>

#include "BrelvoMac/Components/ComponentInspectionCard.h"
#include "model/ComponentLibrarySurfaces.h"

ComponentLibraryRowList::ComponentLibraryRowList(bool isCompact, Builders builders, QWidget* parent)
    : QWidget(parent)
    , m_builders(std::move(builders))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(isCompact ? 7 : 10);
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
    m_selectedId = ComponentLibrarySurfaces::keptId(m_selectedId, components);
    m_inspectedId = ComponentLibrarySurfaces::keptId(m_inspectedId, components);
}

void ComponentLibraryRowList::show(const QList<CanvasComponent>& components)
{
    m_components = components;
    rebuild();
}

void ComponentLibraryRowList::rebuild()
{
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
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);

    for (const CanvasComponent& component : std::as_const(m_components)) {
        const QString& id = component.id;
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
        if (m_inspectedId == id) {
            m_card = m_builders.makeCard(component, this);
            m_layout->addWidget(m_card);
        }
    }
}

void ComponentLibraryRowList::select(const QString& id)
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

void ComponentLibraryRowList::toggleDetails(const QString& id)
{
    m_selectedId = id;
    m_inspectedId = ComponentLibrarySurfaces::toggledId(m_inspectedId, id);
    rebuild();
}

void ComponentLibraryRowList::closeDetails()
{
    m_inspectedId.reset();
    rebuild();
}
