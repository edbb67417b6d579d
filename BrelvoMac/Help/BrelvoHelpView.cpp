/*
 * Builds the help window: a topic list on the left and, on the right, either a placeholder or a
 * scrolling page for the chosen topic. A choice in the list and a call to selectTopic both set
 * m_selectedTopic and end in showSelectedTopic, which builds a new page. The page is a column of
 * cards made from the topic's sections, with a card of links added for two of the topics. Links on
 * the cards lead to BrelvoHelpView::openLink, which checks the address and passes it to one
 * replaceable opener. Colours are taken from the palette while a page is built, so a palette
 * change builds it anew.
 */
#include "BrelvoMac/Help/BrelvoHelpView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "BrelvoMac/AccessibleCurrentRow.h"
#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/Help/HelpScreenshotLookup.h"
#include "BrelvoMac/Help/InterfaceTextStyles.h"
#include "BrelvoMac/ReleaseInfo.h"
#include "BrelvoMac/SymbolIcons.h"
#include "rendering/SystemColors.h"

namespace {

using InterfaceTextStyles::Style;

// The function-local static is created on first use and shared by the whole process, so replacing
// the opener affects all help views.
BrelvoHelpView::LinkOpener& linkOpener()
{
    static BrelvoHelpView::LinkOpener opener = [](const QUrl& url) {
        ExternalLinks::open(url, nullptr);
    };
    return opener;
}

// A symbol drawn in one colour at a fixed size, centred in its box.
QLabel* symbolLabel(const QString& symbol, const QColor& color, int pointSize, QSize box,
                    QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFixedSize(box);
    label->setAlignment(Qt::AlignCenter);
    // The pixmap is drawn for the parent's pixel ratio so it stays sharp on dense screens; without
    // a parent it is drawn at 1.0.
    label->setPixmap(
        symbolPixmap(symbol, color, pointSize, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

QLabel* secondaryLabel(const QString& text, Style style, QWidget* parent)
{
    QLabel* label = InterfaceTextStyles::label(text, style, QFont::Normal, true, parent);
    // The colour is fixed from the parent's palette at this moment and does not follow later
    // palette changes by itself.
    InterfaceTextStyles::setColor(label, InterfaceTextStyles::secondary(parent->palette()));
    return label;
}

// A picture scaled to the width it is given, its aspect ratio kept, with rounded corners and a
// hairline outline.
class FittedPicture : public QWidget
{
public:
    FittedPicture(QImage image, QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Layouts ask a widget for heightForWidth when its size policy says so; without this flag
        // the picture would get the height of its size hint at other widths too.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A picture shrinks but is not enlarged past its own width. One of 1600 by 1000 is 500
        // high at width 800, and stays 1000 high at width 2000. An image of zero width gives 0
        // instead of dividing by it.
        const int shown = qMin(width, m_image.width());
        return m_image.width() > 0 ? qRound(double(shown) * m_image.height() / m_image.width()) : 0;
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Uses the same cap as heightForWidth, so the drawn picture fills the height the layout
        // granted. Width left over stays empty on the right.
        const int shownWidth = qMin(width(), m_image.width());
        const QRectF target(0, 0, shownWidth, heightForWidth(shownWidth));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(target, 8, 8);
        painter.setClipPath(clip);
        painter.drawImage(target, m_image);
        // The outline is centred on the path, so with the clip still on its outer half would be
        // cut away.
        painter.setClipping(false);
        QColor separator = palette().color(QPalette::Mid);
        separator.setAlphaF(0.55f);
        painter.setPen(QPen(separator, 1));
        painter.drawPath(clip);
    }

private:
    QImage m_image;
};

QVBoxLayout* cardLayout(QWidget* card, int spacing)
{
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* cardHeading(const QString& text, QWidget* parent)
{
    return InterfaceTextStyles::label(text, Style::title2, QFont::DemiBold, true, parent);
}

// A row of a symbol beside a column of texts, the symbol on the first line of text.
QHBoxLayout* symbolRow(QLabel* symbol, QLayout* texts)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(9);
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    return row;
}

} // namespace

// The window

BrelvoHelpView::BrelvoHelpView(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("Brelvo Help"));
    setMinimumSize(880, 620);
    resize(kDefaultWidth, kDefaultHeight);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    m_sidebar = new AccessibleCurrentRowView<QListWidget>(splitter);
    m_sidebar->setAccessibleName(tr("Help Topics"));
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setIconSize(QSize(16, 16));
    m_sidebar->setSpacing(1);
    m_sidebar->setMinimumWidth(220);
    m_sidebar->setMaximumWidth(300);
    // Rows follow the order of allCases, and selectTopic finds a topic's row by its position
    // there. Sorting or filtering the list would break that lookup.
    for (const HelpTopic topic : HelpTopics::allCases()) {
        auto* row = new QListWidgetItem(symbolIcon(HelpTopics::systemImage(topic)),
                                        HelpTopics::title(topic), m_sidebar);
        // The raw value is what the selection handler turns back into a topic, so the visible
        // title can be translated freely.
        row->setData(Qt::UserRole, HelpTopics::rawValue(topic));
        row->setSizeHint(QSize(0, 28));
    }

    m_detail = new QStackedWidget(splitter);
    auto* placeholder = new QWidget(m_detail);
    auto* placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->addStretch();
    placeholderLayout->addWidget(symbolLabel(QStringLiteral("questionmark.circle"),
                                             InterfaceTextStyles::secondary(palette()), 40,
                                             QSize(48, 48), placeholder),
                                 0, Qt::AlignHCenter);
    QLabel* placeholderTitle = InterfaceTextStyles::label(tr("Choose a Help Topic"), Style::title2,
                                                          QFont::DemiBold, false, placeholder);
    placeholderTitle->setObjectName(QStringLiteral("emptyHelpSelection"));
    placeholderLayout->addWidget(placeholderTitle, 0, Qt::AlignHCenter);
    placeholderLayout->addStretch();
    m_detail->addWidget(placeholder);
    m_scroll = new QScrollArea(m_detail);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A bar that came and went would change the page's width, and with it the wrapping and height
    // of the text.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setBackgroundRole(QPalette::Base);
    m_detail->addWidget(m_scroll);

    // The sidebar must be index 0 and the detail index 1, since the stretch factor and the sizes
    // below go by position. Extra width then goes to the detail side.
    splitter->addWidget(m_sidebar);
    splitter->addWidget(m_detail);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, kDefaultWidth - 250});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The path for choices made in the list. An empty selection becomes nullopt, which brings up
    // the placeholder.
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = m_sidebar->selectedItems();
        m_selectedTopic =
            chosen.isEmpty()
                ? std::nullopt
                : HelpTopics::fromRawValue(chosen.constFirst()->data(Qt::UserRole).toString());
        showSelectedTopic();
    });
    // The first page is built here. The handler connected above stays out of it, because
    // selectTopic blocks the list's signals.
    selectTopic(HelpTopic::quickStart);
}

