/*
 * Builds the widgets of an overview page: a grid that fits its column count to the width, cards,
 * figures, and rows for values and targets. The constructors fill child labels from the values
 * given, mostly through symbolLabel() and SidebarTextStyles. The cards, pills and target rows then
 * paint their own rounded background in paintEvent(), through fillRounded(). Accent colours come
 * from overviewAccentColor(); backgrounds look them up at every paint, while icon pixmaps and
 * style sheets are made once during construction.
 */
#include "BrelvoMac/Overview/OverviewBuildingBlocks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

using Style = SidebarTextStyles::Style;

// Without a tint the icon keeps the colours symbolIcon() gives it; with one, every visible pixel
// takes the tint. The label belongs to the parent.
QLabel* symbolLabel(const QString& systemImage, int size, QWidget* parent,
                    const std::optional<QColor>& tint = std::nullopt)
{
    auto* label = new QLabel(parent);
    label->setPixmap(tint ? overviewSymbolPixmap(systemImage, size, *tint)
                          : symbolIcon(systemImage).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Returns the same label, so a call can be wrapped around the one that makes it. font() gives a
// copy, so the change takes effect through setFont().
QLabel* bold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with opacity
// 0.5 ends at 0.25.
QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor separatorColor(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 const std::optional<QColor>& stroke = std::nullopt)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, fill);
    if (stroke) {
        painter.setPen(QPen(*stroke, 1));
        painter.drawPath(path);
    }
}

} // namespace

QPixmap overviewSymbolPixmap(const QString& systemImage, int size, const QColor& color)
{
    QPixmap pixmap = symbolIcon(systemImage).pixmap(size, size);
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha of what is already in the pixmap and takes the colour from the
    // fill, so the symbol's shape and soft edges survive and its surroundings stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

// Secondary follows the palette; the other accents are fixed values and stay the same in light and
// dark palettes.
QColor overviewAccentColor(OverviewAccent accent, const QPalette& palette)
{
    switch (accent) {
    case OverviewAccent::secondary:
        return palette.color(QPalette::PlaceholderText);
    case OverviewAccent::blue:
        return QColor(0, 122, 255);
    case OverviewAccent::green:
        return QColor(52, 199, 89);
    case OverviewAccent::orange:
        return QColor(255, 149, 0);
    case OverviewAccent::purple:
        return QColor(175, 82, 222);
    case OverviewAccent::mint:
        return QColor(0, 199, 190);
    case OverviewAccent::red:
        return QColor(255, 59, 48);
    case OverviewAccent::teal:
        return QColor(48, 176, 199);
    case OverviewAccent::indigo:
        return QColor(88, 86, 214);
    }
    return palette.color(QPalette::PlaceholderText);
}

OverviewAdaptiveGrid::OverviewAdaptiveGrid(int minimumColumnWidth, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_spacing(spacing)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    // One column must fit, since resizeEvent() never goes below one.
    setMinimumWidth(minimumColumnWidth);
}

// The grid becomes the tile's parent and so owns it. The tile is appended before arrange() runs:
// the layout then holds fewer items than m_tiles, which forces a new arrangement even though the
// column count is unchanged. At least one column is passed because arrange() divides by the count.
void OverviewAdaptiveGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    arrange(std::max(1, m_columns));
}

void OverviewAdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    // n columns need n widths but just n - 1 gaps, so one gap is added to the width before
    // dividing. With columns of 200 and gaps of 12, a width of 640 gives 652 / 212 = 3, and these
    // take 624. A width of 150 gives 0, which is raised to 1.
    arrange(std::max(1, (width + m_spacing) / (m_minimumColumnWidth + m_spacing)));
}

// Places the tiles row by row in the order they were added. It returns early when neither the
// columns nor the number of tiles changed, so most steps of a resize cost no new layout.
void OverviewAdaptiveGrid::arrange(int columns)
{
    if (columns == m_columns && m_grid->count() == m_tiles.size())
        return;
    // Takes the tiles out of the layout without deleting them, so that none is left in its old
    // cell.
    for (QWidget* tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    // Runs over the larger of the old and new counts, so columns no longer used lose their
    // stretch. Going from 4 to 2 sets columns 2 and 3 to 0; otherwise they would stay empty but
    // still take a share of the width. m_columns must keep the old count until this is done.
    for (int c = 0; c < std::max(columns, m_columns); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_columns = columns;
    // With 3 columns, tile 4 goes to row 1, column 1. The top alignment lets a short tile keep its
    // height beside a taller one.
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], int(i / columns), int(i % columns), Qt::AlignTop);
}

