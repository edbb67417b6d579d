#include "BrelvoMac/Inspector/ProjectInspectorView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "BrelvoMac/Inspector/InspectorSectionFactory.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/WorkspaceWindowState.h"

namespace {

InspectorWatchedSelection watchedSelection(const InspectorContext& context)
{
    InspectorWatchedSelection watched;
    if (!context.state)
        return watched;
    const WorkspaceWindowState& state = *context.state;
    const std::optional<QString> slideId = state.resolvedSelectedSlideId();
    const CanvasSelection selection = state.canvasSelection();
    watched.slideId = slideId;
    watched.textBlockId = selection.textBlockId(slideId);
    watched.richTextBlockId = selection.richTextBlockId(slideId);
    watched.shapeOverlayId = selection.shapeOverlayId(slideId);
    watched.mediaOverlayId = selection.mediaOverlayId(slideId);
    watched.iconOverlayId = selection.iconOverlayId(slideId);
    watched.cellId = selection.cellId(slideId);
    return watched;
}

// One segment of the scope picker. Seven segments share a column that may be only 256 points
// wide, so a segment may shrink below its title, which it then elides.
class ScopeSegment final : public QToolButton
{
public:
    ScopeSegment(const QString& title, QWidget* parent)
        : QToolButton(parent)
        , m_title(title)
    {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        setFont(small);
        setText(title);
        setToolTip(title);
        setAccessibleName(title);
    }

    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_title) + 8, QToolButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {24, QToolButton::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QToolButton::resizeEvent(event);
        setText(fontMetrics().elidedText(m_title, Qt::ElideRight, qMax(0, width() - 4)));
    }

private:
    QString m_title;
};

} // namespace

ProjectInspectorView::ProjectInspectorView(ScopeStore storeScope, QWidget* parent)
    : QWidget(parent)
    , m_storeScope(std::move(storeScope))
{
    setObjectName(QStringLiteral("projectInspector"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(m_scroll);

    auto* column = new QWidget(m_scroll);
    m_stack = new QVBoxLayout(column);
    m_stack->setContentsMargins(12, 12, 12, 12);
    m_stack->setSpacing(12);

    // The scope picker: one segment per scope, in declaration order.
    auto* picker = new QWidget(column);
    picker->setAccessibleName(tr("Inspector Scope"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_picker = new QButtonGroup(this);
    m_picker->setExclusive(true);
    for (InspectorScope scope : allInspectorScopes()) {
        auto* segment = new ScopeSegment(title(scope), picker);
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setObjectName(QStringLiteral("inspectorScope-") + rawValue(scope));
        segments->addWidget(segment);
        m_picker->addButton(segment, static_cast<int>(scope));
    }
    connect(m_picker, &QButtonGroup::idClicked, this,
            [this](int id) { chooseScope(static_cast<InspectorScope>(id)); });
    m_stack->addWidget(picker);
    m_stack->addStretch(1);
    m_scroll->setWidget(column);
    updatePicker();
}

void ProjectInspectorView::refresh(InspectorContext context, const QString& scopeRawValue)
{
    m_context = std::move(context);
    m_context.setScope = [this](InspectorScope scope) { chooseScope(scope); };
    m_scope = resolvedInspectorScope(scopeRawValue);

    const InspectorWatchedSelection watched = watchedSelection(m_context);
    if (m_watched && !(*m_watched == watched)) {
        const bool namedGroup =
            m_context.state && InspectorScopeRules::isNamedGroupSelection(
                                   m_context.slide ? &*m_context.slide : nullptr,
                                   m_context.state->storedObjectSelectionSet());
        if (const auto next =
                InspectorScopeRules::scopeAfterChange(*m_watched, watched, m_scope, namedGroup)) {
            m_scope = *next;
            if (m_storeScope)
                m_storeScope(rawValue(m_scope));
        }
    }
    m_watched = watched;
    showScope();
}

void ProjectInspectorView::chooseScope(InspectorScope scope)
{
    m_scope = scope;
    if (m_storeScope)
        m_storeScope(rawValue(scope));
    showScope();
}

InspectorSectionWidget* ProjectInspectorView::visibleSection(InspectorSectionKind kind) const
{
    return m_shown.contains(kind) ? m_sections.value(kind) : nullptr;
}

void ProjectInspectorView::updatePicker()
{
    if (QAbstractButton* segment = m_picker->button(static_cast<int>(m_scope))) {
        const QSignalBlocker blocker(m_picker);
        segment->setChecked(true);
    }
}

InspectorSectionWidget* ProjectInspectorView::section(InspectorSectionKind kind)
{
    if (InspectorSectionWidget* existing = m_sections.value(kind))
        return existing;
    InspectorSectionWidget* built = InspectorSectionFactory::make(kind, m_scroll->widget());
    m_sections.insert(kind, built);
    return built;
}

void ProjectInspectorView::showScope()
{
    updatePicker();
    const QList<InspectorSectionKind> wanted =
        InspectorSectionPlan::sections(m_scope, m_context.slide ? &*m_context.slide : nullptr);
    // Turning updates back on repaints the whole inspector, so only around a change of the
    // shown sections; a refresh of the same sections repaints only what changed.
    const bool rearranges = wanted != m_shown;
    if (rearranges)
        setUpdatesEnabled(false);
    for (InspectorSectionKind kind : m_shown) {
        if (!wanted.contains(kind))
            m_sections.value(kind)->hide();
    }
    // Rows after the picker, in the plan's order, then the stretch.
    int row = 1;
    for (InspectorSectionKind kind : wanted) {
        InspectorSectionWidget* widget = section(kind);
        if (m_stack->indexOf(widget) != row) {
            m_stack->removeWidget(widget);
            m_stack->insertWidget(row, widget);
        }
        widget->refresh(m_context);
        widget->show();
        ++row;
    }
    m_shown = wanted;
    if (rearranges)
        setUpdatesEnabled(true);
}