void BrelvoHelpView::selectTopic(std::optional<HelpTopic> topic)
{
    m_selectedTopic = topic;
    // clearSelection and setSelected would otherwise each run the selection handler, the first of
    // them resetting m_selectedTopic to none, and pages would be built more than once. The single
    // call at the end does the work instead.
    const QSignalBlocker blocker(m_sidebar);
    m_sidebar->clearSelection();
    if (topic) {
        // The topic has to be one of allCases, as the row is looked up by its index there.
        QListWidgetItem* row = m_sidebar->item(int(HelpTopics::allCases().indexOf(*topic)));
        row->setSelected(true);
        m_sidebar->setCurrentItem(row);
    }
    showSelectedTopic();
}

void BrelvoHelpView::showSelectedTopic()
{
    if (!m_selectedTopic) {
        // Index 0 is the placeholder and 1 the scroll area, in the order the constructor added
        // them.
        m_detail->setCurrentIndex(0);
        // deleteLater waits for the event loop, so a page still handling an event is not destroyed
        // under it. m_page is cleared right away, which keeps changeEvent from rebuilding a page
        // that is on its way out.
        if (m_page)
            m_page->deleteLater();
        m_page = nullptr;
        return;
    }
    // Every showing reads the sections and looks the pictures up again.
    auto* page = new HelpTopicDetailView(*m_selectedTopic);
    m_scroll->setWidget(page); // deletes the page before it
    m_page = page;
    m_detail->setCurrentIndex(1);
}

