#include "BrelvoMac/Overview/OverviewSections.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/LiteralButtonText.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

using Style = SidebarTextStyles::Style;
namespace Plan = OverviewPlanTexts;
using SidebarTextStyles::captionLabel;

const char* const kSlideIdProperty = "overviewSlideId";

QLabel* symbol(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(overviewSymbolPixmap(name, size, color));
    return label;
}

// A tinted rounded strip holding a row; used by the notice, findings and the summary.
QFrame* tintedStrip(const QColor& color, QWidget* parent)
{
    auto* strip = new QFrame(parent);
    QColor fill = color;
    fill.setAlphaF(0.07f);
    strip->setObjectName(QStringLiteral("tinted"));
    strip->setStyleSheet(QStringLiteral("QFrame#tinted { background: %1; border-radius: 8px; }")
                             .arg(fill.name(QColor::HexArgb)));
    return strip;
}

QWidget* metricsRow(const QList<Plan::PlanMetric>& metrics, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (const Plan::PlanMetric& metric : metrics) {
        line->addWidget(symbol(metric.systemImage,
                               overviewAccentColor(metric.accent, row->palette()), 12, row));
        line->addWidget(captionLabel(metric.label, true, row));
        line->addSpacing(4);
    }
    line->addStretch(1);
    return row;
}

QPushButton* smallButton(const QString& text, const QString& systemImage, QWidget* parent)
{
    auto* button = new QPushButton(symbolIcon(systemImage), text, parent);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

OverviewDashboardCard* card(const char* title, const char* subtitle, const char* systemImage,
                            OverviewAccent accent, QWidget* parent)
{
    return new OverviewDashboardCard(QCoreApplication::translate("ProjectOverview", title),
                                     QCoreApplication::translate("ProjectOverview", subtitle),
                                     QString::fromLatin1(systemImage), accent, parent);
}

// The section's grid of tiles, one per item.
template <class Item, class MakeTile>
void addTileGrid(OverviewDashboardCard* section, int minimumTileWidth, const QList<Item>& items,
                 MakeTile makeTile)
{
    auto* grid = new OverviewAdaptiveGrid(minimumTileWidth, 10, section);
    for (const Item& item : items)
        grid->addTile(makeTile(item));
    section->contentLayout()->addWidget(grid);
}

QWidget* statPill(const OverviewFigure& pill)
{
    return new OverviewStatPill(pill);
}

} // namespace

OverviewCarouselPlanSection::OverviewCarouselPlanSection(
    const CarouselPlanAnalysis& analysis, bool showsRoleAudit, OverviewSelectSlide selectSlide,
    OverviewSetSlideRole setSlideRole, std::function<void(bool)> onToggleAudit, QWidget* parent)
    : OverviewDashboardCard(tr("Carousel Plan"), Plan::subtitle(analysis),
                            QStringLiteral("list.bullet.rectangle"), OverviewAccent::teal, parent)
    , m_selectSlide(std::move(selectSlide))
    , m_setSlideRole(std::move(setSlideRole))
    , m_onToggleAudit(std::move(onToggleAudit))
    , m_showsNotice(Plan::showsNotice(analysis, showsRoleAudit))
{
    contentLayout()->addWidget(m_showsNotice ? notice(analysis) : roleAudit(analysis));
}

