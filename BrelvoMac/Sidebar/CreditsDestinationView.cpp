/*
 * Shows a project's stored credits, their counts and the publication caption built from the
 * credits in use. Data enters through refresh, which keeps a copy of the project, derives the used
 * credits, updates the counts and the caption, and ends by rebuilding the list. Search and filter
 * changes go straight to rebuildList and work on that kept copy, so they leave the caption and
 * counts alone. The copy actions build their text from the used credits of the last refresh,
 * whatever the list currently shows.
 */
#include "BrelvoMac/Sidebar/CreditsDestinationView.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/AssetLibraryMetricCard.h"
#include "BrelvoMac/Sidebar/CreditLibraryCard.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/PublicationCreditBuilder.h"

namespace {

// The caption card's rounded, outlined background.
class CaptionCard : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it from
        // being clipped at the widget's edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, palette().color(QPalette::AlternateBase));
        QColor line = palette().color(QPalette::Mid);
        line.setAlphaF(0.28);
        painter.setPen(QPen(line, 1));
        painter.drawPath(path);
    }
};

// Choosing the foreground role as well makes the label draw with the entry just set, even if it
// used another role before.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

} // namespace

// The order of construction matters: m_content must exist before captionCard and searchControls,
// which parent their widgets to it, and every widget must exist before refresh runs at the end.
CreditsDestinationView::CreditsDestinationView(QWidget* parent)
    : QWidget(parent)
{
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_noCredits = new EmptySidebarDestinationState(
        tr("No credits"),
        tr("Provider asset and icon attribution entries appear here when content is added to "
           "the project."),
        body);
    bodyLayout->addWidget(m_noCredits);

    m_content = new QWidget(body);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(16);
    bodyLayout->addWidget(m_content);

    m_metrics = new AdaptiveTileGrid(140, 10, m_content);
    content->addWidget(m_metrics);

    content->addWidget(captionCard());
    content->addLayout(searchControls());

    m_noMatches = new EmptySidebarDestinationState(
        tr("No matching credits"),
        tr("Adjust the search or filter to show more attribution entries."), m_content);
    content->addWidget(m_noMatches);
    m_list = new QWidget(m_content);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    content->addWidget(m_list);

    m_container =
        new SidebarDestinationContainer(tr("Credits"), CreditLibrary::subtitle(0), body, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    // Gives the copy buttons their first text and icon. The first refresh does not do it, having
    // no earlier used credits to compare with.
    updateCopyButtons();
    // Puts the page in a consistent state before the owner supplies a project, and creates the
    // metric cards that later calls update.
    refresh(Project{});
}

// The card with the publication caption, its length and the copy buttons.
QWidget* CreditsDestinationView::captionCard()
{
    auto* card = new CaptionCard(m_content);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(14, 14, 14, 14);
    cardLayout->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* badge = new QLabel(card);
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(symbolIcon(QStringLiteral("doc.on.doc")).pixmap(18, 18));
    // An alpha of 31 out of 255 is a tint of about 12 percent.
    badge->setStyleSheet(QStringLiteral("background: rgba(0, 122, 255, 31); border-radius: 7px;"));
    top->addWidget(badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(SidebarTextStyles::label(tr("Publication Caption"),
                                              SidebarTextStyles::Style::headline, card));
    auto* explanation = SidebarTextStyles::label(
        tr("Copies compact Instagram credits for currently used provider assets and icon "
           "components."),
        SidebarTextStyles::Style::caption, card);
    explanation->setWordWrap(true);
    texts->addWidget(explanation);
    top->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    m_copyDetailed = new QPushButton(card);
    m_copyDetailed->setToolTip(
        tr("Copy full per-entry credits with source URLs and license labels."));
    m_copyInstagram = new QPushButton(card);
    m_copyInstagram->setDefault(true);
    m_copyInstagram->setToolTip(tr("Copy compact grouped credits for an Instagram caption."));
    buttons->addWidget(m_copyDetailed, 0, Qt::AlignRight);
    buttons->addWidget(m_copyInstagram, 0, Qt::AlignRight);
    top->addLayout(buttons);
    cardLayout->addLayout(top);
    connect(m_copyDetailed, &QPushButton::clicked, this,
            &CreditsDestinationView::copyDetailedPublicationCredits);
    connect(m_copyInstagram, &QPushButton::clicked, this,
            &CreditsDestinationView::copyInstagramPublicationCredits);

    auto* lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(8);
    m_lengthLine = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, card);
    QFont medium = m_lengthLine->font();
    medium.setWeight(QFont::Medium);
    m_lengthLine->setFont(medium);
    m_lengthWarning = SidebarTextStyles::label({}, SidebarTextStyles::Style::caption, card);
    lengthRow->addWidget(m_lengthLine);
    lengthRow->addWidget(m_lengthWarning);
    lengthRow->addStretch();
    cardLayout->addLayout(lengthRow);

    m_caption = new QPlainTextEdit(card);
    m_caption->setReadOnly(true);
    m_caption->setAccessibleName(tr("Publication Caption"));
    m_caption->setFrameShape(QFrame::NoFrame);
    // Six lines plus the 10-pixel document margin above and below: a line spacing of 16 gives 116.
    // A longer caption scrolls.
    m_caption->setFixedHeight(m_caption->fontMetrics().lineSpacing() * 6 + 20);
    m_caption->document()->setDocumentMargin(10);
    cardLayout->addWidget(m_caption);
    return card;
}

QLayout* CreditsDestinationView::searchControls()
{
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    m_search = new QLineEdit(m_content);
    m_search->setPlaceholderText(tr("Search credits"));
    m_search->setAccessibleName(tr("Search credits"));
    m_search->setClearButtonEnabled(true);
    controls->addWidget(m_search, 1);
    controls->addWidget(new QLabel(tr("Filter"), m_content));
    m_filter = new QComboBox(m_content);
    m_filter->setFixedWidth(120);
    // The raw value travels as item data, so the handler below never depends on the translated
    // label. Filling comes before connecting: the first item moves the index from -1 to 0, and a
    // rebuild at that point would use m_listLayout, which the constructor has yet to create.
    for (CreditLibraryFilter filter : allCreditLibraryFilters())
        m_filter->addItem(label(filter), rawValue(filter));
    controls->addWidget(m_filter);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        rebuildList();
    });
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_filterRawValue = m_filter->itemData(index).toString();
        rebuildList();
    });
    return controls;
}