// Rebuilds the page instead of recolouring it, because symbol pixmaps have their colour drawn in
// and cannot follow a palette.
void BrelvoHelpView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The page's tinted colours come from the palette it was built with.
    if (event->type() == QEvent::PaletteChange && m_page)
        showSelectedTopic();
}

// An empty opener is allowed and turns openLink into a call that does nothing.
void BrelvoHelpView::setLinkOpener(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

// The common way out for link rows and support buttons: an address that isOpenableHelpLink refuses
// is dropped silently, before the opener sees it.
void BrelvoHelpView::openLink(const QUrl& url)
{
    if (isOpenableHelpLink(url) && linkOpener())
        linkOpener()(url);
}

// A topic's page

HelpTopicDetailView::HelpTopicDetailView(HelpTopic topic, QWidget* parent)
    : QWidget(parent)
    , m_topic(topic)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    // In a wide window the column stops growing here and the trailing stretch takes the rest,
    // which keeps lines of text to a readable length.
    column->setMaximumWidth(kMaximumColumnWidth);
    outer->addWidget(column, 1, Qt::AlignTop);
    outer->addStretch(0);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->setSpacing(22);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(symbolLabel(HelpTopics::systemImage(topic),
                                  InterfaceTextStyles::accent(palette()), 32, QSize(44, 44),
                                  column),
                      0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    QLabel* title = InterfaceTextStyles::label(HelpTopics::title(topic), Style::largeTitle,
                                               QFont::DemiBold, true, column);
    title->setObjectName(QStringLiteral("helpTopicTitle"));
    titles->addWidget(title);
    titles->addWidget(secondaryLabel(HelpTopics::summary(topic), Style::title3, column));
    header->addLayout(titles, 1);
    stack->addLayout(header);

    for (const HelpSection& section : HelpTopics::sections(topic))
        stack->addWidget(new HelpSectionView(section, column));
    // The link cards are not part of the topic's sections, so they are tied to their topics here
    // and follow the last section.
    if (topic == HelpTopic::support)
        stack->addWidget(new SupportLinksView(column));
    if (topic == HelpTopic::apiKeys)
        stack->addWidget(new APIKeyProviderLinksView(column));
    stack->addStretch();
}

void HelpTopicDetailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
}

// Cards

