#include "BrelvoMac/Inspector/ProjectInspectorView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSectionFactory.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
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

using ScopeSegment = InspectorSegmentButton;

// The picker's row: each segment as wide as its title, the titles set a little smaller when
// the column is too narrow for them at the usual size, elided only below that.
class ScopePicker final : public QWidget
{
public:
    explicit ScopePicker(QWidget* parent)
        : QWidget(parent)
        , m_row(new QHBoxLayout(this))
    {
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(0);
    }

    void addSegment(ScopeSegment* segment)
    {
        // Ignored: the row shares its width by the stretch factors, set from the titles.
        segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_row->addWidget(segment);
        m_segments.append(segment);
        fit();
    }

    QSize sizeHint() const override { return {0, minimumSizeHint().height()}; }
    QSize minimumSizeHint() const override
    {
        int height = 0;
        for (const ScopeSegment* segment : m_segments)
            height = std::max(height, segment->sizeHint().height());
        return {24 * int(m_segments.size()), height};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        QFont base = font();
        const double sizes[] = {0.9, 0.85, 0.8};
        QFont chosen = base;
        for (double scale : sizes) {
            chosen.setPointSizeF(base.pointSizeF() * scale);
            if (titlesWidth(QFontMetrics(chosen)) <= width())
                break;
        }
        const QFontMetrics metrics(chosen);
        QList<int> wanted;
        for (const ScopeSegment* segment : m_segments)
            wanted.append(metrics.horizontalAdvance(segment->title()) +
                          ScopeSegment::kSegmentPadding);
        const QList<int> widths = sharedSegmentWidths(wanted, width());
        for (int i = 0; i < m_segments.size(); ++i) {
            ScopeSegment* segment = m_segments[i];
            if (segment->font() != chosen)
                segment->setFont(chosen);
            m_row->setStretch(i, std::max(widths[i], 1));
        }
    }

    int titlesWidth(const QFontMetrics& metrics) const
    {
        int total = 0;
        for (const ScopeSegment* segment : m_segments)
            total += metrics.horizontalAdvance(segment->title()) + ScopeSegment::kSegmentPadding;
        return total;
    }

    QHBoxLayout* m_row;
    QList<ScopeSegment*> m_segments;
};

// The object section to bring into view when the selection moved to another object of its kind.
std::optional<InspectorSectionKind>
newlySelectedObjectSection(const InspectorWatchedSelection& before,
                           const InspectorWatchedSelection& after)
{
    if (after.shapeOverlayId && after.shapeOverlayId != before.shapeOverlayId)
        return InspectorSectionKind::shapeOverlays;
    if (after.iconOverlayId && after.iconOverlayId != before.iconOverlayId)
        return InspectorSectionKind::iconOverlays;
    if (after.mediaOverlayId && after.mediaOverlayId != before.mediaOverlayId)
        return InspectorSectionKind::mediaOverlays;
    return std::nullopt;
}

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
    // Tab goes to the controls; the column scrolls to the focused one by itself.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(m_scroll);

    auto* column = new QWidget(m_scroll);
    m_stack = new QVBoxLayout(column);
    m_stack->setContentsMargins(12, 12, 12, 12);
    m_stack->setSpacing(12);

    // The scope picker: one segment per scope, in declaration order.
    auto* picker = new ScopePicker(column);
    picker->setAccessibleName(tr("Inspector Scope"));
    m_picker = new QButtonGroup(this);
    m_picker->setExclusive(true);
    for (InspectorScope scope : allInspectorScopes()) {
        auto* segment = new ScopeSegment(title(scope), picker);
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setObjectName(QStringLiteral("inspectorScope-") + rawValue(scope));
        picker->addSegment(segment);
        m_picker->addButton(segment, static_cast<int>(scope));
    }
    // A click, a key or a reader's toggle action checks a segment: each switches the scope.
    // The refresh sets the checked segment with the group's signals blocked.
    connect(m_picker, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && static_cast<InspectorScope>(id) != m_scope)
            chooseScope(static_cast<InspectorScope>(id));
    });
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
    std::optional<InspectorSectionKind> reveal;
    if (m_watched && !(*m_watched == watched)) {
        reveal = newlySelectedObjectSection(*m_watched, watched);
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
    if (reveal && m_shown.contains(*reveal))
        revealSection(*reveal);
}

void ProjectInspectorView::openSection(InspectorScope scope, InspectorSectionKind kind)
{
    chooseScope(scope);
    revealSection(kind);
    QTimer::singleShot(0, this, [this, kind] {
        InspectorSectionWidget* widget = visibleSection(kind);
        if (!widget)
            return;
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            if (child->isVisibleTo(widget) && child->isEnabled() &&
                (child->focusPolicy() & Qt::TabFocus)) {
                child->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

void ProjectInspectorView::revealSection(InspectorSectionKind kind)
{
    // How much of a section counts as in view: its heading and first row.
    constexpr int kRevealedHeight = 80;
    // After the column has laid out the refreshed rows.
    QTimer::singleShot(0, this, [this, kind] {
        InspectorSectionWidget* widget = visibleSection(kind);
        if (!widget)
            return;
        QScrollBar* bar = m_scroll->verticalScrollBar();
        // A heading already in view stays where it is, so the user's place is kept.
        const int top = widget->y();
        const int viewport = m_scroll->viewport()->height();
        if (top >= bar->value() && top + kRevealedHeight <= bar->value() + viewport)
            return;
        bar->setValue(top - m_stack->spacing());
    });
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
    InspectorControlPalette::tintCheckedSegments(m_picker->buttons(), palette());
}

void ProjectInspectorView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        InspectorControlPalette::tintCheckedSegments(m_picker->buttons(), palette());
}

void ProjectInspectorView::keepFocusInPicker(const QList<InspectorSectionKind>& wanted)
{
    // Hiding the focused control hands the keyboard to the next one in the chain, as far as the
    // toolbar when the column holds none, where the next Space would open its menu. The keyboard
    // goes to the chosen segment first, as on a tab, the way a click on a tab leaves it.
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    for (InspectorSectionKind kind : m_shown) {
        InspectorSectionWidget* widget = m_sections.value(kind);
        if (wanted.contains(kind) || !widget || !widget->isAncestorOf(focused))
            continue;
        if (QAbstractButton* segment = m_picker->button(static_cast<int>(m_scope)))
            segment->setFocus(Qt::OtherFocusReason);
        return;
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
    // Another scope starts at the top of the column, as another tab would.
    const bool scopeChanged = m_shownScope && *m_shownScope != m_scope;
    m_shownScope = m_scope;
    const QList<InspectorSectionKind> wanted =
        InspectorSectionPlan::sections(m_scope, m_context.slide ? &*m_context.slide : nullptr);
    // Rearranging the column holds its painting until the rows stand; a refresh of the same
    // rows repaints only the controls whose values changed.
    const bool rearranging = wanted != m_shown;
    if (rearranging)
        setUpdatesEnabled(false);
    if (scopeChanged)
        keepFocusInPicker(wanted);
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
    if (rearranging)
        setUpdatesEnabled(true);
    if (scopeChanged)
        m_scroll->verticalScrollBar()->setValue(0);
}
