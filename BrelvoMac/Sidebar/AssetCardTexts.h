#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

#include "model/Asset.h"
#include "model/AssetLibraryTexts.h"

class ElidedLabel;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The lines under an asset card's preview: the title, a detail of at most two lines, and the
// usage line with the actions button, which pops up the card's menu.
class AssetCardTexts
{
public:
    using MenuBuilder = std::function<QMenu*(QWidget* parent)>;

    // Adds the lines to `column` of `card`.
    AssetCardTexts(QWidget* card, QVBoxLayout* column, const QString& menuToolTip,
                   MenuBuilder buildMenu);
    AssetCardTexts(const AssetCardTexts&) = delete;
    AssetCardTexts& operator=(const AssetCardTexts&) = delete;

    void show(const Asset& asset, const AssetLibraryUsage& usage);
    // The card's menu at `globalPosition`, as a context menu.
    void execMenu(const QPoint& globalPosition) const;

    QString usageText() const;
    QToolButton* menuButton() const { return m_menuButton; }

private:
    QWidget* m_card;
    MenuBuilder m_buildMenu;
    ElidedLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_usageIcon = nullptr;
    QLabel* m_usageLabel = nullptr;
    QToolButton* m_menuButton = nullptr;
    QString m_menuToolTip;
};