// Can be called again with any project. The widgets stay and take new values, except the credit
// cards, which rebuildList makes anew.
void CreditsDestinationView::refresh(const Project& project)
{
    m_project = project;
    m_usedCredits = PublicationCreditBuilder::creditsForUsedContent(project);
    // "Copied" holds only while the clipboard text matches the credits in use, so a change in them
    // resets both buttons. A refresh that leaves them equal, such as after an unrelated edit,
    // keeps the mark.
    if (m_lastUsedCredits && *m_lastUsedCredits != m_usedCredits) {
        m_didCopyInstagram = false;
        m_didCopyDetailed = false;
        updateCopyButtons();
    }
    m_lastUsedCredits = m_usedCredits;

    const QList<PublicationCredit>& stored = project.publicationCredits;
    m_container->setSubtitle(CreditLibrary::subtitle(stored.size()));
    // Exactly one of the two shows. Hiding m_content takes the metrics, caption, search row and
    // list with it.
    m_noCredits->setVisible(stored.isEmpty());
    m_content->setVisible(!stored.isEmpty());

    const CreditLibrary::Counts counts = CreditLibrary::counts(project, m_usedCredits);
    const QList<std::pair<QString, qsizetype>> tiles{{tr("Total"), counts.total},
                                                     {tr("Used"), counts.used},
                                                     {tr("Stock"), counts.stock},
                                                     {tr("GIPHY"), counts.giphy},
                                                     {tr("Icons"), counts.icons}};
    // The first call creates the five cards; later ones only set new values by position, so the
    // order of tiles must stay the same from call to call.
    if (m_metrics->tiles().size() != tiles.size()) {
        QList<QWidget*> cards;
        for (const auto& [title, count] : tiles)
            cards.append(new AssetLibraryMetricCard(title, QString::number(count)));
        m_metrics->setTiles(cards);
    } else {
        for (int i = 0; i < tiles.size(); ++i)
            static_cast<AssetLibraryMetricCard*>(m_metrics->tiles()[i])
                ->setValue(QString::number(tiles[i].second));
    }

    const QString caption = PublicationCreditBuilder::captionText(
        m_usedCredits, PublicationCreditCaptionStyle::instagramCompact);
    // Replacing the text would reset the scroll position and selection, so an unchanged caption is
    // left alone.
    if (m_caption->toPlainText() != caption)
        m_caption->setPlainText(caption);
    const qsizetype length = PublicationCreditBuilder::captionCharacterCount(caption);
    const CaptionLengthLevel level = CreditLibrary::lengthLevel(length);
    m_lengthLine->setText(CreditLibrary::lengthLine(length));
    m_lengthWarning->setText(CreditLibrary::lengthWarning(level));
    m_lengthWarning->setVisible(level != CaptionLengthLevel::normal);
    const QColor red(0xFF, 0x3B, 0x30);
    const QColor orange(0xFF, 0x95, 0x00);
    // The length line turns red only above the limit, while the warning has a colour for each of
    // its two levels. With a limit of 2200, a caption of 1900 shows an orange warning beside a
    // plain length line; at 2201 both are red.
    if (level == CaptionLengthLevel::overLimit)
        setTextColor(m_lengthLine, red);
    else
        SidebarTextStyles::apply(m_lengthLine, SidebarTextStyles::Style::secondary);
    setTextColor(m_lengthWarning, level == CaptionLengthLevel::overLimit ? red : orange);

    rebuildList();
}