OverviewDashboardCard::OverviewDashboardCard(const QString& title, const QString& subtitle,
                                             const QString& systemImage, OverviewAccent accent,
                                             QWidget* parent)
    : QFrame(parent)
    , m_accent(accent)
{
    auto* stack = new QVBoxLayout(this);
    // The 6 extra pixels on the left keep the content clear of the accent bar drawn in
    // paintEvent().
    stack->setContentsMargins(16 + 6, 16, 16, 16);
    stack->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    QLabel* icon = symbolLabel(systemImage, 18, this, overviewAccentColor(accent, palette()));
    icon->setFixedSize(28, 28);
    // The colour is written with its alpha, since the default form of name() would drop it and
    // make the background opaque.
    icon->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 7px; }")
            .arg(withAlpha(overviewAccentColor(accent, palette()), 0.12).name(QColor::HexArgb)));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = SidebarTextStyles::label(title, Style::headline, this);
    m_subtitle = SidebarTextStyles::label(subtitle, Style::caption, this);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    stack->addLayout(header);
    // Left empty here; what is added to it appears below the header.
    m_content = new QVBoxLayout;
    m_content->setSpacing(12);
    stack->addLayout(m_content);
    // The height hint is the maximum, so spare height in the surrounding layout does not stretch
    // the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

// The label is where the text is kept; there is no second copy to hold in step.
QString OverviewDashboardCard::title() const
{
    return m_title->text();
}

QString OverviewDashboardCard::subtitle() const
{
    return m_subtitle->text();
}

void OverviewDashboardCard::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void OverviewDashboardCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF card = rect();
    fillRounded(painter, card, 14, palette().color(QPalette::Base),
                withAlpha(separatorColor(palette()), 0.28 * 0.35));
    // The bar starts and ends 16 pixels from the card's edges, in line with the content margins: a
    // card 120 high gets a bar of 88. It is painted after the background, which would otherwise
    // cover it.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0.5, 16, 4, card.height() - 32), 2, 2);
    painter.fillPath(bar, withAlpha(overviewAccentColor(m_accent, palette()), 0.75));
}

OverviewStatPill::OverviewStatPill(const OverviewFigure& figure, QWidget* parent)
    : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(9);
    QLabel* icon = symbolLabel(figure.systemImage, 14, this);
    icon->setFixedWidth(18);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(bold(SidebarTextStyles::label(figure.value, Style::body, this)));
    texts->addWidget(SidebarTextStyles::label(figure.title, Style::caption, this));
    row->addLayout(texts, 1);
    // Joins title and value, so a screen reader gets the figure as one phrase, such as "Slides
    // 12", and not as two unrelated labels.
    setAccessibleName(figure.title + QLatin1Char(' ') + figure.value);
}

void OverviewStatPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), 9, palette().color(QPalette::Button));
}

OverviewMetricCard::OverviewMetricCard(const OverviewFigure& figure, QWidget* parent)
    : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    QLabel* icon = symbolLabel(figure.systemImage, 20, this);
    icon->setFixedWidth(22);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_value = SidebarTextStyles::label(figure.value, Style::largeTitle, this);
    QFont font = m_value->font();
    // Three quarters of the large title size, so 28 points become 21. The style must give a font
    // sized in points, because pointSizeF() is -1 for one sized in pixels.
    font.setPointSizeF(font.pointSizeF() * 0.75);
    m_value->setFont(font);
    texts->addWidget(m_value);
    texts->addWidget(SidebarTextStyles::label(figure.title, Style::secondary, this));
    row->addLayout(texts, 1);
    setAccessibleName(figure.title + QLatin1Char(' ') + figure.value);
}

QString OverviewMetricCard::value() const
{
    return m_value->text();
}

void OverviewMetricCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), 12, palette().color(QPalette::Base),
                withAlpha(separatorColor(palette()), 0.25 * 0.35));
}

OverviewKeyValueRow::OverviewKeyValueRow(const OverviewKeyValue& entry, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QLabel* label = bold(SidebarTextStyles::label(entry.label, Style::caption, this));
    // The fixed width makes the values of stacked rows start at the same x, whatever the length of
    // their labels.
    label->setFixedWidth(150);
    row->addWidget(label, 0, Qt::AlignTop);
    QLabel* value = SidebarTextStyles::label(entry.value, Style::caption, this);
    value->setForegroundRole(QPalette::WindowText);
    // Lets the user mark and copy the value with mouse or keyboard; a plain label does not allow
    // that.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setWordWrap(true);
    row->addWidget(value, 1, Qt::AlignTop);
}

// The target is kept because paintEvent() needs its accent again. The background opacity is the
// caller's choice, so the same row can look stronger or weaker in different places.
OverviewTargetRow::OverviewTargetRow(const OverviewTarget& target, int minimumHeight,
                                     double backgroundOpacity, QWidget* parent)
    : QFrame(parent)
    , m_target(target)
    , m_backgroundOpacity(backgroundOpacity)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    QLabel* icon =
        symbolLabel(target.systemImage, 20, this, overviewAccentColor(target.accent, palette()));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(bold(SidebarTextStyles::label(target.title, Style::body, this)));
    QLabel* detail = SidebarTextStyles::label(target.detail, Style::caption, this);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    stack->addLayout(texts);
    // Takes up the height left over when the minimum height exceeds the content, so icon and texts
    // stay at the top.
    stack->addStretch(1);
    setMinimumHeight(minimumHeight);
    setToolTip(target.detail);
}

void OverviewTargetRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor accent = overviewAccentColor(m_target.accent, palette());
    // The fill uses the opacity given to the constructor, while the outline stays at 0.18 and
    // keeps the edge visible over a very faint fill.
    fillRounded(painter, rect(), 10, withAlpha(accent, m_backgroundOpacity),
                withAlpha(accent, 0.18));
}
