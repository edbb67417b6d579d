#include "BrelvoMac/Sidebar/AssetLibraryCard.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

AssetLibraryCard::AssetLibraryCard(Actions actions, QWidget* parent)
    : LibraryCardFrame(parent)
    , m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    m_thumbnail = new LibraryThumbnailView(132, this);
    column->addWidget(m_thumbnail);
    m_toggle = new QToolButton(m_thumbnail);
    m_toggle->setAutoRaise(true);
    m_toggle->setIconSize(QSize(20, 20));
    connect(m_toggle, &QToolButton::clicked, this, [this] { m_actions.toggleSelected(); });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new ElidedLabel({}, this);
    SidebarTextStyles::apply(m_title, SidebarTextStyles::Style::headline);
    m_detail = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, this);
    m_detail->setWordWrap(true);
    m_detail->setMaximumHeight(m_detail->fontMetrics().lineSpacing() * 2 + 2);
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    column->addLayout(texts);

    auto* usageRow = new QHBoxLayout;
    usageRow->setSpacing(8);
    m_usageIcon = new QLabel(this);
    m_usageLabel = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, this);
    usageRow->addWidget(m_usageIcon);
    usageRow->addWidget(m_usageLabel);
    usageRow->addStretch();
    m_menuButton = new QToolButton(this);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_menuButton->setToolTip(tr("Asset Actions"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_menuButton, &QToolButton::pressed, this, [this] {
        QMenu* menu = buildMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });
    usageRow->addWidget(m_menuButton);
    column->addLayout(usageRow);

    setMinimumWidth(190);
    setMaximumWidth(240);
}

void AssetLibraryCard::show(const Asset& asset, const AssetLibraryUsage& usage,
                            const QImage& thumbnail, const Flags& flags)
{
    m_asset = asset;
    m_usage = usage;
    m_flags = flags;
    if (thumbnail.isNull())
        m_thumbnail->setImage({}, 6);
    else
        m_thumbnail->setImage(thumbnail, 6);
    m_thumbnail->setPlaceholder(AssetLibrary::placeholderSymbol(asset));
    m_thumbnail->setBadge(AssetLibrary::thumbnailBadge(asset).value_or(QString()));

    m_toggle->setIcon(symbolIcon(flags.isSelected ? QStringLiteral("checkmark.circle.fill")
                                                  : QStringLiteral("circle")));
    m_toggle->setToolTip(flags.isSelected ? tr("Deselect Asset") : tr("Select Asset"));
    m_toggle->move(m_thumbnail->width() - 8 - 24, 8);
    m_toggle->resize(24, 24);
    setOutlined(flags.isSelected);

    const QString title = AssetLibraryTexts::displayTitle(asset);
    m_title->setFullText(title);
    m_title->setToolTip(title);
    const QString detail = AssetLibraryTexts::libraryDetailText(asset);
    m_detail->setText(detail);
    m_detail->setToolTip(detail);

    const bool used = usage.count > 0;
    m_usageIcon->setPixmap(
        symbolIcon(used ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"))
            .pixmap(12, 12));
    m_usageLabel->setText(usage.label());
    QPalette palette = m_usageLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0x34, 0xC7, 0x59));
    m_usageLabel->setPalette(palette);
    m_usageLabel->setForegroundRole(used ? QPalette::WindowText : QPalette::PlaceholderText);
}

QMenu* AssetLibraryCard::buildMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    const Actions actions = m_actions;
    menu->addAction(tr("Use as Slide Image"), menu, actions.useAsSlideImage)
        ->setEnabled(m_flags.canUseAsSlideImage);
    menu->addAction(tr("Use in Selected Cell"), menu, actions.useInSelectedCell)
        ->setEnabled(m_flags.canUseInSelectedCell);
    menu->addAction(tr("Add as Overlay"), menu, actions.addAsOverlay)
        ->setEnabled(m_flags.canAddOverlay);
    menu->addAction(m_flags.isSelected ? tr("Deselect Asset") : tr("Select Asset"), menu,
                    actions.toggleSelected);
    menu->addSeparator();
    QAction* remove = menu->addAction(symbolIcon(QStringLiteral("trash")), tr("Delete Asset"), menu,
                                      actions.deleteAsset);
    remove->setEnabled(m_usage.count <= 0);
    return menu;
}

void AssetLibraryCard::mouseDoubleClickEvent(QMouseEvent*)
{
    m_actions.useAsSlideImage();
}

void AssetLibraryCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = buildMenu(this);
    menu->exec(event->globalPos());
    delete menu;
}
