#include "BrelvoMac/Stock/GiphyDestinationView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/Stock/MediaImageViews.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/ProjectDocumentEditor.h"

GiphyLibraryPreview::GiphyLibraryPreview(QWidget* parent)
    : QWidget(parent)
    , m_still(new RemoteImageView(RemoteImageView::Scaling::fit, this))
    , m_animation(new AnimatedGIFImageView(this))
{
    setFixedHeight(132);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_still->setPlate(true, 9, 6);
    m_still->setPlaceholderSymbol(QStringLiteral("sparkles.rectangle.stack"), 30);
    m_animation->hide();
    m_kind = new QLabel(this);
    m_kind->setTextFormat(Qt::PlainText);
    QFont font = m_kind->font();
    font.setPointSizeF(font.pointSizeF() * 0.75);
    font.setBold(true);
    m_kind->setFont(font);
    m_kind->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,0.78); color: "
                                         "#222; border-radius: 8px; padding: 3px 7px; }"));
    m_kind->move(8, 8);
}

QString GiphyLibraryPreview::kindBadge() const
{
    return m_kind->text();
}

void GiphyLibraryPreview::showStill()
{
    m_animation->hide();
    if (m_stillURL)
        m_still->setURL(m_stillURL, *StockMediaServices::shared().thumbnails);
    else
        m_still->setFailed();
}

void GiphyLibraryPreview::show(const Asset& asset, const ManagedFileMap& managedFiles)
{
    m_kind->setText(asset.giphyMetadata ? rawValue(asset.giphyMetadata->contentType).toUpper()
                                        : QString());
    m_kind->adjustSize();
    m_kind->setVisible(!m_kind->text().isEmpty());
    const GiphyLibrary::PreviewSource source = GiphyLibrary::previewSource(asset);
    m_stillURL = source.stillURL;
    const QString key = QString::number(int(source.kind)) + u'|' + source.path + u'|' +
                        source.stillURL.value_or(QUrl()).toString();
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    const quint64 generation = ++m_generation;
    switch (source.kind) {
    case GiphyLibrary::PreviewSource::Kind::managedFile: {
        const QByteArray bytes = managedFiles.value(source.path);
        if (!bytes.isEmpty()) {
            m_animation->setData(bytes);
            if (m_animation->hasImage()) {
                m_still->clear();
                m_animation->show();
                return;
            }
        }
        showStill();
        return;
    }
    case GiphyLibrary::PreviewSource::Kind::localFile:
        showStill();
        StockMediaServices::shared().localAnimations->load(
            source.path, this, [this, generation](std::optional<QByteArray> bytes) {
                if (generation != m_generation || !bytes)
                    return;
                m_animation->setData(*bytes);
                m_animation->setVisible(m_animation->hasImage());
                m_kind->raise();
            });
        return;
    case GiphyLibrary::PreviewSource::Kind::none:
        showStill();
        return;
    }
}

bool GiphyLibraryPreview::isAnimated() const
{
    return !m_animation->isHidden();
}

void GiphyLibraryPreview::resizeEvent(QResizeEvent*)
{
    m_still->setGeometry(rect());
    m_animation->setGeometry(rect().adjusted(6, 6, -6, -6));
    m_animation->raise();
    m_kind->raise();
}

GiphyLibraryCard::GiphyLibraryCard(Actions actions, QWidget* parent)
    : AssetLibraryCardFrame(parent)
    , m_actions(std::move(actions))
{
    m_preview = new GiphyLibraryPreview(this);
    column()->addWidget(m_preview);
    addTexts(tr("GIPHY Actions"));
}

void GiphyLibraryCard::show(const Asset& asset, const AssetLibraryUsage& usage,
                            const ManagedFileMap& managedFiles, bool canUse)
{
    m_canUse = canUse;
    m_preview->show(asset, managedFiles);
    showTexts(asset, usage);
}

