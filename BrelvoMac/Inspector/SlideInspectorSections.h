#pragma once

#include <QString>

#include <optional>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "model/CropSettings.h"
#include "model/SlideBackground.h"

class AssetLibraryPickerButton;
class ImageLookControls;
class InspectorSection;
class InspectorSlider;
class LegacyTextColorField;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A section in its titled card.
class CardInspectorSection : public InspectorSectionWidget
{
    Q_OBJECT

public:
    CardInspectorSection(const QString& title, QWidget* parent);

protected:
    QVBoxLayout* content() const;
    // A row of a label and a picker, or of a label and a value text.
    QComboBox* addPickerRow(const QString& label, const QString& objectName,
                            QWidget** row = nullptr, QVBoxLayout* into = nullptr);
    QLabel* addValueRow(const QString& label, const QString& objectName, QWidget** row = nullptr,
                        QVBoxLayout* into = nullptr);

    InspectorSection* m_card = nullptr;
};

// The four crop rows an image and a collage cell share: focus, zoom and overlay.
class ImageCropSliders : public QWidget
{
    Q_OBJECT

public:
    explicit ImageCropSliders(QWidget* parent = nullptr);
    void setValues(const CropSettings& crop, double overlay, UndoManager* undoManager);
    InspectorSlider* slider(const QString& title) const;

signals:
    // The shown crop with the moved field replaced.
    void cropEdited(const CropSettings& crop);
    void overlayEdited(double overlay);

private:
    CropSettings m_crop;
    InspectorSlider* m_focusX = nullptr;
    InspectorSlider* m_focusY = nullptr;
    InspectorSlider* m_zoom = nullptr;
    InspectorSlider* m_overlay = nullptr;
};

class SlideBackgroundInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit SlideBackgroundInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;

    QComboBox* typePicker() const { return m_type; }
    LegacyTextColorField* colorField() const { return m_color; }
    QComboBox* gradientPicker() const { return m_gradient; }

private:
    void write(const SlideBackground& background);

    InspectorContext m_context;
    QComboBox* m_type = nullptr;
    LegacyTextColorField* m_color = nullptr;
    QWidget* m_gradientRow = nullptr;
    QComboBox* m_gradient = nullptr;
};

class ImageInfoInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit ImageInfoInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;

    AssetLibraryPickerButton* picker() const { return m_picker; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* fileLabel() const { return m_file; }
    QLabel* pixelsLabel() const { return m_pixels; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    InspectorContext m_context;
    AssetLibraryPickerButton* m_picker = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_remove = nullptr;
    QWidget* m_fileRow = nullptr;
    QLabel* m_file = nullptr;
    QWidget* m_pixelsRow = nullptr;
    QLabel* m_pixels = nullptr;
    QLabel* m_empty = nullptr;
};

class ImageCropInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit ImageCropInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;
    ImageCropSliders* sliders() const { return m_sliders; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    InspectorContext m_context;
    ImageCropSliders* m_sliders = nullptr;
    QLabel* m_empty = nullptr;
};

class ImageLookInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit ImageLookInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;
    ImageLookControls* controls() const { return m_controls; }

private:
    InspectorContext m_context;
    ImageLookControls* m_controls = nullptr;
};

class SplitInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit SplitInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;
    QComboBox* panelsPicker() const { return m_panels; }

private:
    InspectorContext m_context;
    QComboBox* m_panels = nullptr;
};

class CollageInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit CollageInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;
    QComboBox* presetPicker() const { return m_preset; }
    QLabel* cellsLabel() const { return m_cells; }
    QComboBox* panelsPicker() const { return m_panels; }
    bool isShowingPanels() const;

private:
    void choosePreset(const QString& presetId);

    InspectorContext m_context;
    QComboBox* m_preset = nullptr;
    QLabel* m_cells = nullptr;
    QWidget* m_panelsRow = nullptr;
    QComboBox* m_panels = nullptr;
};

class CollageCellInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit CollageCellInspectorSection(QWidget* parent = nullptr);
    void refresh(const InspectorContext& context) override;
    QComboBox* cellPicker() const { return m_cell; }
    QLabel* assetLabel() const { return m_asset; }
    AssetLibraryPickerButton* picker() const { return m_picker; }
    QPushButton* importButton() const { return m_import; }
    ImageCropSliders* sliders() const { return m_sliders; }
    ImageLookControls* lookControls() const { return m_look; }
    // The id of the cell the controls edit, none without cells.
    std::optional<QString> shownCellId() const { return m_cellId; }

private:
    InspectorContext m_context;
    std::optional<QString> m_cellId;
    QWidget* m_body = nullptr;
    QComboBox* m_cell = nullptr;
    QLabel* m_asset = nullptr;
    AssetLibraryPickerButton* m_picker = nullptr;
    QPushButton* m_import = nullptr;
    ImageCropSliders* m_sliders = nullptr;
    ImageLookControls* m_look = nullptr;
};
