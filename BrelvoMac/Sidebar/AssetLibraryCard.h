#pragma once

#include <QImage>

#include <functional>
#include <memory>

#include "BrelvoMac/Sidebar/LibraryCardFrame.h"
#include "model/Asset.h"
#include "model/AssetLibraryTexts.h"

class AssetCardTexts;
class QMenu;
class QToolButton;
class QVBoxLayout;

// What the library pages' asset cards share: the asset and usage shown, the lines under the
// preview with the actions button, and the same actions menu on a right click.
class AssetLibraryCardFrame : public LibraryCardFrame
{
    Q_OBJECT

public:
    ~AssetLibraryCardFrame() override;

    const Asset& asset() const { return m_asset; }
    QString usageText() const;
    // The actions as the menu and the context menu show them.
    virtual QMenu* buildMenu(QWidget* parent) const = 0;

protected:
    // A card 190 to 240 wide whose column the card fills with its preview, then its lines.
    explicit AssetLibraryCardFrame(QWidget* parent);

    QVBoxLayout* column() const { return m_column; }
    // The lines go under what the column holds so far; the button is named by `menuToolTip`.
    void addTexts(const QString& menuToolTip);
    void showTexts(const Asset& asset, const AssetLibraryUsage& usage);
    // Ends the menu with "Delete Asset", which only an unused asset may take.
    void addDeleteAction(QMenu* menu, const std::function<void()>& deleteAsset) const;
    AssetCardTexts& texts() const { return *m_texts; }
    void contextMenuEvent(QContextMenuEvent* event) override;

    Asset m_asset;
    AssetLibraryUsage m_usage;

private:
    QVBoxLayout* m_column;
    std::unique_ptr<AssetCardTexts> m_texts;
};

// One asset of the Assets page: thumbnail with origin badge and selection toggle, title,
// detail line, usage and the action menu. Every action calls back into the page.
class AssetLibraryCard : public AssetLibraryCardFrame
{
    Q_OBJECT

public:
    struct Flags
    {
        bool isSelected = false;
        bool canUseAsSlideImage = false;
        bool canUseInSelectedCell = false;
        bool canAddOverlay = false;
    };
    struct Actions
    {
        std::function<void()> toggleSelected;
        std::function<void()> useAsSlideImage;
        std::function<void()> useInSelectedCell;
        std::function<void()> addAsOverlay;
        std::function<void()> deleteAsset;
    };

    AssetLibraryCard(Actions actions, QWidget* parent = nullptr);

    void show(const Asset& asset, const AssetLibraryUsage& usage, const QImage& thumbnail,
              const Flags& flags);
    const Flags& flags() const { return m_flags; }
    QMenu* buildMenu(QWidget* parent) const override;
    QToolButton* selectionToggle() const { return m_toggle; }
    LibraryThumbnailView* thumbnail() const { return m_thumbnail; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Actions m_actions;
    Flags m_flags;
    LibraryThumbnailView* m_thumbnail = nullptr;
    QToolButton* m_toggle = nullptr;
};
