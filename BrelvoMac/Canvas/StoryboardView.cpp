#include "BrelvoMac/Canvas/StoryboardView.h"

#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/Canvas/StoryboardHeader.h"

StoryboardView::StoryboardView(QWidget* parent)
    : QWidget(parent)
{
    m_header = new StoryboardHeader(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    // The canvas inside is the Tab stop; the scroll area around it would be a blank one.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->installEventFilter(this);
    m_scrollContent = new QWidget(m_scroll);
    auto* centring = new QGridLayout(m_scrollContent);
    centring->setContentsMargins(0, 0, 0, 0);
    m_canvas = new InteractiveSlideCanvas(m_scrollContent);
    centring->addWidget(m_canvas, 0, 0, Qt::AlignCenter);
    m_scroll->setWidget(m_scrollContent);
    m_islandHost = new RichTextIslandHost(m_canvas, m_scroll->viewport(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(18);
    layout->addWidget(m_header);
    layout->addWidget(m_scroll, 1);

    connect(m_header, &StoryboardHeader::previewModeChosen, this, &StoryboardView::setPreviewMode);
    connect(m_header, &StoryboardHeader::zoomChosen, this, &StoryboardView::setPreviewZoom);
}

void StoryboardView::refresh(const Project& project, const std::optional<Slide>& slide,
                             const ManagedFileMap& managedFiles)
{
    m_project = project;
    m_slide = slide;
    m_managedFiles = managedFiles;
    redraw();
}

void StoryboardView::setPreviewMode(StoryboardPreviewMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit previewModeChanged(mode);
    redraw();
}

void StoryboardView::setPreviewZoom(double zoom)
{
    const double value = StoryboardZoom::changed(zoom, 0);
    if (value == m_zoom)
        return;
    m_zoom = value;
    emit previewZoomChanged(value);
    redraw();
}

void StoryboardView::changePreviewZoom(double step)
{
    setPreviewZoom(StoryboardZoom::changed(m_zoom, step));
}

void StoryboardView::observeEditingRichTextBlockId(const std::optional<QString>& id)
{
    const bool changed = m_observedEditingBlockId && *m_observedEditingBlockId != id;
    m_observedEditingBlockId = id;
    if (changed && id)
        setPreviewMode(StoryboardPreviewMode::edit);
}

StoryboardCommandActions StoryboardView::storyboardCommandActions()
{
    StoryboardCommandActions actions;
    actions.isEditPreview = m_mode == StoryboardPreviewMode::edit;
    actions.isFinalPreview = m_mode == StoryboardPreviewMode::final;
    actions.canZoomIn = StoryboardZoom::canZoomIn(m_zoom);
    actions.canZoomOut = StoryboardZoom::canZoomOut(m_zoom);
    actions.canResetZoom = StoryboardZoom::canReset(m_zoom);
    const QPointer<StoryboardView> guard(this);
    actions.showEditPreview = [guard] {
        if (guard)
            guard->setPreviewMode(StoryboardPreviewMode::edit);
    };
    actions.showFinalPreview = [guard] {
        if (guard)
            guard->setPreviewMode(StoryboardPreviewMode::final);
    };
    actions.zoomIn = [guard] {
        if (guard)
            guard->changePreviewZoom(StoryboardZoom::kStep);
    };
    actions.zoomOut = [guard] {
        if (guard)
            guard->changePreviewZoom(-StoryboardZoom::kStep);
    };
    actions.resetZoom = [guard] {
        if (guard)
            guard->setPreviewZoom(1.0);
    };
    return actions;
}

void StoryboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redraw();
}

bool StoryboardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        redraw();
    return QWidget::eventFilter(watched, event);
}

void StoryboardView::redraw()
{
    if (!m_project)
        return;
    const PreviewProjectContext& context = m_contextStore.context(*m_project);
    const std::optional<CarouselPanelPosition> position =
        m_slide ? context.position(m_slide->id) : std::nullopt;
    m_header->refresh(context, position, m_mode, m_zoom);
    // The viewport the canvas fits into is the scroll area's whole size, not the part left
    // once scroll bars appear, so zooming does not shrink the fitted width.
    const QSizeF viewport = QSizeF(m_scroll->size());
    m_canvas->refresh(*m_project, context, m_slide, m_managedFiles, m_mode, m_zoom, viewport);
}
