#pragma once

#include <optional>

#include "BrelvoMac/Inspector/ObjectInspectorSection.h"
#include "model/IconOverlay.h"

class LegacyTextColorField;
class QComboBox;
class QLineEdit;

// "Icons": lists, adds, duplicates, deletes, arranges and edits the slide's icons and emoji.
// The icon id commits on Return or when the field loses focus, so it can be cleared and retyped.
class IconOverlaysInspectorSection final : public ObjectInspectorSection
{
    Q_OBJECT

public:
    explicit IconOverlaysInspectorSection(QWidget* parent = nullptr);

    QComboBox* libraryPicker() const { return m_library; }
    QComboBox* suggestionPicker() const { return m_suggestions; }
    QLineEdit* iconIdField() const { return m_iconId; }
    LegacyTextColorField* colorField() const { return m_color; }

protected:
    QList<Row> rows() const override;
    void refreshShown() override;
    std::optional<QString> add() override;

private:
    template <typename Change> void edit(const Change& change);
    void commitIconId();
    const IconOverlay* shown() const;

    std::optional<IconOverlay> m_icon;
    QComboBox* m_library = nullptr;
    QComboBox* m_suggestions = nullptr;
    QLineEdit* m_iconId = nullptr;
    LegacyTextColorField* m_color = nullptr;
    InspectorSlider* m_x = nullptr;
    InspectorSlider* m_y = nullptr;
    InspectorSlider* m_size = nullptr;
};
