#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Components/ComponentLibraryRow.h"
#include "model/CanvasComponent.h"

class ComponentInspectionCard;
class ComponentListView;
class QVBoxLayout;

// The rows of a component library in its order, each kept as long as its component so a name
// being typed survives redraws, and the inspection card of the inspected one under its row,
// brought into sight when it opens.
// It holds which component is selected and which inspected. The compact list (the objects
// panel's) draws its rows in one list view instead of a widget per row.
class ComponentLibraryRowList : public QWidget
{
    Q_OBJECT

public:
    struct Builders
    {
        std::function<ComponentLibraryRow*(const QString& id, QWidget* parent)> makeRow;
        // A row's inputs; the list sets whether it is selected and showing its details.
        std::function<ComponentLibraryRow::Inputs(const CanvasComponent&)> inputs;
        std::function<ComponentInspectionCard*(const CanvasComponent&, QWidget* parent)> makeCard;
        // The compact list's row actions, in place of makeRow.
        std::function<ComponentLibraryRow::Actions(const QString& id)> rowActions;
    };

    ComponentLibraryRowList(ComponentLibraryRow::Kind kind, bool isCompact, Builders builders,
                            QWidget* parent = nullptr);

    // Shows `components`, rows and card rebuilt.
    void show(const QList<CanvasComponent>& components);
    void rebuild();
    const QList<CanvasComponent>& components() const { return m_components; }
    std::optional<CanvasComponent> component(const QString& id) const;

    const std::optional<QString>& selectedId() const { return m_selectedId; }
    const std::optional<QString>& inspectedId() const { return m_inspectedId; }
    // Neither redraws.
    void setSelectedId(std::optional<QString> id) { m_selectedId = std::move(id); }
    void setInspectedId(std::optional<QString> id) { m_inspectedId = std::move(id); }
    // Drops the selected and inspected ids that `components` no longer holds.
    void keepIds(const QList<CanvasComponent>& components);
    // Marks `id`'s row selected and every other row not, without a rebuild.
    void select(const QString& id);
    // Selects `id` and opens its card, or closes it when it is open.
    void toggleDetails(const QString& id);
    void closeDetails();

    ComponentLibraryRow* row(const QString& componentId) const { return m_rows.value(componentId); }
    ComponentInspectionCard* card() const { return m_card; }
    ComponentListView* listView() const { return m_listView; }

private:
    // Drops the details card and takes every item out of the layout, the rows kept.
    void clearLayout();
    void showRows();
    // The compact list's card over the room its list leaves under the inspected row.
    void placeCard();
    // Scrolls the area around the list to the card once the layouts have settled.
    void revealCard();

    Builders m_builders;
    QList<CanvasComponent> m_components;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_inspectedId;
    QVBoxLayout* m_layout = nullptr;
    QHash<QString, ComponentLibraryRow*> m_rows;
    ComponentListView* m_listView = nullptr;
    ComponentInspectionCard* m_card = nullptr;
};