QMenu* GiphyLibraryCard::buildMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    const Actions actions = m_actions;
    menu->addAction(tr("Use on Selected Slide"), menu, actions.useOnSlide)->setEnabled(m_canUse);
    // Only an https page is opened in the browser.
    if (const auto page = GiphyLibrary::sourcePage(m_asset))
        menu->addAction(tr("Open GIPHY Source"), menu,
                        [parent, url = *page] { ExternalLinks::open(url, parent); });
    addDeleteAction(menu, actions.deleteAsset);
    return menu;
}

void GiphyLibraryCard::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_canUse)
        m_actions.useOnSlide();
}

GiphyDestinationView::GiphyDestinationView(EditorSource editor, QWidget* parent)
    : AssetLibraryDestinationView(GiphyLibrary::provider(), std::move(editor), parent)
{
    m_open = new QPushButton(symbolIcon(QStringLiteral("sparkles.rectangle.stack")),
                             tr("Search GIPHY"), body());
    connect(m_open, &QPushButton::clicked, this, &GiphyDestinationView::openSearch);
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(m_open);
    openRow->addStretch();
    controlsColumn()->addLayout(openRow);
    placeSearchRow();
    placeCards();
    bodyColumn()->addStretch(1);
    rebuild();
}

void GiphyDestinationView::refresh(const Project& project,
                                   const std::optional<Slide>& selectedSlide,
                                   const ManagedFileMap& managedFiles)
{
    setProject(project, selectedSlide, managedFiles);
    rebuild();
}

QList<GiphyLibraryCard*> GiphyDestinationView::cards() const
{
    QList<GiphyLibraryCard*> cards;
    for (QWidget* tile : grid()->tiles())
        cards.append(static_cast<GiphyLibraryCard*>(tile));
    return cards;
}

void GiphyDestinationView::showCards()
{
    // The same items keep their cards, so previews do not decode again.
    QList<GiphyLibraryCard*> shown = cards();
    bool sameItems = shown.size() == m_filtered.size();
    for (qsizetype i = 0; sameItems && i < shown.size(); ++i)
        sameItems = shown[i]->asset().id == m_filtered[i].id;
    if (!sameItems) {
        QList<QWidget*> tiles;
        for (const Asset& asset : m_filtered) {
            const QString id = asset.id;
            auto* card = new GiphyLibraryCard({[this, id] {
                                                   for (const Asset& item : m_items) {
                                                       if (item.id == id)
                                                           useOnSlide(item);
                                                   }
                                               },
                                               [this, id] { deleteAsset(id); }});
            tiles.append(card);
        }
        grid()->setTiles(tiles);
        shown = cards();
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->show(m_filtered[i], AssetLibrary::usage(m_usage, m_filtered[i].id),
                       m_managedFiles, m_slide.has_value());
}

void GiphyDestinationView::openSearch()
{
    if (!m_slide) {
        // Only a project without slides gets here: nothing to place GIPHY items on.
        return;
    }
    QPointer<GiphyDestinationView> page(this);
    GiphyMediaPickerView::present(
        window(),
        GiphyMediaPickerRequest{m_project, m_slide->id, m_editor, [page](const QString& overlayId) {
                                    if (page)
                                        emit page->selectedMediaOverlayIdChanged(overlayId);
                                }});
}

void GiphyDestinationView::useOnSlide(const Asset& asset)
{
    if (!m_slide || !asset.giphyMetadata)
        return;
    const MediaOverlayKind kind = asset.giphyMetadata->contentType == GiphyContentType::sticker
                                      ? MediaOverlayKind::sticker
                                      : MediaOverlayKind::gif;
    const std::optional<QString> id = m_editor().appendMediaOverlay(asset.id, kind, m_slide->id);
    emit selectedMediaOverlayIdChanged(id.value_or(QString()));
}

void GiphyDestinationView::deleteAsset(const QString& id)
{
    m_editor().deleteAsset(id);
}
