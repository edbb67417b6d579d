/*
 * Builds the section of built-in badges: a header with the catalog's count above a grid holding
 * one card per catalog entry. The entries are read once, in the section's constructor, and each
 * card keeps its own copy of its asset and a callback bound to it. Adding a badge ends in that
 * callback whether it comes from the button, a double-click or the context menu. Cards start
 * disabled, so the owner must call setCanAddOverlay on the section before a badge can be added.
 */
#include "BrelvoMac/Sidebar/BuiltInBrandAssetsSection.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/Sidebar/LibraryCardFrame.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"
#include "rendering/AssetImageDecoding.h"

// The callback must not be empty, because the button, double-click and menu handlers call it
// without a check.
BuiltInBrandAssetCard::BuiltInBrandAssetCard(const BuiltInBrandAsset& asset,
                                             std::function<void()> addAsOverlay, QWidget* parent)
    : QWidget(parent)
    , m_asset(asset)
    , m_addAsOverlay(std::move(addAsOverlay))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* preview = new LibraryThumbnailView(132, this);
    preview->setPlaceholder(QStringLiteral("seal"));
    preview->setBadge(tr("BUILT-IN"));
    // The seal set above stays in place when the catalog has no payload for the id or its data
    // does not decode.
    if (const auto payload = BuiltInBrandAssetCatalog::payload(asset.id)) {
        if (const auto image = AssetImageDecoding::decodeStillImage(
                payload->data, MediaIntakePolicy::stillImage()))
            preview->setImage(*image, 10);
    }
    column->addWidget(preview);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new ElidedLabel(asset.title, this);
    SidebarTextStyles::apply(title, SidebarTextStyles::Style::headline);
    texts->addWidget(title);
    texts->addWidget(
        SidebarTextStyles::label(asset.detail, SidebarTextStyles::Style::caption, this));
    column->addLayout(texts);
    m_add = new QPushButton(symbolIcon(QStringLiteral("plus")), tr("Add as Overlay"), this);
    // The visible text is the same on every card, so the accessible name carries the title to tell
    // them apart.
    m_add->setAccessibleName(tr("Add %1 as Overlay").arg(asset.title));
    connect(m_add, &QPushButton::clicked, this, [this] { m_addAsOverlay(); });
    column->addWidget(m_add, 0, Qt::AlignLeft);
    setMinimumWidth(190);
    setMaximumWidth(240);
    // Runs last because it needs m_add; it brings the button and its tooltip in line with
    // m_canAdd, which starts false.
    setCanAddOverlay(false);
}

// The button's enabled state guards clicks; m_canAdd guards the two other routes, so both must
// change together.
void BuiltInBrandAssetCard::setCanAddOverlay(bool canAdd)
{
    m_canAdd = canAdd;
    m_add->setEnabled(canAdd);
    m_add->setToolTip(canAdd ? tr("Copy this built-in brand asset into the selected slide")
                             : tr("Select a slide to add this asset"));
}

void BuiltInBrandAssetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    painter.fillPath(path, palette().color(QPalette::AlternateBase));
}

void BuiltInBrandAssetCard::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_canAdd)
        m_addAsOverlay();
}

// The menu is built afresh on each request, so its entry reflects m_canAdd at the moment it opens.
void BuiltInBrandAssetCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Add as Overlay"), this, [this] { m_addAsOverlay(); })->setEnabled(m_canAdd);
    menu.exec(event->globalPos());
}

BuiltInBrandAssetsSection::BuiltInBrandAssetsSection(
    std::function<void(const BuiltInBrandAsset&)> addAsOverlay, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(SidebarTextStyles::label(tr("Built-In Brand Assets"),
                                               SidebarTextStyles::Style::headline, this));
    header->addStretch();
    header->addWidget(
        SidebarTextStyles::label(QString::number(BuiltInBrandAssetCatalog::assets().size()),
                                 SidebarTextStyles::Style::caption, this));
    column->addLayout(header);
    auto* grid = new AdaptiveTileGrid(190, 14, this);
    QList<QWidget*> tiles;
    for (const BuiltInBrandAsset& asset : BuiltInBrandAssetCatalog::assets()) {
        // Both captures are copies: the card calls this long after the loop and the constructor's
        // parameter are gone.
        auto* card =
            new BuiltInBrandAssetCard(asset, [addAsOverlay, asset] { addAsOverlay(asset); });
        m_cards.append(card);
        tiles.append(card);
    }
    grid->setTiles(tiles);
    column->addWidget(grid);
}

void BuiltInBrandAssetsSection::setCanAddOverlay(bool canAdd)
{
    // as_const keeps the range loop from detaching the implicitly shared list.
    for (BuiltInBrandAssetCard* card : std::as_const(m_cards))
        card->setCanAddOverlay(canAdd);
}
