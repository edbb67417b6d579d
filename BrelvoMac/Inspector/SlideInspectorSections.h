/*
 * Declares the inspector cards for one slide's background, picture, crop, look, split and collage,
 * plus a slider group that the image crop card and the collage cell card both hold. State comes in
 * through each card's update override, which is handed the InspectorContext to show. Edits made in
 * record rows go out the other way: slideRecord hands the new record and the shown slide's id to a
 * store callback along with the project editor. The cards keep plain pointers to their widgets and
 * expose most of them through const accessors.
 */
#pragma once

#include <QString>

#include <optional>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorRowSection.h"
#include "BrelvoMac/Inspector/InspectorRows.h"
#include "model/CropSettings.h"
#include "model/SlideBackground.h"

// Pointers are all this header needs of these types, so code that calls into the widgets has to
// include their own headers.
class AssetLibraryPickerButton;
class ImageLookControls;
class InspectorSection;
class InspectorSlider;
class LegacyTextColorField;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A slide section in its titled card; its pickers fill their rows.
class CardInspectorSection : public InspectorRowSection
{
    Q_OBJECT

public:
    using InspectorRowSection::InspectorRowSection;

protected:
    // A row of a label and a picker, or of a label and a value text.
    QComboBox* addPickerRow(const QString& label, const QString& objectName,
                            QWidget** row = nullptr, QVBoxLayout* into = nullptr);
    QLabel* addValueRow(const QString& label, const QString& objectName, QWidget** row = nullptr,
                        QVBoxLayout* into = nullptr);
    // Rows of the shown slide's `member`, written through `store` with the slide's id.
    template <typename Record>
    InspectorRecordRows<Record>
    slideRecord(const Record Slide::*member,
                std::function<void(ProjectDocumentEditor, const Record&, const QString&)> store)
    {
        // Both lambdas capture this and look at m_context when they are called, not when the row
        // is built. A row built once therefore follows whichever slide the context holds at that
        // moment, for reading and for writing.
        return record<Record>(
                   [this, member] {
                       // Unary * binds tighter than .*, so the slide is dereferenced first and the
                       // member picked from it. The address points into that slide and must not be
                       // kept after the context moves on; null means no slide is shown.
                       return m_context.slide ? &(*m_context.slide.*member) : nullptr;
                   },
                   [this, store](const Record& value) {
                       // An edit that arrives without a slide or an editor is dropped. The test
                       // also guards the dereference for the id below.
                       if (m_context.slide && m_context.editor)
                           store(editor(), value, m_context.slide->id);
                   })
            .styled(InspectorRowStyle::wide);
    }
};

// The four crop rows an image and a collage cell share: focus, zoom and overlay.
class ImageCropSliders : public QWidget, private InspectorRows
{
    Q_OBJECT

public:
    explicit ImageCropSliders(QWidget* parent = nullptr);
    // Crop and overlay come in together but are separate values, which is why they also leave
    // through separate signals.
    void setValues(const CropSettings& crop, double overlay, UndoManager* undoManager);
    InspectorSlider* slider(const QString& title) const;

signals:
    // The shown crop with the moved field replaced.
    void cropEdited(const CropSettings& crop);
    // CropSettings does not carry the overlay, so a listener to cropEdited alone would miss this
    // change.
    void overlayEdited(double overlay);

private:
    // A moved slider supplies one field, while cropEdited sends a whole record; the remaining
    // fields need this stored crop as their source. It must match what the sliders show, or an
    // edit would bring back older values.
    CropSettings m_crop;
    double m_overlay = 0;
    QList<InspectorSlider*> m_sliders;
};

class SlideBackgroundInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit SlideBackgroundInspectorSection(QWidget* parent = nullptr);

    QComboBox* typePicker() const { return m_type; }
    LegacyTextColorField* colorField() const { return m_color; }
    QComboBox* gradientPicker() const { return m_gradient; }

