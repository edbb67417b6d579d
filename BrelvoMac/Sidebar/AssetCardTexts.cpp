/*
 * Builds the text lines and the actions button of an asset card and fills them from an asset and
 * its usage. The constructor creates the widgets once, and show() can then be called repeatedly to
 * update them. The menu is built anew each time it opens, from the button or as a context menu,
 * through the same builder.
 */
#include "BrelvoMac/Sidebar/AssetCardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

AssetCardTexts::AssetCardTexts(QWidget* card, QVBoxLayout* column, const QString& menuToolTip,
                               MenuBuilder buildMenu)
    : m_card(card)
    , m_buildMenu(std::move(buildMenu))
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new ElidedLabel({}, card);
    SidebarTextStyles::apply(m_title, SidebarTextStyles::Style::headline);
    m_detail = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, card);
    m_detail->setWordWrap(true);
    // Room for two lines and a small margin: a line spacing of 15 gives 32 pixels. Longer text is
    // cut off, which is why show() also puts it in the tooltip.
    m_detail->setMaximumHeight(m_detail->fontMetrics().lineSpacing() * 2 + 2);
    // Ignoring the width hint keeps a long detail from widening the card.
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    column->addLayout(texts);

    auto* usageRow = new QHBoxLayout;
    usageRow->setSpacing(8);
    m_usageIcon = new QLabel(card);
    m_usageLabel = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, card);
    usageRow->addWidget(m_usageIcon);
    usageRow->addWidget(m_usageLabel);
    usageRow->addStretch();
    m_menuButton = new QToolButton(card);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_menuButton->setToolTip(menuToolTip);
    m_menuToolTip = menuToolTip;
    // The closure holds this object but the connection lasts as long as the card, so this object
    // must outlive the button's last press. It is also a reason the class cannot be copied.
    QObject::connect(m_menuButton, &QToolButton::pressed, card, [this] {
        QMenu* menu = m_buildMenu(m_card);
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });
    usageRow->addWidget(m_menuButton);
    column->addLayout(usageRow);
}

void AssetCardTexts::show(const Asset& asset, const AssetLibraryUsage& usage)
{
    const QString title = AssetLibraryTexts::displayTitle(asset);
    m_title->setFullText(title);
    m_title->setToolTip(title);
    // Every card has one: a reader tells them apart by the asset.
    m_menuButton->setAccessibleName(QObject::tr("%1 for %2").arg(m_menuToolTip, title));
    const QString detail = AssetLibraryTexts::libraryDetailText(asset);
    m_detail->setText(detail);
    m_detail->setToolTip(detail);

    const bool used = usage.count > 0;
    m_usageIcon->setPixmap(
        symbolIcon(used ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"))
            .pixmap(12, 12));
    m_usageLabel->setText(usage.label());
    // The green is set in either case; the foreground role chosen last decides whether it shows.
    // Unused assets take the placeholder colour instead.
    QPalette palette = m_usageLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0x34, 0xC7, 0x59));
    m_usageLabel->setPalette(palette);
    m_usageLabel->setForegroundRole(used ? QPalette::WindowText : QPalette::PlaceholderText);
}

void AssetCardTexts::execMenu(const QPoint& globalPosition) const
{
    QMenu* menu = m_buildMenu(m_card);
    // exec() blocks until the menu closes, so the menu can be deleted right after it. The builder
    // must therefore hand out a new menu on each call.
    menu->exec(globalPosition);
    delete menu;
}

QString AssetCardTexts::usageText() const
{
    return m_usageLabel->text();
}