QWidget* OverviewCarouselPlanSection::notice(const CarouselPlanAnalysis& analysis)
{
    const QColor teal = overviewAccentColor(OverviewAccent::teal, palette());
    QFrame* strip = tintedStrip(teal, this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    QLabel* icon = symbol(QStringLiteral("tag"), teal, 14, strip);
    icon->setFixedWidth(20);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(captionLabel(tr("Planning roles are optional"), true, strip));
    QLabel* detail = captionLabel(tr("This project has no slide roles yet, so Brelvo is hiding the "
                                     "framework audit instead of showing missing-role warnings."),
                                  false, strip);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    stack->addLayout(texts);
    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(8);
    metrics->addWidget(metricsRow(Plan::noticeMetrics(analysis), strip));
    QPushButton* show = smallButton(tr("Show Role Audit"), QStringLiteral("chevron.down"), strip);
    connect(show, &QPushButton::clicked, this, [this] {
        if (m_onToggleAudit)
            m_onToggleAudit(true);
    });
    metrics->addWidget(show);
    metrics->addStretch(1);
    stack->addLayout(metrics);
    row->addLayout(stack, 1);
    return strip;
}

QWidget* OverviewCarouselPlanSection::roleAudit(const CarouselPlanAnalysis& analysis)
{
    auto* audit = new QWidget(this);
    auto* stack = new QVBoxLayout(audit);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(metricsRow(Plan::summaryMetrics(analysis), audit));

    auto* findings = new QVBoxLayout;
    findings->setSpacing(8);
    for (const CarouselPlanFinding& finding : analysis.findings) {
        const bool warning = finding.severity == CarouselPlanFinding::Severity::warning;
        const QColor color = overviewAccentColor(
            warning ? OverviewAccent::orange : OverviewAccent::secondary, palette());
        QFrame* strip = tintedStrip(color, audit);
        strip->setProperty("findingId", finding.id);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(9);
        QLabel* icon = symbol(warning ? QStringLiteral("exclamationmark.triangle")
                                      : QStringLiteral("info.circle"),
                              color, 12, strip);
        icon->setFixedWidth(16);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(captionLabel(finding.title, true, strip));
        QLabel* message = captionLabel(finding.message, false, strip);
        message->setWordWrap(true);
        texts->addWidget(message);
        row->addLayout(texts, 1);
        findings->addWidget(strip);
    }
    stack->addLayout(findings);

    const qsizetype refinements = Plan::recommendationCount(analysis);
    if (refinements >= 1) {
        const QColor orange = overviewAccentColor(OverviewAccent::orange, palette());
        QFrame* strip = tintedStrip(orange, audit);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(8);
        row->addWidget(symbol(QStringLiteral("lightbulb"), orange, 12, strip));
        row->addWidget(captionLabel(tr("Editorial refinements recommended"), true, strip));
        row->addWidget(captionLabel(Plan::editorialSummaryCount(refinements), false, strip));
        row->addStretch(1);
        stack->addWidget(strip);
    }

    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    for (const CarouselPlanEntry& entry : analysis.entries)
        rows->addWidget(slideRow(entry));
    stack->addLayout(rows);

    if (Plan::showsHideButton(analysis)) {
        QPushButton* hide = smallButton(tr("Hide Role Audit"), QStringLiteral("chevron.up"), audit);
        connect(hide, &QPushButton::clicked, this, [this] {
            if (m_onToggleAudit)
                m_onToggleAudit(false);
        });
        stack->addWidget(hide, 0, Qt::AlignLeft);
    }
    return audit;
}

QWidget* OverviewCarouselPlanSection::slideRow(const CarouselPlanEntry& entry)
{
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("slideRow"));
    QColor hairline = palette().color(QPalette::WindowText);
    hairline.setAlphaF(0.18f * 0.35f);
    row->setStyleSheet(QStringLiteral("QFrame#slideRow { border-bottom: 1px solid %1; }")
                           .arg(hairline.name(QColor::HexArgb)));
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setSpacing(5);

    auto* head = new QHBoxLayout;
    head->setSpacing(9);
    QLabel* index = captionLabel(QString::number(entry.index), true, row);
    index->setFixedWidth(20);
    index->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(index);
    const QColor roleColor = overviewAccentColor(
        entry.role ? OverviewAccent::teal : OverviewAccent::secondary, palette());
    QLabel* icon = symbol(Plan::roleSystemImage(entry.role), roleColor, 12, row);
    icon->setFixedWidth(18);
    icon->setObjectName(QStringLiteral("roleSymbol"));
    icon->setProperty("systemImage", Plan::roleSystemImage(entry.role));
    head->addWidget(icon);

    if (m_selectSlide) {
        auto* title =
            new QPushButton(literalButtonText(entry.title) + QStringLiteral("  \u203A"), row);
        title->setFlat(true);
        title->setAutoDefault(false);
        title->setCursor(Qt::PointingHandCursor);
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        title->setAccessibleDescription(tr("Selects this slide in the carousel"));
        title->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; border: none; padding: 2px 0; }"));
        title->setProperty(kSlideIdProperty, entry.id);
        connect(title, &QPushButton::clicked, this, [this, id = entry.id] { m_selectSlide(id); });
        head->addWidget(title, 1);
    } else {
        QLabel* title = captionLabel(entry.title, false, row);
        title->setForegroundRole(QPalette::WindowText);
        head->addWidget(title, 1);
    }

    const QString status = Plan::statusText(entry.status);
    if (!status.isEmpty()) {
        QLabel* label = captionLabel(status, true, row);
        if (entry.status == CarouselPlanEntryStatus::needsReview) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::PlaceholderText,
                             overviewAccentColor(OverviewAccent::orange, palette));
            label->setPalette(palette);
        }
        head->addWidget(label);
    }

    if (m_setSlideRole) {
        auto* picker = new QComboBox(row);
        picker->setAccessibleName(tr("Slide role"));
        picker->setFixedWidth(132);
        picker->addItem(tr("No role"), QString());
        for (SlideRole role : allSlideRoles())
            picker->addItem(displayName(role), rawValue(role));
        picker->setCurrentIndex(entry.role ? int(allSlideRoles().indexOf(*entry.role)) + 1 : 0);
        picker->setProperty(kSlideIdProperty, entry.id);
        connect(picker, &QComboBox::activated, this, [this, picker, id = entry.id](int index) {
            m_setSlideRole(id, slideRoleFromRawValue(picker->itemData(index).toString()));
        });
        head->addWidget(picker);
    } else {
        QLabel* role =
            captionLabel(entry.role ? displayName(*entry.role) : tr("No role"), true, row);
        if (entry.role)
            role->setForegroundRole(QPalette::WindowText);
        head->addWidget(role);
    }
    stack->addLayout(head);

    const QColor orange = overviewAccentColor(OverviewAccent::orange, palette());
    for (const QString& recommendation : entry.recommendations) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(47, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(symbol(QStringLiteral("lightbulb"), orange, 11, row));
        QLabel* text = captionLabel(Plan::shortRecommendation(recommendation), false, row);
        text->setWordWrap(true);
        text->setToolTip(recommendation);
        line->addWidget(text, 1);
        stack->addLayout(line);
    }
    return row;
}

