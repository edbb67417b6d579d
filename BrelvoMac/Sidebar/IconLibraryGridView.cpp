#include "BrelvoMac/Sidebar/IconLibraryGridView.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

#include "BrelvoMac/Sidebar/IconPreviewCache.h"
#include "BrelvoMac/SymbolIcons.h"

class IconLibraryGridModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_items[index.row()].title;
        return {};
    }
    void setItems(const QList<IconLibraryItem>& items)
    {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    const QList<IconLibraryItem>& items() const { return m_items; }

private:
    QList<IconLibraryItem> m_items;
};

namespace {

class IconLibraryCardDelegate : public QStyledItemDelegate
{
public:
    IconLibraryCardDelegate(IconLibraryGridView& view, IconPreviewCache& previews)
        : QStyledItemDelegate(&view)
        , m_view(view)
        , m_previews(previews)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const IconLibraryItem& item = m_view.items()[index.row()];
        const QRect card = option.rect.adjusted(0, 0, -IconLibraryGridView::kSpacing,
                                                -IconLibraryGridView::kSpacing);
        const QPalette& palette = option.palette;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath background;
        background.addRoundedRect(QRectF(card), 12, 12);
        painter->fillPath(background, palette.color(QPalette::AlternateBase));

        const QRect preview(card.left() + 12, card.top() + 12, card.width() - 24, 112);
        QPainterPath previewPath;
        previewPath.addRoundedRect(QRectF(preview), 9, 9);
        QColor well = palette.color(QPalette::Text);
        well.setAlphaF(0.06);
        painter->fillPath(previewPath, well);

        const qreal ratio = painter->device()->devicePixelRatioF();
        const bool emoji = item.provider == IconOverlayProvider::emoji;
        const int side = emoji ? 76 : 64;
        const QSize pixels(int(side * ratio), int(side * ratio));
        QImage image = m_previews.preview(item.provider, item.symbolName,
                                          palette.color(QPalette::Text), pixels);
        image.setDevicePixelRatio(ratio);
        const QRect target(preview.center().x() - side / 2 + 1, preview.center().y() - side / 2 + 1,
                           side, side);
        painter->drawImage(target, image);

        const bool favorite = m_view.isFavorite(item.key());
        const QRect star =
            IconLibraryGridView::partRect(option.rect, IconLibraryGridView::Part::favorite);
        const QIcon starIcon =
            symbolIcon(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"));
        QPixmap starPixmap = starIcon.pixmap(star.size());
        if (favorite) {
            QPainter tint(&starPixmap);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(starPixmap.rect(), QColor(0xFF, 0xCC, 0x00));
        }
        painter->drawPixmap(star, starPixmap);

        QFont headline = option.font;
        headline.setBold(true);
        painter->setFont(headline);
        painter->setPen(palette.color(QPalette::Text));
        const QRect titleRect(preview.left(), preview.bottom() + 10, preview.width(),
                              QFontMetrics(headline).height());
        painter->drawText(
            titleRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(headline).elidedText(item.title, Qt::ElideRight, titleRect.width()));
        QFont caption = option.font;
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        painter->setFont(caption);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        const QRect categoryRect(preview.left(), titleRect.bottom() + 2, preview.width(),
                                 QFontMetrics(caption).height());
        painter->drawText(categoryRect, Qt::AlignLeft | Qt::AlignVCenter, title(item.category));

        paintButton(painter, option, IconLibraryGridView::Part::add, tr("Add"),
                    QStringLiteral("plus"), m_view.canAdd());
        paintButton(painter, option, IconLibraryGridView::Part::replace, tr("Replace"),
                    QStringLiteral("arrow.triangle.2.circlepath"), m_view.canReplace());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return m_view.gridSize();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const IconLibraryItem& item = m_view.items()[index.row()];
        QString text = item.title;
        using Part = IconLibraryGridView::Part;
        for (Part part : {Part::favorite, Part::add, Part::replace}) {
            if (!IconLibraryGridView::partRect(option.rect, part).contains(event->pos()))
                continue;
            text = part == Part::add               ? tr("Add to Slide")
                   : part == Part::replace         ? tr("Replace Selected Icon")
                   : m_view.isFavorite(item.key()) ? tr("Remove Favorite")
                                                   : tr("Add Favorite");
        }
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }

private:
    void paintButton(QPainter* painter, const QStyleOptionViewItem& option,
                     IconLibraryGridView::Part part, const QString& label, const QString& symbol,
                     bool enabled) const
    {
        const QRect rect = IconLibraryGridView::partRect(option.rect, part);
        const QPalette& palette = option.palette;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->fillPath(
            path, palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Button));
        QColor edge = palette.color(QPalette::Mid);
        painter->setPen(edge);
        painter->drawPath(path);
        const QColor text =
            palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const QPixmap icon =
            symbolIcon(symbol).pixmap(12, 12, enabled ? QIcon::Normal : QIcon::Disabled);
        QFont font = option.font;
        font.setPointSizeF(font.pointSizeF() * 0.9);
        painter->setFont(font);
        const int textWidth = QFontMetrics(font).horizontalAdvance(label);
        const int total = 12 + 4 + textWidth;
        const int x = rect.center().x() - total / 2;
        painter->drawPixmap(x, rect.center().y() - 5, icon);
        painter->setPen(text);
        painter->drawText(QRect(x + 16, rect.top(), textWidth + 2, rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, label);
    }

