/*
 * Lays out one stored credit as a card whose content is fixed at construction; a change in the
 * credit or its usage takes a new card. The label, symbol and link address come from
 * CreditLibrary, and the source button exists only when that yields an address. After construction
 * only the colours change: painting reads the palette each time, and a palette change recomputes
 * the link's text colour.
 */
#include "BrelvoMac/Sidebar/CreditLibraryCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/Sidebar/CreditLibrary.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

CreditLibraryCard::CreditLibraryCard(const PublicationCredit& credit, bool isUsed, QWidget* parent)
    : QFrame(parent)
    , m_credit(credit)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolIcon(CreditLibrary::cardSymbolName(credit)).pixmap(22, 22));
    symbol->setFixedWidth(26);
    symbol->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    auto* author = new ElidedLabel(credit.authorName, this);
    SidebarTextStyles::apply(author, SidebarTextStyles::Style::headline);
    // The label may shorten a long name, so the tooltip carries it in full.
    author->setToolTip(credit.authorName);
    header->addWidget(author, 1);
    auto* provider = SidebarTextStyles::label(CreditLibrary::providerLabel(credit),
                                              SidebarTextStyles::Style::caption, this);
    // Starts from the font the caption style has set, so that only the weight changes.
    QFont bold = provider->font();
    bold.setBold(true);
    provider->setFont(bold);
    header->addWidget(provider);
    auto* usageIcon = new QLabel(this);
    usageIcon->setPixmap(
        symbolIcon(isUsed ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"))
            .pixmap(12, 12));
    auto* usage = SidebarTextStyles::label(isUsed ? tr("Used") : tr("Unused"),
                                           SidebarTextStyles::Style::caption, this);
    // A name by which findChild can pick this label out among the card's others.
    usage->setObjectName(QStringLiteral("usage"));
    if (isUsed) {
        QPalette palette = usage->palette();
        palette.setColor(QPalette::WindowText, QColor(0x34, 0xC7, 0x59));
        usage->setPalette(palette);
        usage->setForegroundRole(QPalette::WindowText);
    }
    header->addWidget(usageIcon);
    header->addWidget(usage);
    column->addLayout(header);

    if (credit.licenseName && !credit.licenseName->isEmpty()) {
        auto* license =
            SidebarTextStyles::label(*credit.licenseName, SidebarTextStyles::Style::caption, this);
        license->setWordWrap(true);
        // Room for two wrapped lines and 2 spare pixels: a line spacing of 15 gives 32. A longer
        // licence name is cut off below that.
        license->setMaximumHeight(license->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(license);
    }
    // Without an address m_sourceLink stays null, which sourceLink() passes on to callers and
    // updateLinkColour checks for.
    if (const auto url = CreditLibrary::sourceLink(credit)) {
        m_sourceLink = new QPushButton(tr("Open source"), this);
        m_sourceLink->setFlat(true);
        m_sourceLink->setCursor(Qt::PointingHandCursor);
        m_sourceLink->setToolTip(url->toDisplayString());
        // The colour comes from the palette, not the style sheet, which would keep the colour
        // of the appearance it was first applied in.
        m_sourceLink->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 0; border: 0; }"));
        updateLinkColour();
        // The address is copied into the handler because the local optional ends with this block.
        connect(m_sourceLink, &QPushButton::clicked, this,
                [this, url = *url] { ExternalLinks::open(url, this); });
        column->addWidget(m_sourceLink, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
}

// The background passed here must be the colour paintEvent fills the card with, or the contrast is
// measured against the wrong surface. The result depends on the given palette alone, so it can be
// worked out without a card.
QColor CreditLibraryCard::linkColour(const QPalette& palette)
{
    // Text on the card: the link colour where it reads, else mixed towards the text colour.
    return InterfaceContrast::atLeast(palette.color(QPalette::Link),
                                      palette.color(QPalette::AlternateBase),
                                      palette.color(QPalette::WindowText), 4.5);
}

void CreditLibraryCard::updateLinkColour()
{
    if (!m_sourceLink)
        return;
    QPalette linkPalette = m_sourceLink->palette();
    const QColor colour = linkColour(palette());
    // Leaves the button alone when the colour already fits, which spares it a palette change and a
    // repaint.
    if (linkPalette.color(QPalette::ButtonText) == colour)
        return;
    // Inactive is set too, so that the link keeps its colour while the window is in the
    // background. The disabled colour stays as it was.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        linkPalette.setColor(group, QPalette::ButtonText, colour);
    m_sourceLink->setPalette(linkPalette);
}

// A switch between light and dark reaches the card as a palette change. It may also arrive when no
// link exists, which updateLinkColour allows for.
void CreditLibraryCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateLinkColour();
}

void CreditLibraryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, palette().color(QPalette::AlternateBase));
}
