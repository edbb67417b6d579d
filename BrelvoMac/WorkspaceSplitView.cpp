/*
 * Holds three columns in a horizontal splitter and works out which side columns fit the current
 * width. The setters and the resize handler both feed apply(), which asks WorkspaceColumns what to
 * show and how wide. The user's choice is stored apart from what is shown, so a column collapsed
 * for lack of room can return without a new request.
 */
#include "BrelvoMac/WorkspaceSplitView.h"

#include <QResizeEvent>

WorkspaceSplitView::WorkspaceSplitView(QWidget* sidebar, QWidget* content, QWidget* inspector,
                                       QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_sidebar(sidebar)
    , m_content(content)
    , m_inspector(inspector)
{
    using namespace WorkspaceColumns;
    m_sidebar->setMinimumWidth(kSidebar.minimum);
    m_sidebar->setMaximumWidth(kSidebar.maximum);
    m_content->setMinimumWidth(kContent.minimum);
    m_inspector->setMinimumWidth(kInspector.minimum);
    m_inspector->setMaximumWidth(kInspector.maximum);
    addWidget(m_sidebar);
    addWidget(m_content);
    addWidget(m_inspector);
    // Index 1 is the content column by the order of the addWidget() calls, so it takes the extra
    // width.
    setStretchFactor(1, 1);
    setChildrenCollapsible(false);
    // Set, it stands for the sum of the columns' minimums, so the window may be narrowed to
    // where a side column gives way.
    setMinimumWidth(WorkspaceColumns::minimumWidth(handleWidth()));
    setSizes({kSidebar.ideal, kContent.ideal, kInspector.ideal});
}

bool WorkspaceSplitView::isSidebarShown() const
{
    return m_shown.sidebar;
}

bool WorkspaceSplitView::isInspectorShown() const
{
    return m_shown.inspector;
}

void WorkspaceSplitView::setSidebarShown(bool shown)
{
    // Hiding leaves the precedence alone; only a request to show moves this column ahead of the
    // other.
    m_choice.sidebarHidden = !shown;
    if (shown)
        m_choice.sidebarBeforeInspector = true;
    apply(width());
}

void WorkspaceSplitView::setInspectorShown(bool shown)
{
    m_choice.inspectorHidden = !shown;
    if (shown)
        m_choice.sidebarBeforeInspector = false;
    apply(width());
}

void WorkspaceSplitView::resizeEvent(QResizeEvent* event)
{
    // Before the splitter lays out the new width, so no column is squeezed below its minimum.
    apply(event->size().width());
    QSplitter::resizeEvent(event);
}

void WorkspaceSplitView::apply(int width)
{
    const WorkspaceColumns::Shown shown = WorkspaceColumns::shown(m_choice, width, handleWidth());
    // m_applied lets the first call through even if its result equals the default m_shown. After
    // that an unchanged result returns early, so widths dragged by the user are not reset by each
    // resize.
    if (m_applied && shown == m_shown)
        return;
    m_applied = true;
    m_shown = shown;
    m_sidebar->setVisible(shown.sidebar);
    m_inspector->setVisible(shown.inspector);
    setSizes(WorkspaceColumns::widths(shown, width, handleWidth()));
    emit columnsChanged();
}
