#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "model/Asset.h"
#include "model/ProjectPackage.h"

class AssetLibraryPickerPopover;
class PreviewAssetStore;
class QLabel;
class QPushButton;

// The inspector row that chooses one library asset: a field showing the current choice with a
// small thumbnail, opening a popover with a search field and a thumbnail grid. It never edits
// the document; the chosen asset goes to the caller.
class AssetLibraryPickerButton : public QWidget
{
    Q_OBJECT

public:
    using OnSelect = std::function<void(const Asset&)>;

    AssetLibraryPickerButton(const QString& title, const QString& emptyTitle,
                             const QString& emptySystemImage, OnSelect onSelect,
                             QWidget* parent = nullptr);
    ~AssetLibraryPickerButton() override;

    void setAssets(const QList<Asset>& assets, const std::optional<QString>& selectedAssetId,
                   const ManagedFileMap& managedFiles);

    std::optional<Asset> selectedAsset() const;
    // The assets whose search text holds the trimmed, lower-cased query, in order.
    QList<Asset> filteredAssets() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString emptySystemImage() const { return m_emptySystemImage; }

    void setPresented(bool presented);
    bool isPresented() const;
    // What a click on a tile does.
    void pick(const Asset& asset);

    QPushButton* field() const { return m_field; }
    // Shown under the field when the chosen picture's data are damaged, once its preview decode
    // has found it, with what the user can do.
    QLabel* damagedLabel() const { return m_damaged; }
    AssetLibraryPickerPopover* popover() const { return m_popover; }
    PreviewAssetStore& previewAssets() const { return *m_previews; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateField();
    void updateWarningColor();
    void updatePopover();

    QString m_emptyTitle;
    QString m_emptySystemImage;
    OnSelect m_onSelect;
    std::unique_ptr<PreviewAssetStore> m_previews;
    int m_observer = 0;
    QLabel* m_title = nullptr;
    QPushButton* m_field = nullptr;
    QLabel* m_damaged = nullptr;
    AssetLibraryPickerPopover* m_popover = nullptr;

    QList<Asset> m_assets;
    std::optional<QString> m_selectedAssetId;
    ManagedFileMap m_managedFiles;
    QString m_searchText;
    // What the field's icon was drawn from.
    struct IconInputs
    {
        std::optional<Asset> asset;
        qint64 thumbnail = 0;
        QRgb text = 0;
        bool operator==(const IconInputs&) const = default;
    };
    std::optional<IconInputs> m_fieldIcon;
};
