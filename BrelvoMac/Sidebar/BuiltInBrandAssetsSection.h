#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "model/BuiltInBrandAssetCatalog.h"

class QPushButton;

// One built-in badge: its artwork (or a seal), title, detail and "Add as Overlay".
class BuiltInBrandAssetCard : public QWidget
{
    Q_OBJECT

public:
    BuiltInBrandAssetCard(const BuiltInBrandAsset& asset, std::function<void()> addAsOverlay,
                          QWidget* parent = nullptr);

    void setCanAddOverlay(bool canAdd);
    QPushButton* addButton() const { return m_add; }
    const BuiltInBrandAsset& asset() const { return m_asset; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    BuiltInBrandAsset m_asset;
    std::function<void()> m_addAsOverlay;
    QPushButton* m_add = nullptr;
    bool m_canAdd = false;
};

// "Built-In Brand Assets": the badges as cards, each inserted into the selected slide on demand.
class BuiltInBrandAssetsSection : public QWidget
{
    Q_OBJECT

public:
    BuiltInBrandAssetsSection(std::function<void(const BuiltInBrandAsset&)> addAsOverlay,
                              QWidget* parent = nullptr);

    void setCanAddOverlay(bool canAdd);
    const QList<BuiltInBrandAssetCard*>& cards() const { return m_cards; }

private:
    QList<BuiltInBrandAssetCard*> m_cards;
};
