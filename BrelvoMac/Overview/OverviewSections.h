#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/Overview/OverviewBuildingBlocks.h"
#include "BrelvoMac/Overview/ProjectOverviewContent.h"

class QComboBox;

using OverviewSelectSlide = std::function<void(const QString&)>;
using OverviewSetSlideRole = std::function<void(const QString&, std::optional<SlideRole>)>;

// The plan audit card. The audit of a project without roles stays behind a notice until asked
// for; `onToggleAudit` receives the new wish, which the page keeps across refreshes.
class OverviewCarouselPlanSection : public OverviewDashboardCard
{
    Q_OBJECT

public:
    OverviewCarouselPlanSection(const CarouselPlanAnalysis& analysis, bool showsRoleAudit,
                                OverviewSelectSlide selectSlide, OverviewSetSlideRole setSlideRole,
                                std::function<void(bool)> onToggleAudit, QWidget* parent = nullptr);

    bool showsNotice() const { return m_showsNotice; }
    // The role picker of the slide's row; none without a role action or for an unknown slide.
    QComboBox* rolePicker(const QString& slideId) const;

private:
    QWidget* roleAudit(const CarouselPlanAnalysis& analysis);
    QWidget* notice(const CarouselPlanAnalysis& analysis);
    QWidget* slideRow(const CarouselPlanEntry& entry);

    OverviewSelectSlide m_selectSlide;
    OverviewSetSlideRole m_setSlideRole;
    std::function<void(bool)> m_onToggleAudit;
    bool m_showsNotice = false;
};

OverviewDashboardCard* makeOverviewVideoSummarySection(const ProjectOverviewContent& content,
                                                       QWidget* parent);
OverviewDashboardCard* makeOverviewProjectSnapshotSection(const ProjectOverviewContent& content,
                                                          QWidget* parent);
OverviewDashboardCard* makeOverviewInstagramTargetsSection(const ProjectOverviewContent& content,
                                                           QWidget* parent);
OverviewDashboardCard* makeOverviewHintsSection(const ProjectOverviewContent& content,
                                                QWidget* parent);
