/*
 * Builds the popup in which one library asset is chosen by typing, clicking or keyboard, and
 * paints its tiles. It does no filtering of its own: typed text leaves through onSearchChanged,
 * and setContents brings in the list to show. Row i of the item model stands for m_assets[i], and
 * both the tile delegate and the choose handler look assets up by row, so list and model have to
 * change together. The chosen id and the thumbnails are read at paint time, so a viewport update
 * is enough to show a change in either.
 */
#include "BrelvoMac/Sidebar/AssetLibraryPickerPopover.h"

#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/ItemActivationKeys.h"
#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/PreviewAssetStore.h"
#include "model/AssetLibraryTexts.h"

namespace {

constexpr int kMinimumTileWidth = 98;
constexpr int kMaximumTileWidth = 120;
constexpr int kTileHeight = 136;
constexpr int kGap = 10;

// Draws the asset picker's rounded well with the thumbnail fitted inside, or a placeholder.
void paintPickerThumbnail(QPainter* painter, const QRect& rect, const Asset* asset,
                          const QImage& thumbnail, const QPalette& palette, int radius)
{
    QPainterPath well;
    well.addRoundedRect(QRectF(rect), radius, radius);
    QColor fill = palette.color(QPalette::Text);
    fill.setAlphaF(0.06);
    painter->fillPath(well, fill);
    if (!thumbnail.isNull()) {
        // Inset by 3 pixels so the picture stays off the well's edge. Keeping the aspect ratio can
        // leave bare well on two opposite sides.
        const QRect area = rect.adjusted(3, 3, -3, -3);
        const QSize fitted = thumbnail.size().scaled(area.size(), Qt::KeepAspectRatio);
        // QRect::center() rounds down for even sizes, hence the + 1: in an area 100 wide starting
        // at 0 the center is 49, and a picture 50 wide starts at 49 - 25 + 1 = 25, with 25 left on
        // both sides.
        painter->drawImage(QRect(area.center().x() - fitted.width() / 2 + 1,
                                 area.center().y() - fitted.height() / 2 + 1, fitted.width(),
                                 fitted.height()),
                           thumbnail);
        return;
    }
    // A null asset means nothing is chosen and gets the general photo symbol.
    const QString symbol =
        asset ? AssetLibrary::placeholderSymbol(*asset) : QStringLiteral("photo");
    // At most 18 pixels; a well with a side under 22 shrinks the icon to keep a margin, so one 20
    // high gives 16.
    const int side = std::min(18, std::min(rect.width(), rect.height()) - 4);
    painter->drawPixmap(rect.center().x() - side / 2 + 1, rect.center().y() - side / 2 + 1,
                        symbolIcon(symbol).pixmap(side, side, QIcon::Disabled));
}

// Paints from the popover's asset list rather than from the model's roles; the model's texts serve
// tooltips, accessibility and Qt's type-to-find.
class PickerTileDelegate : public QStyledItemDelegate
{
public:
    PickerTileDelegate(AssetLibraryPickerPopover& popover, PreviewAssetStore& previews)
        : QStyledItemDelegate(&popover)
        , m_popover(popover)
        , m_previews(previews)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Unchecked lookup: it relies on setContents keeping one model row for each entry of
        // m_assets, in the same order.
        const Asset& asset = m_popover.assets()[index.row()];
        // An empty optional equals no id, so with nothing chosen no tile is tinted.
        const bool selected = m_popover.selectedAssetId() == asset.id;
        // The item rectangle is a whole grid cell, gap included, so the gap comes off the right
        // and bottom here. A cell of 130 by 146 leaves a tile of 119 by 135; the pixel at the left
        // and top gives the 2-wide outline room.
        const QRect tile = option.rect.adjusted(1, 1, -kGap, -kGap);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(tile), 8, 8);
        const QColor accent = option.palette.color(QPalette::Highlight);
        if (selected) {
            QColor tint = accent;
            tint.setAlphaF(0.14);
            painter->fillPath(shape, tint);
            painter->setPen(QPen(accent, 2));
        } else {
            QColor line = option.palette.color(QPalette::Text);
            line.setAlphaF(0.18);
            painter->setPen(QPen(line, 1));
        }
        painter->drawPath(shape);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            // The keyboard's tile: a ring inside the outline, so it shows on the chosen tile too.
            QPainterPath ring;
            ring.addRoundedRect(QRectF(tile).adjusted(4, 4, -4, -4), 5, 5);
            painter->setPen(
                QPen(InterfaceContrast::atLeast(accent, option.palette.color(QPalette::Base),
                                                option.palette.color(QPalette::Text)),
                     2));
            painter->drawPath(ring);
        }
        const QRect inner = tile.adjusted(7, 7, -7, -7);
        paintPickerThumbnail(painter, QRect(inner.left(), inner.top(), inner.width(), 82), &asset,
                             m_previews.image(asset), option.palette, 6);
        QFont caption = option.font;
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        painter->setFont(caption);
        painter->setPen(option.palette.color(QPalette::Text));
        // The picture takes the top 82 pixels, so starting at 88 leaves 6 between it and the
        // title.
        const QRect text(inner.left(), inner.top() + 88, inner.width(),
                         inner.bottom() - inner.top() - 88);
        QString title = AssetLibraryTexts::displayTitle(asset);
        // A line break in the title would use up one of the two lines however short the text is.
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QFontMetrics metrics(caption);
        // Two lines at most: wrap, and elide what would need a third.
        const QRect twoLines(text.left(), text.top(), text.width(), 2 * metrics.lineSpacing());
        // The title's one-line width decides whether it fits. With 105 pixels to a line, a title
        // up to 210 wide is drawn whole and a longer one is elided to 202; the 8 held back allow
        // for space lost where the first line breaks.
        painter->drawText(twoLines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                          metrics.horizontalAdvance(title) > 2 * text.width()
                              ? metrics.elidedText(title, Qt::ElideRight, 2 * text.width() - 8)
                              : title);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return m_popover.grid()->gridSize();
    }

