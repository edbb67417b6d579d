#pragma once

#include <QList>

#include <functional>
#include <optional>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorMultiSelection.h"
#include "BrelvoMac/Inspector/InspectorRows.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "model/CanvasObjectReference.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ShapeOverlay.h"

class InspectorSection;
class InspectorSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What the shape, icon and media sections share: the card, the empty form with its add
// control, the object picker with add and duplicate, Visible and Locked, the layer buttons,
// Opacity and Rotation, and the delete button. Visible, Locked, Opacity and Rotation edit every
// selected object while two or more are selected; everything else edits the shown object.
class ObjectInspectorSection : public InspectorSectionWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;       // "Shapes"
        QString emptyText;   // "No shapes"
        QString addLabel;    // "Add Shape"; empty: the subclass adds its own control
        QString pickerTitle; // "Shape"
        QString duplicateLabel;
        QString deleteLabel;
    };

    ObjectInspectorSection(CanvasObjectReferenceKind kind, const Texts& texts, QWidget* parent);

    void refresh(const InspectorContext& context) final;

    QComboBox* objectPicker() const { return m_picker; }
    QCheckBox* visibleToggle() const { return m_visible; }
    QCheckBox* lockedToggle() const { return m_locked; }
    InspectorSlider* slider(const QString& title) const;
    QPushButton* deleteButton() const { return m_delete; }
    QToolButton* layerButton(MediaOverlayLayerMove move) const;
    bool showsEmptyForm() const;
    const InspectorMultiSelectionValues& multiSelection() const
    {
        return m_fields.multiSelection();
    }

protected:
    // The ids and labels of the slide's objects of this kind, in order.
    struct Row
    {
        QString id;
        QString label;

        bool operator==(const Row&) const = default;
    };
    virtual QList<Row> rows() const = 0;
    virtual void refreshShown() = 0;
    virtual std::optional<QString> add() = 0;

    // Where subclass rows go: after the picker row, after the layer row, after Rotation.
    QVBoxLayout* emptyLayout() const { return m_emptyLayout; }
    QVBoxLayout* upperLayout() const { return m_upper; }
    QVBoxLayout* lowerLayout() const { return m_lower; }
    // Opacity then Rotation; a subclass may insert rows between them.
    QVBoxLayout* transformLayout() const { return m_transform; }
    QVBoxLayout* tailLayout() const { return m_tail; }
    InspectorSlider* addSlider(QVBoxLayout* layout, const QString& title, double lo, double hi,
                               double step, double resetValue, std::function<void(double)> onEdit);
    // A titled picker row in `layout`, named for screen readers by its title.
    QComboBox* addPicker(QVBoxLayout* layout, const QString& title);
    // X and Y's ranges, which keep a frame of that size and rotation on the slide.
    void setOriginRanges(InspectorSlider* x, InspectorSlider* y, const UnitRect& frame,
                         double rotationDegrees) const;
    // Shadow and Shadow Blur of the shown object's shadow.
    template <typename Object> static void addShadowRows(const InspectorRecordRows<Object>& rows)
    {
        rows.slider(tr("Shadow"), {0, 1, 0.01, 0}, inspectorPercent,
                    {&Object::shadow, &ShapeShadow::opacity});
        rows.slider(tr("Shadow Blur"), {0, 0.12, 0.002, 0}, inspectorPercent,
                    {&Object::shadow, &ShapeShadow::blur});
    }
    // Rows of the shown object, which the subclass keeps in `shown` while it refreshes; each
    // write hands a copy with one field changed to `store`. They refresh after `refreshShown`.
    template <typename Object>
    InspectorRecordRows<Object> objectRecord(const std::optional<Object>& shown,
                                             std::function<void(const Object&)> store)
    {
        return m_rows.record<Object>([&shown] { return shown ? &*shown : nullptr; },
                                     std::move(store));
    }

    const InspectorContext& context() const { return m_context; }
    const Project& project() const { return m_context.project; }
    const Slide& slide() const { return *m_context.slide; }
    std::optional<QString> selectedId() const { return m_selectedId; }
    ProjectDocumentEditor editor() const;
    void select(const std::optional<QString>& id);
    // The id the section edits; set by the subclass's rows and shown-object rules.
    QString shownId() const { return m_shownId; }

private:
    std::optional<QString> duplicate(const QString& id);
    void remove(const QString& id);
    void arrange(MediaOverlayLayerMove move);
    void removeShown();

    CanvasObjectReferenceKind m_kind;
    InspectorRows m_rows;
    InspectorContext m_context;
    std::optional<QString> m_selectedId;
    QString m_shownId;
    InspectorObjectFields m_fields;
    QList<Row> m_pickerRows; // what the object picker lists

    InspectorSection* m_card = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_emptyLayout = nullptr;
    QWidget* m_editing = nullptr;
    QComboBox* m_picker = nullptr;
    QToolButton* m_duplicate = nullptr;
    QCheckBox* m_visible = nullptr;
    QCheckBox* m_locked = nullptr;
    QList<std::pair<MediaOverlayLayerMove, QToolButton*>> m_layerButtons;
    QVBoxLayout* m_upper = nullptr;
    QVBoxLayout* m_lower = nullptr;
    QVBoxLayout* m_transform = nullptr;
    QVBoxLayout* m_tail = nullptr;
    InspectorSlider* m_opacity = nullptr;
    InspectorSlider* m_rotation = nullptr;
    QPushButton* m_delete = nullptr;
};