QComboBox* OverviewCarouselPlanSection::rolePicker(const QString& slideId) const
{
    for (QComboBox* picker : findChildren<QComboBox*>()) {
        if (picker->property(kSlideIdProperty).toString() == slideId)
            return picker;
    }
    return nullptr;
}

OverviewDashboardCard* makeOverviewVideoSummarySection(const ProjectOverviewContent& content,
                                                       QWidget* parent)
{
    OverviewDashboardCard* section =
        card("Video Export", "Timing, frame count and motion settings for the current carousel.",
             "play.rectangle", OverviewAccent::blue, parent);
    addTileGrid(section, 148, content.videoPills, statPill);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const OverviewKeyValue& row : content.videoRows)
        rows->addWidget(new OverviewKeyValueRow(row, section));
    section->contentLayout()->addLayout(rows);
    return section;
}

OverviewDashboardCard* makeOverviewProjectSnapshotSection(const ProjectOverviewContent& content,
                                                          QWidget* parent)
{
    OverviewDashboardCard* section =
        card("Project Setup", "Output profile and image compression choices used by still exports.",
             "slider.horizontal.3", OverviewAccent::indigo, parent);
    for (const OverviewKeyValue& row : content.setupRows)
        section->contentLayout()->addWidget(new OverviewKeyValueRow(row, section));
    addTileGrid(section, 160, content.setupPills, statPill);
    return section;
}

OverviewDashboardCard* makeOverviewInstagramTargetsSection(const ProjectOverviewContent& content,
                                                           QWidget* parent)
{
    OverviewDashboardCard* section =
        card("Instagram Targets",
             "Quick delivery checks for the formats most often used by the project.", "checklist",
             OverviewAccent::green, parent);
    addTileGrid(section, 210, content.targets, [](const OverviewTarget& target) {
        return new OverviewTargetRow(target, 112, 0.09);
    });
    return section;
}

OverviewDashboardCard* makeOverviewHintsSection(const ProjectOverviewContent& content,
                                                QWidget* parent)
{
    OverviewDashboardCard* section =
        card("Hints", "Practical checks for export quality, motion and platform constraints.",
             "lightbulb", OverviewAccent::orange, parent);
    addTileGrid(section, 220, content.insights, [](const ProjectOverviewInsight& insight) {
        OverviewTarget tile{insight.title, insight.message, QStringLiteral("info.circle"),
                            OverviewAccent::secondary};
        if (insight.severity == ProjectOverviewInsightSeverity::warning)
            tile = {insight.title, insight.message, QStringLiteral("exclamationmark.triangle"),
                    OverviewAccent::orange};
        else if (insight.severity == ProjectOverviewInsightSeverity::critical)
            tile = {insight.title, insight.message, QStringLiteral("xmark.octagon"),
                    OverviewAccent::red};
        return new OverviewTargetRow(tile, 120, 0.08);
    });
    return section;
}
