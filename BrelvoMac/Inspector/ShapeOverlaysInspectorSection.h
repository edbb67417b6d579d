#pragma once

#include <optional>

#include "BrelvoMac/Inspector/ObjectInspectorSection.h"
#include "model/ShapeOverlay.h"

class AssetLibraryPickerButton;
class LegacyTextColorField;
class QCheckBox;
class QComboBox;

// "Shapes": lists, adds, duplicates, deletes, arranges and edits the slide's shapes. Every
// property edit replaces the shown shape by a copy with one change, as one "Edit Shape" step.
class ShapeOverlaysInspectorSection final : public ObjectInspectorSection
{
    Q_OBJECT

public:
    explicit ShapeOverlaysInspectorSection(QWidget* parent = nullptr);

    QComboBox* kindPicker() const { return m_kind; }
    QComboBox* fillPicker() const { return m_fill; }
    LegacyTextColorField* colorField() const { return m_color; }
    QCheckBox* outlineToggle() const { return m_outline; }
    AssetLibraryPickerButton* imagePicker() const { return m_image; }

protected:
    QList<Row> rows() const override;
    void refreshShown() override;
    std::optional<QString> add() override;

private:
    void store(const ShapeOverlay& shape);
    template <typename Change> void edit(const Change& change);

    std::optional<ShapeOverlay> m_shape;
    // The last rows and the shapes they name: most edits leave every label as it was.
    mutable QList<ShapeOverlay> m_rowsShapes;
    mutable QList<Row> m_rows;
    QComboBox* m_kind = nullptr;
    QComboBox* m_fill = nullptr;
    AssetLibraryPickerButton* m_image = nullptr;
    InspectorSlider* m_zoom = nullptr;
    InspectorSlider* m_focusX = nullptr;
    InspectorSlider* m_focusY = nullptr;
    LegacyTextColorField* m_color = nullptr;
    QCheckBox* m_outline = nullptr;
    LegacyTextColorField* m_outlineColor = nullptr;
    InspectorSlider* m_outlineWidth = nullptr;
    InspectorSlider* m_cornerRadius = nullptr;
    InspectorSlider* m_x = nullptr;
    InspectorSlider* m_y = nullptr;
    InspectorSlider* m_width = nullptr;
    InspectorSlider* m_height = nullptr;
    InspectorSlider* m_blur = nullptr;
};
