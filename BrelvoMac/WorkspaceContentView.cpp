/*
 * Stacks one page per sidebar destination and, on a refresh, switches to the page the selection
 * names and hands it the project data it draws. Pages that are not showing keep what they were
 * last given until their destination is refreshed again. What the user does on a page travels back
 * up as this view's own signals, so the window need not know which page it came from. The numeric
 * value of the destination kind doubles as the stack index, which ties the order of the page table
 * to that enum. The storyboard and object cycling commands are handed out only while the slide
 * page is in front.
 */
#include "BrelvoMac/WorkspaceContentView.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "BrelvoMac/Canvas/InteractiveSlideCanvas.h"
#include "BrelvoMac/Canvas/StoryboardView.h"
#include "BrelvoMac/Components/ComponentWorkspaceCommands.h"
#include "BrelvoMac/Components/ComponentsDestinationView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Overview/ProjectOverviewDestinationView.h"
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Sidebar/CreditsDestinationView.h"
#include "BrelvoMac/Sidebar/IconsDestinationView.h"
#include "BrelvoMac/Stock/GiphyDestinationView.h"
#include "BrelvoMac/WorkspaceCommandActions.h"
#include "canvas/FinalRenderPreview.h"
#include "model/GlobalComponentLibraryStore.h"
#include "model/TextUtilities.h"

// Turns the zero-based index into a number counted from one: index 0 with a title of only spaces
// gives "1. Untitled Slide".
QString slideRowTitle(const Slide& slide, qsizetype index)
{
    const QString title = trimmedWhitespaceAndNewlines(slide.title);
    // Both values go into a single arg() call, so a "%1" or "%2" typed into a title stays as text;
    // chained calls would substitute inside it.
    return QStringLiteral("%1. %2").arg(QString::number(index + 1),
                                        title.isEmpty() ? QObject::tr("Untitled Slide") : title);
}