HelpCardFrame::HelpCardFrame(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void HelpCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A faint fill of the text colour, so the card reads on the light and the dark page.
    painter.setBrush(InterfaceTextStyles::withOpacity(palette().color(QPalette::WindowText), 0.05));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

// Adds title, body, items, references and screenshot in that order. Parts the section lacks add
// neither a widget nor spacing, so a short section leaves no gaps.
HelpSectionView::HelpSectionView(const HelpSection& section, QWidget* parent)
    : HelpCardFrame(parent)
{
    setObjectName(QStringLiteral("helpSection"));
    QVBoxLayout* layout = cardLayout(this, 10);
    layout->addWidget(cardHeading(section.title, this));
    if (section.body)
        layout->addWidget(secondaryLabel(*section.body, Style::body, this));

    if (!section.items.isEmpty()) {
        layout->addSpacing(2);
        layout->addWidget(new HelpItemList(section.items, this));
    }

    if (!section.references.isEmpty()) {
        auto* references = new QVBoxLayout;
        references->setContentsMargins(0, 2, 0, 0);
        references->setSpacing(8);
        // The link symbol's box is made as tall as one line of the title font. The symbol is
        // centred in its box and the box sits at the top of the row, which puts it on the middle
        // of the title's first line.
        const int textHeight =
            QFontMetrics(InterfaceTextStyles::font(Style::body, QFont::Medium)).height();
        for (const HelpReference& reference : section.references) {
            auto* row = new HelpLinkRow(reference.url, reference.title, this);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(
                InterfaceTextStyles::label(reference.title, Style::body, QFont::Medium, true, row));
            texts->addWidget(secondaryLabel(reference.detail, Style::callout, row));
            auto* rowLayout = symbolRow(symbolLabel(QStringLiteral("link"),
                                                    InterfaceTextStyles::accent(palette()), 11,
                                                    QSize(12, textHeight), row),
                                        texts);
            // The layout was made without a parent and takes effect for the row here; the labels
            // in it already belong to the row.
            row->setLayout(rowLayout);
            references->addWidget(row);
        }
        layout->addLayout(references);
    }

    if (section.screenshot) {
        auto* screenshot = new HelpScreenshotView(*section.screenshot, this);
        // Whether a picture exists is known only after the view has tried to load it. A view
        // without one is deleted before it reaches the layout, so the card ends without an empty
        // caption or extra space.
        if (screenshot->hasPicture()) {
            layout->addSpacing(6);
            layout->addWidget(screenshot);
        } else {
            delete screenshot;
        }
    }
}

// Item lists

namespace {

// Shared by measuring and painting: text starts 12 + 9 = 21 from the left, and the wrapping width
// is reduced by the same 21. Both must use these values or text would run past the edge.
constexpr double kItemSymbolWidth = 12;
constexpr double kItemSymbolSpacing = 9;
constexpr double kItemSpacing = 8;

// Breaks the text into lines of the given width, each placed below the one before, with y counted
// from 0 for this item alone. A word longer than the width is broken inside. createLine returns an
// invalid line once the text is used up, which ends the loop.
QTextLayout* laidOut(QTextLayout& layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return &layout;
}

} // namespace

HelpItemList::HelpItemList(QStringList items, QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
{
    setFont(InterfaceTextStyles::font(Style::body));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The items are painted, not held in labels, so assistive tools get their text from this name.
    // It reads m_items because the parameter has been moved from.
    setAccessibleName(m_items.join(QLatin1Char('\n')));
}

// Lays the items out for a width and keeps the result until another width is asked for, so
// measuring and painting at one width share the work. m_rows and m_layouts stay parallel: entry i
// of both describes item i. The returned reference is to the cache itself, so a call with a
// different width changes what it shows.
const QList<HelpItemList::Row>& HelpItemList::rowsFor(int width) const
{
    if (width == m_laidOutWidth)
        return m_rows;
    m_laidOutWidth = width;
    m_rows.clear();
    m_layouts.clear();
    // A width of 300 leaves 279 for text. A width of 50 would leave 29, so the minimum of 40
    // applies and text may then be wider than the widget.
    const double textWidth = std::max(40.0, width - kItemSymbolWidth - kItemSymbolSpacing);
    double top = 0;
    for (const QString& item : m_items) {
        auto layout = std::make_unique<QTextLayout>(item, font());
        laidOut(*layout, textWidth);
        Row row;
        row.top = top;
        row.height = layout->boundingRect().height();
        row.firstLineHeight = layout->lineCount() > 0 ? layout->lineAt(0).height() : 0;
        m_rows.append(row);
        m_layouts.push_back(std::move(layout));
        top += row.height + kItemSpacing;
    }
    // Takes off the spacing added after the last row. Rows 16 and 32 high start at 0 and 24 and
    // leave top at 64, so the height is 56. With no items top is 0, and the inner max turns -8
    // into 0.
    m_height = int(std::ceil(std::max(0.0, top - kItemSpacing)));
    return m_rows;
}

int HelpItemList::heightForWidth(int width) const
{
    // Called for its side effect: it brings m_height up to date for this width.
    rowsFor(width);
    return m_height;
}

QSize HelpItemList::sizeHint() const
{
    // 400 is just a starting width. Asking for the hint also leaves the cache laid out for 400,
    // and the next paint at another width lays the items out again.
    return {400, heightForWidth(400)};
}

QSize HelpItemList::minimumSizeHint() const
{
    return {120, 0};
}

void HelpItemList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // No real width equals -1, so the next request makes new layouts; the cached ones still
        // hold the old font. updateGeometry then has the parent layout ask for the height again.
        m_laidOutWidth = -1;
        updateGeometry();
    }
}

void HelpItemList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // QTextLayout draws with the painter's pen, so this sets the colour of the item texts.
    painter.setPen(palette().color(QPalette::WindowText));
    // Must come before m_layouts is read below, as this call fills it for the current width.
    const QList<Row>& rows = rowsFor(width());
    const QPixmap check = symbolPixmap(QStringLiteral("checkmark.circle.fill"),
                                       SystemColors::systemGreen(), 11, devicePixelRatioF());
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        // The symbol sits on the middle of the first line.
        const double symbolTop = row.top + (row.firstLineHeight - 11) / 2;
        painter.drawPixmap(QPointF((kItemSymbolWidth - 11) / 2, symbolTop), check);
        m_layouts.at(size_t(i))->draw(&painter,
                                      QPointF(kItemSymbolWidth + kItemSymbolSpacing, row.top));
    }
}