    IconLibraryGridView& m_view;
    IconPreviewCache& m_previews;
};

} // namespace

IconLibraryGridView::IconLibraryGridView(IconPreviewCache& previews, QWidget* parent)
    : QListView(parent)
    , m_model(new IconLibraryGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new IconLibraryCardDelegate(*this, previews));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setGridSize(QSize(kMinimumCardWidth + kSpacing, kCardHeight + kSpacing));
}

void IconLibraryGridView::setItems(const QList<IconLibraryItem>& items,
                                   const QSet<IconLibraryItemKey>& favorites, bool canAdd,
                                   bool canReplace)
{
    m_favorites = favorites;
    m_canAdd = canAdd;
    m_canReplace = canReplace;
    if (items != m_model->items())
        m_model->setItems(items);
    else
        viewport()->update();
    m_lastHeight = -1;
    updateGeometryForWidth();
}

const QList<IconLibraryItem>& IconLibraryGridView::items() const
{
    return m_model->items();
}

QRect IconLibraryGridView::partRect(const QRect& cell, Part part)
{
    const QRect card = cell.adjusted(0, 0, -kSpacing, -kSpacing);
    const QRect preview(card.left() + 12, card.top() + 12, card.width() - 24, 112);
    const int buttonTop = card.bottom() - 12 - 24 + 1;
    const int buttonWidth = (preview.width() - 8) / 2;
    switch (part) {
    case Part::favorite:
        return QRect(preview.right() - 8 - 18 + 1, preview.top() + 8, 18, 18);
    case Part::add:
        return QRect(preview.left(), buttonTop, buttonWidth, 24);
    case Part::replace:
        return QRect(preview.left() + buttonWidth + 8, buttonTop, buttonWidth, 24);
    case Part::card:
        return card;
    case Part::none:
        break;
    }
    return {};
}

IconLibraryGridView::Part IconLibraryGridView::partAt(const QPoint& point, int* row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return Part::none;
    if (row)
        *row = index.row();
    const QRect cell = visualRect(index);
    for (Part part : {Part::favorite, Part::add, Part::replace})
        if (partRect(cell, part).contains(point))
            return part;
    return partRect(cell, Part::card).contains(point) ? Part::card : Part::none;
}

void IconLibraryGridView::trigger(int row, Part part)
{
    if (row < 0 || row >= items().size())
        return;
    const IconLibraryItem item = items()[row];
    switch (part) {
    case Part::favorite:
        emit favoriteToggled(item.key());
        break;
    case Part::add:
        if (m_canAdd)
            emit addRequested(item);
        break;
    case Part::replace:
        if (m_canReplace)
            emit replaceRequested(item);
        break;
    case Part::card:
    case Part::none:
        break;
    }
}

QSize IconLibraryGridView::sizeHint() const
{
    return QSize(QListView::sizeHint().width(), std::max(m_lastHeight, 0));
}

void IconLibraryGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    updateGeometryForWidth();
}

void IconLibraryGridView::mouseReleaseEvent(QMouseEvent* event)
{
    int row = -1;
    const Part part = partAt(event->position().toPoint(), &row);
    if (event->button() == Qt::LeftButton && part != Part::card && part != Part::none)
        trigger(row, part);
    QListView::mouseReleaseEvent(event);
}

void IconLibraryGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    int row = -1;
    if (partAt(event->position().toPoint(), &row) == Part::card)
        trigger(row, Part::add);
}

void IconLibraryGridView::contextMenuEvent(QContextMenuEvent* event)
{
    int row = -1;
    if (partAt(viewport()->mapFrom(this, event->pos()), &row) == Part::none)
        return;
    const IconLibraryItem item = items()[row];
    QMenu menu(this);
    menu.addAction(isFavorite(item.key()) ? tr("Remove Favorite") : tr("Add Favorite"), this,
                   [this, row] { trigger(row, Part::favorite); });
    menu.addAction(tr("Add to Slide"), this, [this, row] { trigger(row, Part::add); })
        ->setEnabled(m_canAdd);
    menu.addAction(tr("Replace Selected Icon"), this, [this, row] { trigger(row, Part::replace); })
        ->setEnabled(m_canReplace);
    menu.exec(event->globalPos());
}

bool IconLibraryGridView::viewportEvent(QEvent* event)
{
    // Wheel events belong to the page that scrolls this grid.
    if (event->type() == QEvent::Wheel)
        return false;
    return QListView::viewportEvent(event);
}

void IconLibraryGridView::updateGeometryForWidth()
{
    const int width = std::max(viewport()->width(), kMinimumCardWidth + kSpacing);
    const int columns = std::max(1, (width) / (kMinimumCardWidth + kSpacing));
    const int cardWidth = std::min(kMaximumCardWidth, width / columns - kSpacing);
    const QSize grid(cardWidth + kSpacing, kCardHeight + kSpacing);
    if (gridSize() != grid)
        setGridSize(grid);
    const int rows = int((items().size() + columns - 1) / columns);
    const int height = rows * grid.height() + 2 * frameWidth();
    if (height != m_lastHeight) {
        m_lastHeight = height;
        setFixedHeight(height);
    }
}