WorkspaceContentView::WorkspaceContentView(EditorSource editor, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    // The stack or the slide page is the Qt parent of what is created here, so the pages are
    // destroyed with this view and the raw member pointers need no delete.
    m_slidePage = new QWidget(m_stack);
    m_storyboard = new StoryboardView(m_slidePage);
    connect(m_storyboard, &StoryboardView::previewZoomChanged, this,
            &WorkspaceContentView::storyboardPreviewZoomChanged);

    auto* slideLayout = new QVBoxLayout(m_slidePage);
    slideLayout->setContentsMargins(0, 0, 0, 0);
    slideLayout->addWidget(m_storyboard, 1);

    m_assets = new AssetsDestinationView(editor, m_stack);
    m_icons = new IconsDestinationView(editor, m_stack);
    m_credits = new CreditsDestinationView(m_stack);
    m_giphy = new GiphyDestinationView(editor, m_stack);
    m_components = new ComponentsDestinationView(
        editor,
        [this] {
            // The window is looked up when the dialogs are asked for, not while constructing,
            // because this view may not sit inside its final window yet.
            if (auto* window = qobject_cast<NativeWorkspaceView*>(this->window()))
                return ComponentWorkspaceCommands::dialogs(*window);
            // Covers a top-level window that is not a NativeWorkspaceView, where the cast gives
            // null.
            return ComponentTransferDialogs::forWindow(this);
        },
        []() -> GlobalComponentLibraryStore& { return GlobalComponentLibraryStore::shared(); },
        m_stack);
    connect(m_components, &ComponentsDestinationView::objectSelectionChanged, this,
            &WorkspaceContentView::objectSelectionChanged);
    m_overview = new ProjectOverviewDestinationView(
        [this](const QString& id) { emit overviewSlideChosen(id); },
        [this](const QString& id, std::optional<SlideRole> role) {
            emit overviewSlideRoleChosen(id, role);
        },
        m_stack);
    // In WorkspaceSidebarSelection::Kind order.
    const struct
    {
        QString title;
        QWidget* page;
    } pages[] = {
        {tr("Project Overview"), m_overview},
        {tr("Slide"), m_slidePage},
        {tr("Assets"), m_assets},
        {tr("Components"), m_components},
        {tr("Icons & Emojis"), m_icons},
        {tr("Credits"), m_credits},
        {tr("GIPHY"), m_giphy},
    };
    // Titles and pages are added in the same pass, so one index fits both lists.
    // currentPageTitle() depends on that, and refresh() on the table following the enum: a page
    // inserted out of order would show under the wrong destination.
    for (const auto& page : pages) {
        m_pageTitles.append(page.title);
        m_stack->addWidget(page.page);
    }
    connect(m_assets, &AssetsDestinationView::selectedCellIdChanged, this,
            &WorkspaceContentView::selectedCellIdChanged);
    connect(m_assets, &AssetsDestinationView::selectedMediaOverlayIdChanged, this,
            &WorkspaceContentView::selectedMediaOverlayIdChanged);
    // The assets page and this one share one outgoing signal, so a listener handles a media
    // overlay selection the same way from either.
    connect(m_giphy, &GiphyDestinationView::selectedMediaOverlayIdChanged, this,
            &WorkspaceContentView::selectedMediaOverlayIdChanged);
    connect(m_icons, &IconsDestinationView::selectedIconOverlayIdChanged, this,
            &WorkspaceContentView::selectedIconOverlayIdChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

// Switches the page first, then takes one of three routes: the overview compares projects and
// returns early, the library pages are fed in the switch, and the slide destination falls through
// to the storyboard.
void WorkspaceContentView::refresh(const Project& project, const ManagedFileMap& managedFiles,
                                   const WorkspaceSidebarSelection& destination,
                                   const Slide* selectedSlide,
                                   const QList<CanvasSelection>& objectSelection,
                                   const CanvasSelection& canvasSelection)
{
    const int page = int(destination.kind());
    // Has to be read before setCurrentIndex(), after which the overview would already be the
    // current widget and a return to it would go unnoticed.
    const bool overviewShownAfresh = m_stack->currentWidget() != m_overview;
    m_stack->setCurrentIndex(page);
    if (destination.kind() == WorkspaceSidebarSelection::Kind::projectOverview) {
        // Once per change of the project, never per redraw; the plan's audit wish resets when
        // the overview comes back from another destination.
        if (overviewShownAfresh)
            m_overview->resetRoleAudit();
        // Compared by value with the copy kept from the last time. The copy is empty at first, so
        // the first visit passes the project on whatever it holds.
        if (!m_overviewProject || !(*m_overviewProject == project)) {
            m_overviewProject = project;
            m_overview->setProject(project);
        }
        return;
    }
    const bool entering = m_shownKind != destination.kind();
    m_shownKind = destination.kind();
    // A null slide becomes an empty optional here, so the library pages below receive a copy or
    // nothing and never a pointer to check.
    const std::optional<Slide> slide =
        selectedSlide ? std::optional<Slide>(*selectedSlide) : std::nullopt;
    const std::optional<QString> slideId =
        selectedSlide ? std::optional<QString>(selectedSlide->id) : std::nullopt;
    // The canvas selection wins; the first selected object stands in only when there is none. With
    // no canvas selection and objects A and B selected, A is used. The isEmpty() test also guards
    // constFirst(), which must not be called on an empty list.
    const CanvasSelection primary = canvasSelection.isNone() && !objectSelection.isEmpty()
                                        ? objectSelection.constFirst()
                                        : canvasSelection;
    switch (destination.kind()) {
    case WorkspaceSidebarSelection::Kind::assets:
        m_assets->refresh(project, slide, managedFiles, primary.cellId(slideId),
                          primary.mediaOverlayId(slideId));
        return;
    case WorkspaceSidebarSelection::Kind::icons:
        if (entering)
            m_icons->normalizeProviderAndScope();
        m_icons->refresh(slide, primary.iconOverlayId(slideId));
        return;
    case WorkspaceSidebarSelection::Kind::credits:
        m_credits->refresh(project);
        return;
    case WorkspaceSidebarSelection::Kind::giphy:
        m_giphy->refresh(project, slide, managedFiles);
        return;
    case WorkspaceSidebarSelection::Kind::components:
        // Takes the whole object selection, where the assets and icons pages get only ids drawn
        // from the primary one.
        m_components->refresh(project, slide, managedFiles,
                              CanvasObjectSelectionSet{objectSelection});
        return;
    default:
        break;
    }
    // Stops a kind that has neither a case above nor the storyboard from reaching the code below.
    if (destination.kind() != WorkspaceSidebarSelection::Kind::slide)
        return;
    // The storyboard is refreshed even without a slide, so that it is told to drop the one it
    // showed before.
    if (!selectedSlide) {
        m_storyboard->refresh(project, std::nullopt, managedFiles);
        return;
    }
    m_storyboard->refresh(project, *selectedSlide, managedFiles);
}

// Reads the storyboard's canvas whichever page is in front, so away from the slide destination it
// draws what the canvas last received.
QImage WorkspaceContentView::previewImage() const
{
    return m_storyboard->canvas()->renderCanvasImage();
}

QString WorkspaceContentView::previewError() const
{
    // Either the store or its message can be absent, and both cases end in an empty string.
    const FinalRenderPreviewStore* final = m_storyboard->canvas()->finalStore();
    return final && final->errorMessage() ? *final->errorMessage() : QString();
}

std::optional<StoryboardCommandActions> WorkspaceContentView::storyboardCommandActions() const
{
    if (m_stack->currentWidget() != m_slidePage)
        return std::nullopt;
    return m_storyboard->storyboardCommandActions();
}

std::optional<CanvasObjectCycleCommandActions>
WorkspaceContentView::canvasObjectCycleCommandActions() const
{
    if (m_stack->currentWidget() != m_slidePage)
        return std::nullopt;
    return m_storyboard->canvas()->canvasObjectCycleCommandActions();
}

void WorkspaceContentView::setStoryboardPreviewZoom(double zoom)
{
    m_storyboard->setPreviewZoom(zoom);
}

QString WorkspaceContentView::currentPageTitle() const
{
    // An empty stack reports index -1, hence the lower bound before the title lookup.
    const int index = m_stack->currentIndex();
    return index >= 0 && index < m_pageTitles.size() ? m_pageTitles.at(index) : tr("Slide");
}