// Takes the same path as typing. Setting the text the field already has emits no signal and so
// rebuilds nothing.
void CreditsDestinationView::setSearchText(const QString& text)
{
    m_search->setText(text); // rebuilds through textChanged
    m_searchText = text;
}

// An unknown value is kept as given while the box shows All, the filter it reads as. The lookup
// finds an entry because filterFromStorage returns one of the filters the box was filled with.
void CreditsDestinationView::setFilterRawValue(const QString& raw)
{
    m_filterRawValue = raw;
    const int index = m_filter->findData(rawValue(CreditLibrary::filterFromStorage(raw)));
    // Without the blocker the index handler would replace the value just stored with the box's own
    // and rebuild the list a second time.
    const QSignalBlocker blocker(m_filter);
    m_filter->setCurrentIndex(index);
    rebuildList();
}

void CreditsDestinationView::copyInstagramPublicationCredits()
{
    QGuiApplication::clipboard()->clear();
    // Built with the same credits and style as the caption on show, so what is copied is what the
    // card displays.
    QGuiApplication::clipboard()->setText(PublicationCreditBuilder::captionText(
        m_usedCredits, PublicationCreditCaptionStyle::instagramCompact));
    // The clipboard holds one text at a time, so marking this button as copied clears the mark on
    // the other.
    m_didCopyInstagram = true;
    m_didCopyDetailed = false;
    updateCopyButtons();
}

void CreditsDestinationView::copyDetailedPublicationCredits()
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(PublicationCreditBuilder::captionText(
        m_usedCredits, PublicationCreditCaptionStyle::detailed));
    m_didCopyDetailed = true;
    m_didCopyInstagram = false;
    updateCopyButtons();
}

QStringList CreditsDestinationView::shownCreditIds() const
{
    QStringList ids;
    // isVisibleTo looks at the hidden flags up to this page, so the answer is right even when the
    // page itself is not on screen.
    if (!m_content->isVisibleTo(this))
        return ids;
    // The cards are children of m_list in the order rebuildList created them, which is the order
    // shown.
    for (const CreditLibraryCard* card : m_list->findChildren<CreditLibraryCard*>())
        ids.append(card->credit().id);
    return ids;
}

void CreditsDestinationView::rebuildList()
{
    // A layout item does not own its widget, so both are deleted. Deleting the cards at once, not
    // later, means shownCreditIds cannot find old cards among the new ones.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<PublicationCredit> credits =
        CreditLibrary::filteredCredits(m_project.publicationCredits, m_searchText,
                                       CreditLibrary::filterFromStorage(m_filterRawValue));
    // Usage is matched by id. The set is built once for the whole list, so each card costs one
    // lookup.
    const QSet<QString> used = CreditLibrary::ids(m_usedCredits);
    for (const PublicationCredit& credit : credits)
        m_listLayout->addWidget(new CreditLibraryCard(credit, used.contains(credit.id), m_list));
    // Also turns visible when the project has no credits at all, but then its parent m_content is
    // hidden and the "No credits" state shows instead.
    m_noMatches->setVisible(credits.isEmpty());
    m_list->setVisible(!credits.isEmpty());
}

// Derives both buttons from the two flags alone, so whoever changes a flag must call this
// afterwards.
void CreditsDestinationView::updateCopyButtons()
{
    const QIcon check = symbolIcon(QStringLiteral("checkmark"));
    m_copyDetailed->setText(m_didCopyDetailed ? tr("Copied") : tr("Copy Detailed"));
    m_copyDetailed->setIcon(
        m_didCopyDetailed ? check : symbolIcon(QStringLiteral("list.bullet.rectangle")));
    m_copyInstagram->setText(m_didCopyInstagram ? tr("Copied") : tr("Copy Instagram"));
    m_copyInstagram->setIcon(m_didCopyInstagram ? check
                                                : symbolIcon(QStringLiteral("text.bubble")));
}
