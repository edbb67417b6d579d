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

// One asset of the Assets page: thumbnail with origin badge and selection toggle, title,
// detail line, usage and the action menu. Every action calls back into the page.
class AssetLibraryCard : public LibraryCardFrame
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
    ~AssetLibraryCard() override;

    void show(const Asset& asset, const AssetLibraryUsage& usage, const QImage& thumbnail,
              const Flags& flags);
    const Asset& asset() const { return m_asset; }
    const Flags& flags() const { return m_flags; }
    // The action list as the menu and the context menu show it.
    QMenu* buildMenu(QWidget* parent) const;
    QToolButton* selectionToggle() const { return m_toggle; }
    LibraryThumbnailView* thumbnail() const { return m_thumbnail; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Actions m_actions;
    Asset m_asset;
    AssetLibraryUsage m_usage;
    Flags m_flags;
    LibraryThumbnailView* m_thumbnail = nullptr;
    QToolButton* m_toggle = nullptr;
    std::unique_ptr<AssetCardTexts> m_texts;
};
