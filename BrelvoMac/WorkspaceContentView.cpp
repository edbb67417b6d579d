#include "BrelvoMac/WorkspaceContentView.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Sidebar/CreditsDestinationView.h"
#include "BrelvoMac/Sidebar/IconsDestinationView.h"
#include "BrelvoMac/SlidePreviewRendering.h"
#include "BrelvoMac/WorkspacePlaceholderView.h"
#include "model/TextUtilities.h"

namespace {

constexpr int kSelectionRole = Qt::UserRole + 1;
constexpr int kPreviewDebounceMilliseconds = 40;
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
    , m_previewTimer(new QTimer(this))
{
    m_slidePage = new QWidget(m_stack);
    m_slideTitle = new QLabel(m_slidePage);
    m_slideTitle->setTextFormat(Qt::PlainText);
    QFont titleFont = m_slideTitle->font();
    titleFont.setBold(true);
    m_slideTitle->setFont(titleFont);
    m_preview = new QLabel(m_slidePage);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(200, 200);
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_previewErrorLabel = new QLabel(m_slidePage);
    m_previewErrorLabel->setTextFormat(Qt::PlainText);
    m_previewErrorLabel->setWordWrap(true);
    m_previewErrorLabel->hide();
    auto* objectsHeading = new QLabel(tr("Objects on this slide"), m_slidePage);
    objectsHeading->setTextFormat(Qt::PlainText);
    m_objects = new QListWidget(m_slidePage);
    m_objects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_objects->setMaximumHeight(140);

    auto* slideLayout = new QVBoxLayout(m_slidePage);
    slideLayout->addWidget(m_slideTitle);
    slideLayout->addWidget(m_preview, 1);
    slideLayout->addWidget(m_previewErrorLabel);
    slideLayout->addWidget(objectsHeading);
    slideLayout->addWidget(m_objects);

    m_assets = new AssetsDestinationView(editor, m_stack);
    m_icons = new IconsDestinationView(editor, m_stack);
    m_credits = new CreditsDestinationView(m_stack);
    const struct
    {
        QString title;
        QString detail;
        QWidget* page;
    } pages[] = {
        {tr("Project Overview"), tr("The carousel plan and export readiness will appear here."),
         nullptr},
        {tr("Slide"), {}, m_slidePage},
        {tr("Assets"), {}, m_assets},
        {tr("Components"), tr("The component libraries will appear here."), nullptr},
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

    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDebounceMilliseconds);
    connect(m_previewTimer, &QTimer::timeout, this, &WorkspaceContentView::showPreview);
    connect(m_objects, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_refreshing || !m_previewSlide)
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
    m_stack->setCurrentIndex(page);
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
    default:
        break;
    }
    if (destination.kind() != WorkspaceSidebarSelection::Kind::slide || !selectedSlide)
        return;

    qsizetype index = 0;
    while (index < project.slides.size() && project.slides.at(index).id != selectedSlide->id)
        ++index;
    m_slideTitle->setText(slideRowTitle(*selectedSlide, index));
    refreshObjects(*selectedSlide, objectSelection);

    const bool sameInputs = m_previewSlide && *m_previewSlide == *selectedSlide &&
                            m_previewProject && *m_previewProject == project &&
                            m_previewFiles == managedFiles;
    if (sameInputs && !m_previewPending)
        return;
    m_previewSlide = *selectedSlide;
    m_previewProject = project;
    m_previewFiles = managedFiles;
    schedulePreview();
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

void WorkspaceContentView::schedulePreview()
{
    m_previewPending = true;
    m_previewTimer->start();
}

void WorkspaceContentView::renderPendingPreview()
{
    if (!m_previewPending)
        return;
    m_previewTimer->stop();
    showPreview();
}

void WorkspaceContentView::showPreview()
{
    m_previewPending = false;
    if (!m_previewSlide || !m_previewProject)
        return;
    QSize bounds = m_preview->size() * m_preview->devicePixelRatioF();
    if (bounds.width() < 200 || bounds.height() < 200)
        bounds = QSize(640, 640);
    m_previewBounds = bounds;
    const auto rendered =
        SlidePreviewRendering::render(*m_previewSlide, *m_previewProject, m_previewFiles, bounds);
    if (!rendered) {
        m_previewImage = QImage();
        m_preview->setPixmap(QPixmap());
        m_previewErrorLabel->setText(
            tr("The slide could not be drawn: %1").arg(rendered.error().description()));
        m_previewErrorLabel->show();
        return;
    }
    m_previewErrorLabel->hide();
    m_previewErrorLabel->clear();
    m_previewImage = *rendered;
    QPixmap pixmap = QPixmap::fromImage(m_previewImage);
    pixmap.setDevicePixelRatio(m_preview->devicePixelRatioF());
    m_preview->setPixmap(pixmap);
}

QString WorkspaceContentView::previewError() const
{
    return m_previewErrorLabel->isHidden() ? QString() : m_previewErrorLabel->text();
}

QString WorkspaceContentView::currentPageTitle() const
{
    const int index = m_stack->currentIndex();
    return index >= 0 && index < m_pageTitles.size() ? m_pageTitles.at(index) : tr("Slide");
}

void WorkspaceContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Redraw for the new size once resizing settles.
    if (m_previewSlide && m_preview->size() * m_preview->devicePixelRatioF() != m_previewBounds)
        schedulePreview();
}