// Screenshots

HelpScreenshotView::HelpScreenshotView(const HelpScreenshot& screenshot, QWidget* parent)
    : QWidget(parent)
    , m_image(HelpScreenshotLookup::image(screenshot.fileName).value_or(QImage()))
{
    // A failed lookup arrives as a null image. The view then stays hidden with no layout, and
    // HelpSectionView drops it after asking hasPicture.
    if (m_image.isNull()) {
        hide();
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new FittedPicture(m_image, this));
    layout->addWidget(secondaryLabel(screenshot.caption, Style::caption, this));
    setAccessibleName(screenshot.caption);
}

SupportLinksView::SupportLinksView(QWidget* parent)
    : HelpCardFrame(parent)
{
    setObjectName(QStringLiteral("supportLinks"));
    QVBoxLayout* layout = cardLayout(this, 12);
    layout->addWidget(cardHeading(tr("Support Links"), this));
    const struct
    {
        QString label;
        const char* symbol;
        QUrl url;
    } links[] = {
        {tr("Brelvo Website"), "safari", BrelvoLinks::website()},
        {BrelvoLinks::instagramHandle() + tr(" on Instagram"), "camera", BrelvoLinks::instagram()},
        {tr("Get the demo project"), "arrow.down.doc", BrelvoLinks::demoProject()},
    };
    for (const auto& link : links) {
        auto* button = new QToolButton(this);
        button->setText(link.label);
        button->setIcon(symbolIcon(QString::fromLatin1(link.symbol)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFont(InterfaceTextStyles::font(Style::body, QFont::Medium));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(link.url.toString());
        // Starts from the button's own palette so that just the text colour changes.
        QPalette linkPalette = button->palette();
        linkPalette.setColor(QPalette::ButtonText, InterfaceTextStyles::accent(palette()));
        button->setPalette(linkPalette);
        // The handler runs long after `links` has gone out of scope, so it captures its own copy
        // of the address.
        const QUrl url = link.url;
        connect(button, &QToolButton::clicked, this, [url] { BrelvoHelpView::openLink(url); });
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
}

APIKeyProviderLinksView::APIKeyProviderLinksView(QWidget* parent)
    : HelpCardFrame(parent)
{
    setObjectName(QStringLiteral("providerLinks"));
    QVBoxLayout* layout = cardLayout(this, 12);
    layout->addWidget(cardHeading(tr("Provider Sign-Up Links"), this));
    for (const APIKeyHelpProvider provider : APIKeyHelpProviders::allCases()) {
        // The same title is used as the visible label and as the row's accessible name.
        const QString title = APIKeyHelpProviders::linkTitle(provider);
        auto* row = new HelpLinkRow(APIKeyHelpProviders::url(provider), title, this);
        auto* texts = new QVBoxLayout(row);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(3);
        texts->addWidget(InterfaceTextStyles::label(title, Style::body, QFont::Medium, true, row));
        texts->addWidget(
            secondaryLabel(APIKeyHelpProviders::detail(provider), Style::callout, row));
        layout->addWidget(row);
    }
}

// Link rows

HelpLinkRow::HelpLinkRow(const QUrl& url, const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , m_url(url)
{
    setCursor(Qt::PointingHandCursor);
    // Lets the row take focus by Tab as well as by click, which the key handling and the focus
    // ring below depend on.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleName);
    setToolTip(url.toString());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Opens on release, not on press. The release goes to the row where the press began even if the
// pointer has left it, so the position check lets the user back out by dragging away.
void HelpLinkRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        BrelvoHelpView::openLink(m_url);
}

void HelpLinkRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        BrelvoHelpView::openLink(m_url);
        return;
    }
    // Other keys go to the base class, which ignores them, so they can travel on to a parent such
    // as the scroll area.
    QWidget::keyPressEvent(event);
}

// The row's content is drawn by its child labels; this adds the focus ring and nothing else.
void HelpLinkRow::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(InterfaceTextStyles::accent(palette()), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the 1.5 pen width, so the full stroke falls inside the row and its outer
    // edge is not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
}