private:
    AssetLibraryPickerPopover& m_popover;
    PreviewAssetStore& m_previews;
};

} // namespace

AssetLibraryPickerPopover::AssetLibraryPickerPopover(PreviewAssetStore& previews, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_previews(previews)
{
    setWindowTitle(tr("Choose from Library"));
    setAccessibleName(tr("Choose from Library"));
    setFrameShape(QFrame::StyledPanel);
    // Has to come before the column arithmetic below, which reads width().
    setFixedSize(360, 430);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search Library"));
    m_search->setAccessibleName(tr("Search Library"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    // textEdited fires for the user's edits and not for setText, so the text that setContents
    // writes is not reported back as a new search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (onSearchChanged)
            onSearchChanged(text);
    });
    // Return on a search that leaves one asset picks it; with more, the keys go on to the grid.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_assets.size() == 1 && onSelect)
            onSelect(m_assets.first());
    });
    // The empty state and the grid have the same stretch, and setContents shows one of them at a
    // time, so whichever is visible fills the space under the search field.
    m_empty = new EmptySidebarDestinationState({}, {}, this);
    m_empty->setSymbol(QStringLiteral("photo.on.rectangle"));
    layout->addWidget(m_empty, 1);
    m_grid = new QListView(this);
    m_model = new QStandardItemModel(m_grid);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new PickerTileDelegate(*this, previews));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    // Tiles of 98 to 120 points, as many to a row as the popup's width holds.
    const int available = width() - 28 - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
    // With a scroll bar 16 wide, 360 - 28 - 16 - 4 leaves 312, and 312 / 108 gives 2 columns; 312
    // / 2 - 10 = 146 is then capped at 120. With no scroll bar extent, 328 gives 3 columns of 99.
    const int columns = std::max(1, available / (kMinimumTileWidth + kGap));
    const int tileWidth = std::min(kMaximumTileWidth, available / columns - kGap);
    m_grid->setGridSize(QSize(tileWidth + kGap, kTileHeight + kGap));
    // The view's own selection is off because the delegate marks the chosen tile from
    // selectedAssetId; the current index still moves and carries the focus ring.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setMouseTracking(true);
    m_grid->setFocusPolicy(Qt::StrongFocus);
    m_grid->setAccessibleName(tr("Library Assets"));
    layout->addWidget(m_grid, 1);
    // Shared by the mouse and the activation keys, so both pick alike. An invalid index has row -1
    // and is ignored.
    const auto choose = [this](const QModelIndex& index) {
        if (onSelect && index.row() >= 0 && index.row() < m_assets.size())
            onSelect(m_assets[index.row()]);
    };
    connect(m_grid, &QListView::clicked, this, choose);
    ItemActivationKeys::install(m_grid, choose);
}

void AssetLibraryPickerPopover::setContents(const QList<Asset>& assets,
                                            const std::optional<QString>& selectedAssetId,
                                            const QString& searchText, const QString& emptyTitle,
                                            const QString& emptyMessage)
{
    // Setting equal text would still move the cursor to the end and drop the undo history while
    // the user types.
    if (m_search->text() != searchText)
        m_search->setText(searchText);
    m_selectedAssetId = selectedAssetId;
    // An unchanged list keeps its rows, and with them the scroll position and current index. A
    // changed one replaces m_assets and the rows in one go, before control returns to the event
    // loop and a paint can look up a row.
    if (assets != m_assets) {
        m_assets = assets;
        m_model->clear();
        for (const Asset& asset : assets) {
            auto* item = new QStandardItem(AssetLibraryTexts::displayTitle(asset));
            item->setToolTip(AssetLibraryTexts::displayTitle(asset));
            item->setEditable(false);
            item->setData(AssetLibraryTexts::displayTitle(asset), Qt::AccessibleTextRole);
            m_model->appendRow(item);
        }
    }
    // The keys start from the chosen tile.
    for (qsizetype i = 0; i < m_assets.size(); ++i) {
        // With no chosen id, or one that the search has filtered out, the current index is left as
        // it is.
        if (selectedAssetId && m_assets[i].id == *selectedAssetId &&
            m_grid->currentIndex().row() != i)
            m_grid->setCurrentIndex(m_model->index(int(i), 0));
    }
    m_empty->setTexts(emptyTitle, emptyMessage);
    m_empty->setVisible(assets.isEmpty());
    m_grid->setVisible(!assets.isEmpty());
    // A new chosen id changes nothing in the model, so no model signal would repaint the tiles.
    m_grid->viewport()->update();
}

void AssetLibraryPickerPopover::repaintThumbnails()
{
    // The delegate asks the preview store for its image on every paint, so repainting is enough to
    // pick up new ones.
    m_grid->viewport()->update();
}
