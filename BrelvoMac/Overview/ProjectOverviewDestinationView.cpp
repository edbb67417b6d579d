/*
 * Builds the overview page and keeps its cards in step with the document. Each call to setProject
 * computes fresh content, replaces the metric grid and four of the cards, then hands over to
 * rebuildPlan, which replaces the plan card and has arrange lay out all five. A resize only moves
 * the existing cards between three columns and one. Whether the role audit is open lives in the
 * view, so it survives a new project until resetRoleAudit or the card's own button changes it.
 */
#include "BrelvoMac/Overview/ProjectOverviewDestinationView.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "BrelvoMac/Overview/OverviewBuildingBlocks.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"

namespace {

// A refresh may run inside a signal of a control on the old page (a role picked in the plan
// card): the old widgets go at the next turn of the event loop, never under their caller.
void retire(QWidget* widget)
{
    // The card pointers are null on the first build, so there is nothing to retire then.
    if (!widget)
        return;
    widget->hide();
    // Detaching takes the widget out of its layout and its parent's children at once, although the
    // object lives on until the event loop runs. From here only deleteLater frees it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

ProjectOverviewDestinationView::ProjectOverviewDestinationView(OverviewSelectSlide selectSlide,
                                                               OverviewSetSlideRole setSlideRole,
                                                               QWidget* parent)
    : QWidget(parent)
    , m_selectSlide(std::move(selectSlide))
    , m_setSlideRole(std::move(setSlideRole))
{
    auto* page = new QWidget;
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    m_metrics = new QWidget(page);
    stack->addWidget(m_metrics);
    m_sections = new QWidget(page);
    stack->addWidget(m_sections);

    m_container = new SidebarDestinationContainer(tr("Project Overview"), QString(), page, this);
    m_container->setMaxContentWidth(SidebarDestinationContainer::kUnboundedWidth);
    m_container->setShowsScrollIndicators(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_container);
    // Must stay last: it uses the container, grid and section widgets made above, and it fills the
    // five card pointers that arrange and sectionOrder use without a null check.
    setProject(Project{});
}

void ProjectOverviewDestinationView::setProject(const Project& project)
{
    m_content = ProjectOverviewContent::build(project);
    m_container->setSubtitle(m_content.projectTitle);

    // The page is rebuilt whole: a handful of cards, once per document change.
    auto* metrics = new OverviewAdaptiveGrid(140, 12);
    for (const OverviewFigure& figure : m_content.metricTiles)
        metrics->addTile(new OverviewMetricCard(figure));
    // replaceWidget hands back the old item, which is ours to delete.
    delete m_metrics->parentWidget()->layout()->replaceWidget(m_metrics, metrics);
    // Only after the swap: retiring clears the parent through which the layout was reached, and
    // takes the old grid out of the slot the new one needs.
    retire(m_metrics);
    m_metrics = metrics;
    m_metrics->setVisible(true);

    retire(m_video);
    retire(m_setup);
    retire(m_targets);
    retire(m_hints);
    m_video = makeOverviewVideoSummarySection(m_content, m_sections);
    m_setup = makeOverviewProjectSnapshotSection(m_content, m_sections);
    m_targets = makeOverviewInstagramTargetsSection(m_content, m_sections);
    m_hints = makeOverviewHintsSection(m_content, m_sections);
    // The other four cards must exist by now, because this ends in arrange, which touches all
    // five.
    rebuildPlan();
}

void ProjectOverviewDestinationView::resetRoleAudit()
{
    if (!m_showsRoleAudit)
        return;
    m_showsRoleAudit = false;
    rebuildPlan();
}

void ProjectOverviewDestinationView::rebuildPlan()
{
    retire(m_plan);
    m_plan = new OverviewCarouselPlanSection(
        m_content.plan, m_showsRoleAudit, m_selectSlide, m_setSlideRole,
        [this](bool shows) {
            // Deferred: the button asking is inside the
            // card that is about to be replaced.
            QMetaObject::invokeMethod(
                this,
                [this, shows] {
                    // The view is the context of the queued call, so the call is dropped if the
                    // view is destroyed first.
                    m_showsRoleAudit = shows;
                    rebuildPlan();
                },
                Qt::QueuedConnection);
        },
        m_sections);
    // The threshold is 924 + 64 = 988: at 988 the cards stand in three columns, at 987 in one.
    // Without a usable width the last arrangement is kept.
    arrange(width() <= 0 ? m_wide : width() >= kWideMinimumWidth + 64);
}

void ProjectOverviewDestinationView::arrange(bool wide)
{
    m_wide = wide;
    // Children created under a parent that is already on screen stay hidden until they are shown.
    for (QWidget* section : {static_cast<QWidget*>(m_plan), static_cast<QWidget*>(m_video),
                             static_cast<QWidget*>(m_setup), static_cast<QWidget*>(m_targets),
                             static_cast<QWidget*>(m_hints)})
        section->setVisible(true);
    // A widget holds one layout at a time, so the old one goes before the next is made. Its nested
    // columns go with it; the cards belong to m_sections and stay.
    delete m_sections->layout();
    if (wide) {
        auto* row = new QHBoxLayout(m_sections);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* first = new QVBoxLayout;
        first->setSpacing(12);
        first->addWidget(m_plan);
        first->addWidget(m_video);
        first->addWidget(m_setup);
        first->addStretch(1);
        row->addLayout(first, 1);
        for (QWidget* section :
             {static_cast<QWidget*>(m_targets), static_cast<QWidget*>(m_hints)}) {
            auto* column = new QVBoxLayout;
            column->addWidget(section);
            column->addStretch(1);
            row->addLayout(column, 1);
        }
    } else {
        auto* column = new QVBoxLayout(m_sections);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // Setup comes last here but third in the wide arrangement. sectionOrder repeats both
        // orders by hand, so a change here must be made there too.
        for (QWidget* section : {static_cast<QWidget*>(m_plan), static_cast<QWidget*>(m_video),
                                 static_cast<QWidget*>(m_targets), static_cast<QWidget*>(m_hints),
                                 static_cast<QWidget*>(m_setup)})
            column->addWidget(section);
    }
}

void ProjectOverviewDestinationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The container pads its column by 32 on each side.
    const bool wide = event->size().width() >= kWideMinimumWidth + 64;
    // Only crossing the threshold causes a new layout: going from 1100 to 1000 does nothing, going
    // from 1000 to 980 stacks the cards.
    if (wide != m_wide)
        arrange(wide);
}

QStringList ProjectOverviewDestinationView::sectionOrder() const
{
    QStringList order;
    const auto add = [&](OverviewDashboardCard* card) { order << card->title(); };
    if (m_wide) {
        for (OverviewDashboardCard* card :
             {static_cast<OverviewDashboardCard*>(m_plan), m_video, m_setup, m_targets, m_hints})
            add(card);
    } else {
        for (OverviewDashboardCard* card :
             {static_cast<OverviewDashboardCard*>(m_plan), m_video, m_targets, m_hints, m_setup})
            add(card);
    }
    return order;
}