private:
    // Private here, so a refresh comes in through the base class's virtual call and not directly
    // on this type. The same holds for the other cards.
    void update(const InspectorContext& context) override;

    QComboBox* m_type = nullptr;
    LegacyTextColorField* m_color = nullptr;
    // Holding the row as well as its picker allows label and picker to be shown or hidden as one.
    QWidget* m_gradientRow = nullptr;
    QComboBox* m_gradient = nullptr;
};

class ImageInfoInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit ImageInfoInspectorSection(QWidget* parent = nullptr);

    AssetLibraryPickerButton* picker() const { return m_picker; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* fileLabel() const { return m_file; }
    QLabel* pixelsLabel() const { return m_pixels; }
    QLabel* emptyLabel() const { return m_empty; }
    // Says so when the slide's picture is damaged, once its preview decode has found it.
    QLabel* damagedLabel() const;

private:
    void update(const InspectorContext& context) override;

    AssetLibraryPickerButton* m_picker = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_remove = nullptr;
    QWidget* m_fileRow = nullptr;
    QLabel* m_file = nullptr;
    // Kept apart from the file row because an asset can have a file text and still no pixel text,
    // as when one of its sides is unknown.
    QWidget* m_pixelsRow = nullptr;
    QLabel* m_pixels = nullptr;
    QLabel* m_empty = nullptr;
};

class ImageCropInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit ImageCropInspectorSection(QWidget* parent = nullptr);
    ImageCropSliders* sliders() const { return m_sliders; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    void update(const InspectorContext& context) override;

    ImageCropSliders* m_sliders = nullptr;
    QLabel* m_empty = nullptr;
};

class ImageLookInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit ImageLookInspectorSection(QWidget* parent = nullptr);
    ImageLookControls* controls() const { return m_controls; }

private:
    void update(const InspectorContext& context) override;

    ImageLookControls* m_controls = nullptr;
};

class SplitInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit SplitInspectorSection(QWidget* parent = nullptr);
    QComboBox* panelsPicker() const { return m_panels; }

private:
    void update(const InspectorContext& context) override;

    QComboBox* m_panels = nullptr;
};

class CollageInspectorSection final : public CardInspectorSection
{
    Q_OBJECT

public:
    explicit CollageInspectorSection(QWidget* parent = nullptr);
    QComboBox* presetPicker() const { return m_preset; }
    QLabel* cellsLabel() const { return m_cells; }
    QComboBox* panelsPicker() const { return m_panels; }
    // CollageSectionState carries a span range just for presets that support several panels, so
    // for other presets there is no range to fill the panels picker from.
    bool isShowingPanels() const;

private:
    void update(const InspectorContext& context) override;
    // A new preset changes more than the id. CollagePresetWrite works out the matching cell count
    // and span, and the three belong together when stored.
    void choosePreset(const QString& presetId);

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
    QComboBox* cellPicker() const { return m_cell; }
    QLabel* assetLabel() const { return m_asset; }
    AssetLibraryPickerButton* picker() const { return m_picker; }
    QPushButton* importButton() const { return m_import; }
    ImageCropSliders* sliders() const { return m_sliders; }
    ImageLookControls* lookControls() const { return m_look; }
    // The id of the cell the controls edit, none without cells.
    std::optional<QString> shownCellId() const { return m_cellId; }

private:
    void update(const InspectorContext& context) override;

    // Holds an id and not the pointer from CollageCellRules::shownCell, which points into the
    // slide's cell list and would dangle once that list is replaced.
    std::optional<QString> m_cellId;
    QWidget* m_body = nullptr;
    QComboBox* m_cell = nullptr;
    QLabel* m_asset = nullptr;
    AssetLibraryPickerButton* m_picker = nullptr;
    QPushButton* m_import = nullptr;
    ImageCropSliders* m_sliders = nullptr;
    ImageLookControls* m_look = nullptr;
};
