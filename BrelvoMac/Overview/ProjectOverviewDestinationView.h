#pragma once

#include <QWidget>

#include "BrelvoMac/Overview/OverviewSections.h"
#include "BrelvoMac/Overview/ProjectOverviewContent.h"

class OverviewCarouselPlanSection;
class SidebarDestinationContainer;

// The project overview page: six headline metrics, then the plan, video, setup, targets and
// hints cards in three columns, or in one column when the page is too narrow for three.
// `setProject` is its one refresh per document change; it stores nothing of the project.
class ProjectOverviewDestinationView : public QWidget
{
    Q_OBJECT

public:
    // The width below which the three columns give way to one.
    static constexpr int kWideMinimumWidth = 3 * 300 + 2 * 12;

    ProjectOverviewDestinationView(OverviewSelectSlide selectSlide,
                                   OverviewSetSlideRole setSlideRole, QWidget* parent = nullptr);

    void setProject(const Project& project);
    // The overview shown afresh: the audit of a project without roles hides again.
    void resetRoleAudit();

    const ProjectOverviewContent& content() const { return m_content; }
    bool isWide() const { return m_wide; }
    // The section cards top to bottom, then left to right: the order a reader meets them.
    QStringList sectionOrder() const;
    OverviewCarouselPlanSection* planSection() const { return m_plan; }
    SidebarDestinationContainer* container() const { return m_container; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildPlan();
    void arrange(bool wide);

    OverviewSelectSlide m_selectSlide;
    OverviewSetSlideRole m_setSlideRole;
    ProjectOverviewContent m_content;
    bool m_showsRoleAudit = false;
    bool m_wide = true;
    SidebarDestinationContainer* m_container = nullptr;
    QWidget* m_metrics = nullptr;
    QWidget* m_sections = nullptr;
    OverviewCarouselPlanSection* m_plan = nullptr;
    OverviewDashboardCard* m_video = nullptr;
    OverviewDashboardCard* m_setup = nullptr;
    OverviewDashboardCard* m_targets = nullptr;
    OverviewDashboardCard* m_hints = nullptr;
};
