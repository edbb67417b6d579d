/*
 * Declares the section that edits a slide's media overlays. It fills in the hooks of
 * ObjectInspectorSection and keeps a copy of the shown overlay, which refreshShown() renews and
 * edit() uses as its starting point.
 */
#pragma once

#include <optional>

#include "BrelvoMac/Inspector/ObjectInspectorSection.h"
#include "model/MediaOverlay.h"

class AssetLibraryPickerButton;
class QLabel;

// "Media Overlays": the slide's library images, GIFs and stickers. GIFs and stickers resize
// proportionally with one Size slider; images have Width and Height.
class MediaOverlaysInspectorSection final : public ObjectInspectorSection
{
    Q_OBJECT

public:
    explicit MediaOverlaysInspectorSection(QWidget* parent = nullptr);

    AssetLibraryPickerButton* addPicker() const { return m_addPicker; }
    AssetLibraryPickerButton* assetPicker() const { return m_assetPicker; }
    QLabel* assetLabel() const { return m_assetValue; }
    QLabel* creditLabel() const { return m_creditValue; }

protected:
    QList<Row> rows() const override;
    void refreshShown() override;
    // Returns no id, because an overlay cannot exist without an asset: adding goes through the add
    // picker and addFromLibrary().
    std::optional<QString> add() override { return std::nullopt; }

private:
    template <typename Change> void edit(const Change& change);
    const MediaOverlay* shown() const;
    void addFromLibrary(const Asset& asset);

    // Empty while no overlay is shown; edit() then writes nothing.
    std::optional<MediaOverlay> m_overlay;
    AssetLibraryPickerButton* m_addPicker = nullptr;
    AssetLibraryPickerButton* m_assetPicker = nullptr;
    // The whole row is hidden, title included, when the overlay's asset is not found.
    QWidget* m_assetRow = nullptr;
    QLabel* m_assetValue = nullptr;
    QWidget* m_creditRow = nullptr;
    QLabel* m_creditValue = nullptr;
    InspectorSlider* m_x = nullptr;
    InspectorSlider* m_y = nullptr;
    InspectorSlider* m_size = nullptr;
    InspectorSlider* m_width = nullptr;
    InspectorSlider* m_height = nullptr;
};
