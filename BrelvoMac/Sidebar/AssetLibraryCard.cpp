/*
 * Builds the library pages' asset cards in two layers. The frame keeps the asset and usage last
 * shown and owns the text block with its actions button; the card puts a thumbnail and a selection
 * toggle above it. A subclass first fills the column, then calls addTexts(), and only after that
 * may showTexts(), usageText() or texts() run, since they dereference what addTexts() creates.
 * State comes in through show(), and the user's clicks leave through the Actions callbacks.
 */
#include "BrelvoMac/Sidebar/AssetLibraryCard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AssetCardTexts.h"
#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/AssetLibraryTexts.h"

AssetLibraryCardFrame::AssetLibraryCardFrame(QWidget* parent)
    : LibraryCardFrame(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(10);
    setMinimumWidth(190);
    setMaximumWidth(240);
}

// Defined here because the unique_ptr member needs AssetCardTexts as a complete type, which the
// header only declares.
AssetLibraryCardFrame::~AssetLibraryCardFrame() = default;

void AssetLibraryCardFrame::addTexts(const QString& menuToolTip)
{
    // The lambda holds `this`; as a member of the card, the text block is destroyed with it.
    m_texts = std::make_unique<AssetCardTexts>(
        this, m_column, menuToolTip, [this](QWidget* parent) { return buildMenu(parent); });
}

void AssetLibraryCardFrame::showTexts(const Asset& asset, const AssetLibraryUsage& usage)
{
    // Kept as well as shown, because a menu built later reads the usage again to decide on "Delete
    // Asset".
    m_asset = asset;
    m_usage = usage;
    m_texts->show(asset, usage);
}

void AssetLibraryCardFrame::addDeleteAction(QMenu* menu,
                                            const std::function<void()>& deleteAsset) const
{
    menu->addSeparator();
    // With the menu as context object, the connection ends when the menu is destroyed.
    QAction* remove =
        menu->addAction(symbolIcon(QStringLiteral("trash")), tr("Delete Asset"), menu, deleteAsset);
    remove->setEnabled(m_usage.count <= 0);
}

QString AssetLibraryCardFrame::usageText() const
{
    return m_texts->usageText();
}

void AssetLibraryCardFrame::contextMenuEvent(QContextMenuEvent* event)
{
    m_texts->execMenu(event->globalPos());
}

AssetLibraryCard::AssetLibraryCard(Actions actions, QWidget* parent)
    : AssetLibraryCardFrame(parent)
    , m_actions(std::move(actions))
{
    m_thumbnail = new LibraryThumbnailView(132, this);
    column()->addWidget(m_thumbnail);
    m_toggle = new QToolButton(m_thumbnail);
    m_toggle->setAutoRaise(true);
    m_toggle->setIconSize(QSize(20, 20));
    connect(m_toggle, &QToolButton::clicked, this, [this] { m_actions.toggleSelected(); });

    addTexts(tr("Asset Actions"));
    texts().menuButton()->setPopupMode(QToolButton::InstantPopup);
}

void AssetLibraryCard::show(const Asset& asset, const AssetLibraryUsage& usage,
                            const QImage& thumbnail, const Flags& flags)
{
    m_flags = flags;
    // A null image clears the picture left by the asset shown before.
    if (thumbnail.isNull())
        m_thumbnail->setImage({}, 6);
    else
        m_thumbnail->setImage(thumbnail, 6);
    m_thumbnail->setPlaceholder(AssetLibrary::placeholderSymbol(asset));
    m_thumbnail->setBadge(AssetLibrary::thumbnailBadge(asset).value_or(QString()));

    m_toggle->setIcon(symbolIcon(flags.isSelected ? QStringLiteral("checkmark.circle.fill")
                                                  : QStringLiteral("circle")));
    m_toggle->setToolTip(flags.isSelected ? tr("Deselect Asset") : tr("Select Asset"));
    const QString title = AssetLibraryTexts::displayTitle(asset);
    m_toggle->setAccessibleName(flags.isSelected ? tr("Deselect %1").arg(title)
                                                 : tr("Select %1").arg(title));
    // Sits 8 from the thumbnail's top and right edges: at a width of 200, x is 200 - 8 - 24 = 168.
    m_toggle->move(m_thumbnail->width() - 8 - 24, 8);
    m_toggle->resize(24, 24);
    setOutlined(flags.isSelected);

    showTexts(asset, usage);
}

QMenu* AssetLibraryCard::buildMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    // Callbacks are copied into the menu, and the flags are read here once, so a menu reflects the
    // last show() before it was built.
    const Actions actions = m_actions;
    menu->addAction(tr("Use as Slide Image"), menu, actions.useAsSlideImage)
        ->setEnabled(m_flags.canUseAsSlideImage);
    menu->addAction(tr("Use in Selected Cell"), menu, actions.useInSelectedCell)
        ->setEnabled(m_flags.canUseInSelectedCell);
    menu->addAction(tr("Add as Overlay"), menu, actions.addAsOverlay)
        ->setEnabled(m_flags.canAddOverlay);
    menu->addAction(m_flags.isSelected ? tr("Deselect Asset") : tr("Select Asset"), menu,
                    actions.toggleSelected);
    addDeleteAction(menu, actions.deleteAsset);
    return menu;
}

void AssetLibraryCard::mouseDoubleClickEvent(QMouseEvent*)
{
    m_actions.useAsSlideImage();
}
