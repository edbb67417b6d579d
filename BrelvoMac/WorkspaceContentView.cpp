#include "BrelvoMac/WorkspaceContentView.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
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
#include "BrelvoMac/WorkspaceCommandActions.h"
#include "BrelvoMac/WorkspacePlaceholderView.h"
#include "canvas/FinalRenderPreview.h"
#include "model/GlobalComponentLibraryStore.h"
#include "model/TextUtilities.h"

namespace {

constexpr int kSelectionRole = Qt::UserRole + 1;
constexpr int kRowTextLimit = 48;

template <typename T> const T* findObject(const QList<T>& list, const QString& id)
{
    for (const T& item : list) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

QString shortened(const QString& text)
{
    QString line = trimmedWhitespaceAndNewlines(text);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (line.size() > kRowTextLimit)
        line = line.left(kRowTextLimit - 1) + QChar(0x2026);
    return line;
}

QString labelled(const QString& kind, const std::optional<QString>& name, const QString& fallback)
{
    const QString shown = name && !isBlank(*name) ? shortened(*name) : shortened(fallback);
    return shown.isEmpty() ? kind : kind + QStringLiteral(": ") + shown;
}

} // namespace

QString canvasObjectRowTitle(const Slide& slide, const CanvasObjectReference& reference)
{
    switch (reference.kind) {
    case CanvasObjectReferenceKind::textBlock:
        if (const TextBlock* block = findObject(slide.textBlocks, reference.id))
            return labelled(QObject::tr("Text"), block->objectName, block->text);
        break;
    case CanvasObjectReferenceKind::richTextBlock:
        if (const RichTextBlock* block = findObject(slide.richTextBlocks, reference.id))
            return labelled(QObject::tr("Rich Text"), block->objectName, block->text);
        break;
    case CanvasObjectReferenceKind::shapeOverlay:
        if (const ShapeOverlay* shape = findObject(slide.shapeOverlays, reference.id))
            return labelled(QObject::tr("Shape"), shape->objectName, rawValue(shape->kind));
        break;
    case CanvasObjectReferenceKind::mediaOverlay:
        if (const MediaOverlay* media = findObject(slide.mediaOverlays, reference.id))
            return labelled(QObject::tr("Media"), media->objectName, media->assetId);
        break;
    case CanvasObjectReferenceKind::iconOverlay:
        if (const IconOverlay* icon = findObject(slide.iconOverlays, reference.id))
            return labelled(QObject::tr("Icon"), icon->objectName, icon->symbolName);
        break;
    }
    return reference.id;
}

QString slideRowTitle(const Slide& slide, qsizetype index)
{
    const QString title = trimmedWhitespaceAndNewlines(slide.title);
    return QStringLiteral("%1. %2").arg(index + 1).arg(
        title.isEmpty() ? QObject::tr("Untitled Slide") : title);
}

WorkspaceContentView::WorkspaceContentView(EditorSource editor, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    m_slidePage = new QWidget(m_stack);
    m_storyboard = new StoryboardView(m_slidePage);
    connect(m_storyboard, &StoryboardView::previewZoomChanged, this,
            &WorkspaceContentView::storyboardPreviewZoomChanged);
    auto* objectsHeading = new QLabel(tr("Objects on this slide"), m_slidePage);
    objectsHeading->setTextFormat(Qt::PlainText);
    m_objects = new QListWidget(m_slidePage);
    m_objects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_objects->setMaximumHeight(140);

    auto* slideLayout = new QVBoxLayout(m_slidePage);
    slideLayout->setContentsMargins(0, 0, 0, 6);
    slideLayout->addWidget(m_storyboard, 1);
    slideLayout->addWidget(objectsHeading);
    slideLayout->addWidget(m_objects);

    m_assets = new AssetsDestinationView(editor, m_stack);
    m_icons = new IconsDestinationView(editor, m_stack);
    m_credits = new CreditsDestinationView(m_stack);
    m_components = new ComponentsDestinationView(
        editor,
        [this] {
            if (auto* window = qobject_cast<NativeWorkspaceView*>(this->window()))
                return ComponentWorkspaceCommands::dialogs(*window);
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
    const struct
    {
        QString title;
        QString detail;
        QWidget* page;
    } pages[] = {
        {tr("Project Overview"), {}, m_overview},
        {tr("Slide"), {}, m_slidePage},
        {tr("Assets"), {}, m_assets},
        {tr("Components"), {}, m_components},
        {tr("Icons & Emojis"), {}, m_icons},
        {tr("Credits"), {}, m_credits},
        {tr("GIPHY"), tr("GIF and sticker search will appear here."), nullptr},
    };
    for (const auto& page : pages) {
        if (page.page) {
            m_placeholders.append(nullptr);
            m_pageTitles.append(page.title);
            m_stack->addWidget(page.page);
            continue;
        }
        auto* placeholder = new WorkspacePlaceholderView(page.title, page.detail, m_stack);
        m_placeholders.append(placeholder);
        m_pageTitles.append(page.title);
        m_stack->addWidget(placeholder);
    }
    connect(m_assets, &AssetsDestinationView::selectedCellIdChanged, this,
            &WorkspaceContentView::selectedCellIdChanged);
    connect(m_assets, &AssetsDestinationView::selectedMediaOverlayIdChanged, this,
            &WorkspaceContentView::selectedMediaOverlayIdChanged);
    connect(m_icons, &IconsDestinationView::selectedIconOverlayIdChanged, this,
            &WorkspaceContentView::selectedIconOverlayIdChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    connect(m_objects, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_refreshing)
            return;
        QList<CanvasSelection> selection;
        for (int row = 0; row < m_objects->count(); ++row) {
            QListWidgetItem* item = m_objects->item(row);
            if (item->isSelected())
                selection.append(
                    CanvasSelection::fromStorageValue(item->data(kSelectionRole).toString()));
        }
        // The current row leads, as the object clicked last is the primary one.
        if (QListWidgetItem* current = m_objects->currentItem(); current && current->isSelected()) {
            const CanvasSelection primary =
                CanvasSelection::fromStorageValue(current->data(kSelectionRole).toString());
            selection.removeAll(primary);
            selection.prepend(primary);
        }
        emit objectSelectionChanged(selection);
    });
}

void WorkspaceContentView::refresh(const Project& project, const ManagedFileMap& managedFiles,
                                   const WorkspaceSidebarSelection& destination,
                                   const Slide* selectedSlide,
                                   const QList<CanvasSelection>& objectSelection,
                                   const CanvasSelection& canvasSelection)
{
    const int page = int(destination.kind());
    const bool overviewShownAfresh = m_stack->currentWidget() != m_overview;
    m_stack->setCurrentIndex(page);
    if (destination.kind() == WorkspaceSidebarSelection::Kind::projectOverview) {
        // Once per change of the project, never per redraw; the plan's audit wish resets when
        // the overview comes back from another destination.
        if (overviewShownAfresh)
            m_overview->resetRoleAudit();
        if (!m_overviewProject || !(*m_overviewProject == project)) {
            m_overviewProject = project;
            m_overview->setProject(project);
        }
        return;
    }
    const bool entering = m_shownKind != destination.kind();
    m_shownKind = destination.kind();
    const std::optional<Slide> slide =
        selectedSlide ? std::optional<Slide>(*selectedSlide) : std::nullopt;
    const std::optional<QString> slideId =
        selectedSlide ? std::optional<QString>(selectedSlide->id) : std::nullopt;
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
    case WorkspaceSidebarSelection::Kind::components:
        m_components->refresh(project, slide, managedFiles,
                              CanvasObjectSelectionSet{objectSelection});
        return;
    default:
        break;
    }
    if (destination.kind() != WorkspaceSidebarSelection::Kind::slide)
        return;
    if (!selectedSlide) {
        m_storyboard->refresh(project, std::nullopt, managedFiles);
        const QSignalBlocker blocker(m_objects);
        m_objects->clear();
        return;
    }

    m_storyboard->refresh(project, *selectedSlide, managedFiles);
    refreshObjects(*selectedSlide, objectSelection);
}

void WorkspaceContentView::refreshObjects(const Slide& slide,
                                          const QList<CanvasSelection>& objectSelection)
{
    m_refreshing = true;
    const QSignalBlocker blocker(m_objects);
    m_objects->clear();
    // Frontmost first, as the layers read in a stack.
    const QList<CanvasObjectReference> order = slide.sanitizedCanvasObjectOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const CanvasSelection selection = CanvasSelection::object(*it, slide.id);
        auto* item = new QListWidgetItem(canvasObjectRowTitle(slide, *it), m_objects);
        item->setData(kSelectionRole, selection.storageValue().value_or(QString()));
        if (objectSelection.contains(selection)) {
            item->setSelected(true);
            if (objectSelection.constFirst() == selection)
                m_objects->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        }
    }
    m_refreshing = false;
}

QImage WorkspaceContentView::previewImage() const
{
    return m_storyboard->canvas()->renderCanvasImage();
}

QString WorkspaceContentView::previewError() const
{
    const FinalRenderPreviewStore* final = m_storyboard->canvas()->finalStore();
    return final && final->errorMessage() ? *final->errorMessage() : QString();
}

std::optional<StoryboardCommandActions> WorkspaceContentView::storyboardCommandActions() const
{
    if (m_stack->currentWidget() != m_slidePage)
        return std::nullopt;
    return m_storyboard->storyboardCommandActions();
}

void WorkspaceContentView::setStoryboardPreviewZoom(double zoom)
{
    m_storyboard->setPreviewZoom(zoom);
}

QString WorkspaceContentView::currentPageTitle() const
{
    const int index = m_stack->currentIndex();
    return index >= 0 && index < m_pageTitles.size() ? m_pageTitles.at(index) : tr("Slide");
}
