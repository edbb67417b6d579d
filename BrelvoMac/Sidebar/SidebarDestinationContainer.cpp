/*
 * Builds a scrolling page out of nested widgets: the scroll area holds a page, the page's row
 * holds a column, and the column stacks the header, the content and a stretch. The constructor
 * creates all of it once; the setters afterwards change only label texts, the column's width and
 * the scroll bar policy.
 */
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

SidebarDestinationContainer::SidebarDestinationContainer(const QString& title,
                                                         const QString& subtitle, QWidget* content,
                                                         QWidget* parent)
    : QScrollArea(parent)
    , m_content(content)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page is no stop of its own: Tab goes from control to control and scrolls each into
    // view, and a reader never meets a nameless pane.
    setFocusPolicy(Qt::NoFocus);

    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);

    m_column = new QWidget(page);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    m_title = SidebarTextStyles::label(title, SidebarTextStyles::Style::largeTitle, m_column);
    m_subtitle = SidebarTextStyles::label(subtitle, SidebarTextStyles::Style::secondary, m_column);
    m_subtitle->setWordWrap(true);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    column->addLayout(header);
    // A null content leaves a page with just its header. Otherwise the column becomes the
    // content's parent and so deletes it along with the page.
    if (m_content) {
        m_content->setParent(m_column);
        column->addWidget(m_content);
    }
    column->addStretch();

    row->addWidget(m_column, 1);
    row->addStretch(0);
    setWidget(page);
    // Has to follow the column's insertion into the row, because the alignment is set on the row's
    // entry for the column, found through the column's parent.
    setMaxContentWidth(kUnboundedWidth);
    setShowsScrollIndicators(true);
}

QString SidebarDestinationContainer::title() const
{
    return m_title->text();
}

QString SidebarDestinationContainer::subtitle() const
{
    return m_subtitle->text();
}

void SidebarDestinationContainer::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SidebarDestinationContainer::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void SidebarDestinationContainer::setMaxContentWidth(int width)
{
    m_maxContentWidth = width;
    // kUnboundedWidth is the largest int, above the limit Qt accepts for a widget, so it is cut to
    // QWIDGETSIZE_MAX, while 600 passes unchanged. The getter still answers the width as given.
    m_column->setMaximumWidth(width >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : width);
    // An unbounded column fills the page; a bounded one keeps to the leading edge.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_column->parentWidget()->layout()))
        row->setAlignment(m_column, width >= QWIDGETSIZE_MAX ? Qt::Alignment() : Qt::AlignLeft);
}

void SidebarDestinationContainer::setShowsScrollIndicators(bool shows)
{
    m_showsScrollIndicators = shows;
    setVerticalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
