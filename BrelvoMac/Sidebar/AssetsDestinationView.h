#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Sidebar/AssetLibraryDestinationView.h"
#include "model/BuiltInBrandAssetCatalog.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

class AssetLibraryCard;
class BuiltInBrandAssetsSection;
class PreviewAssetStore;
class ProjectDocumentEditor;
class QLabel;
class QPushButton;

// What the stock-photo sheet is opened with; each photo it imports is reported by id.
struct StockImagePickerRequest
{
    Project project;
    std::optional<Slide> selectedSlide;
    std::optional<QString> selectedCellId;
    std::function<ProjectDocumentEditor()> editor;
    std::function<void(const QString& assetId)> onImported;
};

// The Assets page: the project's media (GIPHY items aside) as cards to filter, search, select
// and use on the selected slide, the built-in badges, and the library maintenance actions.
// Every change goes through the editor; the window's cell and overlay selection through the
// two signals.
class AssetsDestinationView : public AssetLibraryDestinationView
{
    Q_OBJECT

public:
    using StockImagePicker = std::function<void(QWidget* parent, StockImagePickerRequest)>;

    // The stock-media sheet installs itself here; without it "Stock Images" is disabled.
    static void setStockImagePicker(StockImagePicker picker);

    explicit AssetsDestinationView(EditorSource editor, QWidget* parent = nullptr);
    ~AssetsDestinationView() override;

    void refresh(const Project& project, const std::optional<Slide>& selectedSlide,
                 const ManagedFileMap& managedFiles, const std::optional<QString>& selectedCellId,
                 const std::optional<QString>& selectedMediaOverlayId);
    // Off in tests: no alerts.
    void setInteractive(bool interactive) { m_interactive = interactive; }

    const AssetLibrarySelection& selection() const { return m_selection; }
    const AssetLibrary::Controls& controls() const { return m_controls; }
    QList<AssetLibraryCard*> cards() const;
    BuiltInBrandAssetsSection* badges() const { return m_badges; }
    PreviewAssetStore& previewAssets() const { return *m_previews; }
    QPushButton* stockImagesButton() const { return m_stock; }

    // The page's operations.
    void importAssets();
    void importStockImages();
    void toggleAssetSelection(const QString& id, bool shift);
    void selectAllFilteredAssets();
    void clearAssetSelection();
    void deleteUnusedLibraryAssets();
    void deleteSelectedAssets();
    void createSlidesFromSelection();
    void mergeDuplicates();
    void useAsSlideImage(const Asset& asset);
    void useInSelectedCell(const Asset& asset);
    void addAsOverlay(const Asset& asset);
    void deleteAsset(const QString& id);
    void addBuiltInBadge(const BuiltInBrandAsset& badge);

signals:
    // The window's selection: the new id, or empty for none.
    void selectedCellIdChanged(const QString& id);
    void selectedMediaOverlayIdChanged(const QString& id);

protected:
    void showControls() override;
    void showCards() override;

private:
    void refreshThumbnails();
    void deleteIds(const QSet<QString>& ids);
    // Puts the focus back on `was`, or on a button beside it when it can no longer take it.
    void keepFocusNear(const QPointer<QWidget>& was);

    std::unique_ptr<PreviewAssetStore> m_previews;
    int m_previewObserver = 0;
    QPushButton* m_import = nullptr;
    QPushButton* m_stock = nullptr;
    QPushButton* m_createSlides = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_deleteUnused = nullptr;
    QLabel* m_duplicates = nullptr;
    QWidget* m_selectionRow = nullptr;
    QLabel* m_selectedCount = nullptr;
    QPushButton* m_deleteSelected = nullptr;
    BuiltInBrandAssetsSection* m_badges = nullptr;

    std::optional<QString> m_cellId;
    std::optional<QString> m_mediaOverlayId;
    AssetLibrary::Controls m_controls;
    AssetLibrarySelection m_selection;
    std::optional<QList<Asset>> m_lastAssets;
    bool m_interactive = true;
};
