/*
 * Draws a grid of icon cards and turns mouse, keyboard, menu and screen reader input on them into
 * signals to add or replace an icon or toggle it as a favorite. setItems hands the list to a small
 * model, and the delegate reads items and state back from the view as it paints. Painting, hit
 * testing, tooltips and accessible rectangles share partRect, and the input routes end in trigger,
 * which checks the row and what is allowed before it emits. The grid itself does not scroll:
 * updateGeometryForWidth fixes its height to hold every row, and the page around it scrolls.
 */
#include "BrelvoMac/Sidebar/IconLibraryGridView.h"

#include <QAbstractListModel>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/ObjectsPanel/ListRowKeys.h"
#include "BrelvoMac/Sidebar/IconPreviewCache.h"
#include "BrelvoMac/SymbolIcons.h"

class IconLibraryGridModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is one of the cards, and cards have no children in this flat list.
        return parent.isValid() ? 0 : int(m_items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_items[index.row()].title;
        // accessibleCardName reads this role, so a card is announced by its title followed by its
        // provider.
        if (role == Qt::AccessibleTextRole)
            return m_items[index.row()].title + QStringLiteral(", ") +
                   displayName(m_items[index.row()].provider);
        return {};
    }
    // Works as a full reset, which also clears the view's current index. The view therefore calls
    // it only when the items really differ.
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

// Paints a card from the view's state and keeps none of its own beyond two references, so both the
// view and the preview cache must outlive it. The view is its QObject parent.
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
        // The cell includes the gap to its right and below, so the card is the cell less the
        // spacing. This and the preview rectangle repeat the sums in partRect; change both
        // together or the buttons and the star drift from the card.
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
        // A faint wash of the text color stands out from the card in light and dark palettes
        // alike.
        QColor well = palette.color(QPalette::Text);
        well.setAlphaF(0.06);
        painter->fillPath(previewPath, well);

        // The preview is asked for in device pixels to stay sharp: a side of 64 at a ratio of 2
        // gives an image of 128 by 128, which the ratio set on it then maps back to 64.
        const qreal ratio = painter->device()->devicePixelRatioF();
        const bool emoji = item.provider == IconOverlayProvider::emoji;
        const int side = emoji ? 76 : 64;
        const QSize pixels(int(side * ratio), int(side * ratio));
        QImage image = m_previews.preview(item.provider, item.symbolName,
                                          palette.color(QPalette::Text), pixels);
        image.setDevicePixelRatio(ratio);
        // QRect::center rounds down for even sizes, hence the added 1. In a preview 112 high the
        // center is row 55, so a side of 64 starts at 55 - 32 + 1 = 24 and leaves 24 rows below it
        // too.
        const QRect target(preview.center().x() - side / 2 + 1, preview.center().y() - side / 2 + 1,
                           side, side);
        painter->drawImage(target, image);

        const bool favorite = m_view.isFavorite(item.key());
        const QRect star =
            IconLibraryGridView::partRect(option.rect, IconLibraryGridView::Part::favorite);
        const QIcon starIcon =
            symbolIcon(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"));
        QPixmap starPixmap = starIcon.pixmap(star.size());
        // SourceIn keeps the star's alpha and replaces its color. The block ends the second
        // painter before the pixmap it paints on is drawn.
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
        if ((option.state & QStyle::State_HasFocus) && m_view.hasFocus()) {
            // The keyboard focus ring around the current card.
            QPainterPath ring;
            // The pen is 3 wide and centered on its path, so an inset of 1.5 puts the ring's outer
            // edge on the card's edge. The radius shrinks with it, from 12 to 11.
            ring.addRoundedRect(QRectF(card).adjusted(1.5, 1.5, -1.5, -1.5), 11, 11);
            QColor accent = palette.color(QPalette::Highlight);
            accent.setAlphaF(0.8f);
            painter->setPen(QPen(accent, 3));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(ring);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Each item fills its whole grid cell, so option.rect and visualRect both give the cell
        // that partRect expects.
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
        // The three parts do not overlap, so at most one of them replaces the title as the
        // tooltip.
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
    // Draws one button at the place where partAt looks for it. The enabled flag only changes the
    // colors and the icon; trigger is what refuses an action that is not available.
    void paintButton(QPainter* painter, const QStyleOptionViewItem& option,
                     IconLibraryGridView::Part part, const QString& label, const QString& symbol,
                     bool enabled) const
    {
        const QRect rect = IconLibraryGridView::partRect(option.rect, part);
        const QPalette& palette = option.palette;
        QPainterPath path;
        // The half pixel inset puts the one pixel outline on pixel centers, which keeps it crisp
        // under antialiasing.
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
        // Icon, gap and label are centered as one group. A label 24 wide makes 12 + 4 + 24 = 40,
        // so the icon starts 20 left of the center and the label 16 after that.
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

// One card for screen readers: its name, and its actions as the card's buttons offer them.
class IconLibraryCardAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Holds a row, not an item, so after the list changes the same object speaks for whatever card
    // is now in that row. It turns invalid when the row falls off the end of a shorter list or
    // when the view is destroyed, which the QPointer detects.
    IconLibraryCardAccessible(IconLibraryGridView* view, int row)
        : m_view(view)
        , m_row(row)
    {}

    bool isValid() const override { return m_view && m_row < m_view->items().size(); }
    // A card is painted, not a widget, so there is no QObject behind it. Screen readers reach it
    // through the grid's interface instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_view->accessibleCardName(m_row);
        if (t == QAccessible::Description)
            return m_view->isFavorite(m_view->items()[m_row].key()) ? QStringLiteral("Favorite")
                                                                    : QString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The cell is in viewport coordinates, while accessibility clients expect screen
        // coordinates. The spacing is cut off so that the reported rectangle matches the painted
        // card.
        const QRect cell = m_view->visualRect(m_view->model()->index(m_row, 0));
        const QRect card = IconLibraryGridView::partRect(cell, IconLibraryGridView::Part::card);
        return QRect(m_view->viewport()->mapToGlobal(card.topLeft()), card.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invalid = !isValid();
        s.focusable = true;
        s.focused = isValid() && m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Lists only what can be done now: add and replace appear when the view allows them, favorite
    // and focus for every valid card. doAction compares against the same translated strings, so
    // both must take them from the helpers below.
    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        QStringList names;
        if (m_view->canAdd())
            names << addName();
        if (m_view->canReplace())
            names << replaceName();
        names << favoriteName();
        names << QAccessibleActionInterface::setFocusAction();
        return names;
    }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == addName())
            m_view->trigger(m_row, IconLibraryGridView::Part::add);
        else if (name == replaceName())
            m_view->trigger(m_row, IconLibraryGridView::Part::replace);
        else if (name == favoriteName())
            m_view->trigger(m_row, IconLibraryGridView::Part::favorite);
        else if (name == QAccessibleActionInterface::setFocusAction()) {
            // Focus alone would leave the current card where it was. Setting the current index
            // moves it here, and currentChanged then brings the card into the page's view.
            m_view->setFocus(Qt::OtherFocusReason);
            m_view->setCurrentIndex(m_view->model()->index(m_row, 0));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    static QString addName() { return IconLibraryGridView::tr("Add to Slide"); }
    static QString replaceName() { return IconLibraryGridView::tr("Replace Selected Icon"); }
    // The name follows the present state, so it changes after each toggle and must be worked out
    // anew on each call.
    QString favoriteName() const
    {
        return m_view->isFavorite(m_view->items()[m_row].key())
                   ? IconLibraryGridView::tr("Remove Favorite")
                   : IconLibraryGridView::tr("Add Favorite");
    }

    QPointer<IconLibraryGridView> m_view;
    int m_row;
};

// The grid for screen readers: a list of its cards, in the grid's order.
class IconLibraryGridAccessible : public QAccessibleWidget
{
public:
    explicit IconLibraryGridAccessible(IconLibraryGridView* view)
        : QAccessibleWidget(view, QAccessible::List)
    {}
    // Registered interfaces stay in Qt's accessibility registry until they are deleted by id, so
    // the grid gives up its cards along with itself.
    ~IconLibraryGridAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_cards))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(view()->items().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Creates the interfaces on demand, filling every row up to the one asked for so that a
        // position in m_cards is also the row. Asking for row 4 first creates rows 0 to 4. Entries
        // are kept when the list shrinks and are used again when it grows.
        while (m_cards.size() <= index)
            m_cards.append(QAccessible::registerAccessibleInterface(
                new IconLibraryCardAccessible(view(), int(m_cards.size()))));
        return QAccessible::accessibleInterface(m_cards.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < m_cards.size(); ++i) {
            // Compares existing interfaces only and creates none. An entry kept from a longer list
            // is no longer a child, so it gives -1.
            if (QAccessible::accessibleInterface(m_cards.at(i)) == child)
                return i < childCount() ? i : -1;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    IconLibraryGridView* view() const { return static_cast<IconLibraryGridView*>(widget()); }

    mutable QList<QAccessible::Id> m_cards; // by row
};

// Qt offers every object that needs an interface to the installed factories; a null result passes
// the object on to the next one.
QAccessibleInterface* gridFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<IconLibraryGridView*>(object))
        return new IconLibraryGridAccessible(view);
    return nullptr;
}

} // namespace

IconLibraryGridView::IconLibraryGridView(IconPreviewCache& previews, QWidget* parent)
    : AccessibleCurrentRowView(parent)
    , m_model(new IconLibraryGridModel(this))
{
    // Before anything sends an accessibility event, which would cache the plain interface.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setModel(m_model);
    setItemDelegate(new IconLibraryCardDelegate(*this, previews));
    setViewMode(QListView::IconMode);
    // Static movement stops the cards from being dragged about, which icon mode would otherwise
    // allow. Adjust lays them out again whenever the width changes.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The view is made as tall as its content, so it needs no scroll bars. A bar would also take
    // width away from the columns.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setGridSize(QSize(kMinimumCardWidth + kSpacing, kCardHeight + kSpacing));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Icons and emojis"));
}

void IconLibraryGridView::setItems(const QList<IconLibraryItem>& items,
                                   const QSet<IconLibraryItemKey>& favorites, bool canAdd,
                                   bool canReplace)
{
    // Favorites and the two flags are stored before the model is touched, so whatever a reset sets
    // off already reads the new state.
    m_favorites = favorites;
    m_canAdd = canAdd;
    m_canReplace = canReplace;
    // A reset would lose the current card. When only favorites or flags have changed, a repaint is
    // enough and keyboard users keep their place.
    if (items != m_model->items())
        m_model->setItems(items);
    else
        viewport()->update();
    // No computed height equals -1, so the call below applies the height again even if the number
    // of rows is the same.
    m_lastHeight = -1;
    updateGeometryForWidth();
}

const QList<IconLibraryItem>& IconLibraryGridView::items() const
{
    return m_model->items();
}

// The one source for where a card's parts lie, in the coordinates of the cell passed in.
// Part::none gives an empty rectangle, which contains no point.
QRect IconLibraryGridView::partRect(const QRect& cell, Part part)
{
    const QRect card = cell.adjusted(0, 0, -kSpacing, -kSpacing);
    const QRect preview(card.left() + 12, card.top() + 12, card.width() - 24, 112);
    // QRect::bottom is the last row inside, hence the added 1. On a card with rows 0 to 199 the
    // buttons start at 199 - 36 + 1 = 164, cover 24 rows and leave 12 below.
    const int buttonTop = card.bottom() - 12 - 24 + 1;
    // The two buttons share the preview's width with a gap of 8: at a width of 200 each gets 96,
    // and the second starts 104 from the left.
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
    // The row is set for any point in a cell, even in the spacing where the result is Part::none,
    // so callers must look at the part first.
    if (row)
        *row = index.row();
    const QRect cell = visualRect(index);
    // The small parts lie inside the card, so they are tested before it.
    for (Part part : {Part::favorite, Part::add, Part::replace})
        if (partRect(cell, part).contains(point))
            return part;
    return partRect(cell, Part::card).contains(point) ? Part::card : Part::none;
}

// The common end of the mouse, keyboard, menu and accessibility routes. Rows out of range and
// actions that are not allowed are dropped here, so callers need not check them first.
void IconLibraryGridView::trigger(int row, Part part)
{
    if (row < 0 || row >= items().size())
        return;
    // A copy, not a reference: a slot may call setItems, which would replace the list while the
    // signal is still being handled.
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

// What Return, Enter and Space do on the current card: add if possible, otherwise replace. With
// neither, trigger ignores Part::none.
IconLibraryGridView::Part IconLibraryGridView::mainAction() const
{
    if (m_canAdd)
        return Part::add;
    if (m_canReplace)
        return Part::replace;
    return Part::none;
}

QString IconLibraryGridView::accessibleCardName(int row) const
{
    if (row < 0 || row >= items().size())
        return {};
    return m_model->index(row, 0).data(Qt::AccessibleTextRole).toString();
}

QSize IconLibraryGridView::sizeHint() const
{
    // m_lastHeight is -1 until a height has been worked out, which must not get into a size hint.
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
    // Only the card's own area counts, so a double click on the star or a button does not add the
    // icon as well.
    if (partAt(event->position().toPoint(), &row) == Part::card)
        trigger(row, Part::add);
}

void IconLibraryGridView::keyPressEvent(QKeyEvent* event)
{
    // The Menu key and Shift+F10 open the card's menu.
    if (ListRowKeys::matches(event, QKeyCombination(Qt::Key_Menu)) ||
        ListRowKeys::matches(event, QKeyCombination(Qt::ShiftModifier, Qt::Key_F10))) {
        showCurrentCardMenu();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Combinations with these modifiers are left to the list view. Shift is not in the mask,
        // nor is the keypad modifier, so Enter on the keypad still works.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        if (currentIndex().isValid())
            trigger(currentIndex().row(), mainAction());
        // Accepted even without a current card, so the key does not travel on to a parent widget.
        event->accept();
        return;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void IconLibraryGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    AccessibleCurrentRowView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // The page around the grid scrolls, not the grid: bring the focused card into its view.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(ancestor)) {
            if (!page->widget())
                break;
            const QRect card = visualRect(current);
            // ensureVisible takes coordinates of the scrolled content widget and a margin around
            // the point. Half the card's size plus the spacing as margin brings in the whole card,
            // not just its center.
            const QPoint centre = viewport()->mapTo(page->widget(), card.center());
            page->ensureVisible(centre.x(), centre.y(), card.width() / 2 + kSpacing,
                                card.height() / 2 + kSpacing);
            break;
        }
    }
}

void IconLibraryGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by key belongs to the current card, wherever the mouse pointer happens to
    // be.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showCurrentCardMenu();
        return;
    }
    int row = -1;
    if (partAt(viewport()->mapFrom(this, event->pos()), &row) == Part::none)
        return;
    showCardMenu(row, event->globalPos());
}

void IconLibraryGridView::showCurrentCardMenu()
{
    if (!currentIndex().isValid())
        return;
    // Under the card, not the grid's middle, which may lie far below the page's view.
    const QRect card = visualRect(currentIndex());
    showCardMenu(currentIndex().row(), viewport()->mapToGlobal(card.center()));
}

void IconLibraryGridView::showCardMenu(int row, const QPoint& globalPosition)
{
    if (row < 0 || row >= items().size())
        return;
    const IconLibraryItem item = items()[row];
    // The positions 0, 1 and 2 below rely on the order in menuTitles: favorite, add, replace.
    const QStringList titles = menuTitles(isFavorite(item.key()));
    QMenu menu(this);
    menu.addAction(titles.at(0), this, [this, row] { trigger(row, Part::favorite); });
    menu.addAction(titles.at(1), this, [this, row] { trigger(row, Part::add); })
        ->setEnabled(m_canAdd);
    menu.addAction(titles.at(2), this, [this, row] { trigger(row, Part::replace); })
        ->setEnabled(m_canReplace);
    menu.exec(globalPosition);
}

QStringList IconLibraryGridView::menuTitles(bool isFavorite)
{
    return CommandMenuMnemonics::marked({isFavorite ? tr("Remove Favorite") : tr("Add Favorite"),
                                         tr("Add to Slide"), tr("Replace Selected Icon")});
}

bool IconLibraryGridView::viewportEvent(QEvent* event)
{
    // Wheel events belong to the page that scrolls this grid.
    if (event->type() == QEvent::Wheel)
        return false;
    return QListView::viewportEvent(event);
}

// The width sets the columns, and the columns set the height. If a card with its spacing needs 200
// and the viewport has 650, there are 3 columns of 650 / 3 = 216 each, spacing included, unless
// the maximum card width caps them.
void IconLibraryGridView::updateGeometryForWidth()
{
    // At least one cell wide, so a view that is still tiny or not laid out gets one column and a
    // usable card width.
    const int width = std::max(viewport()->width(), kMinimumCardWidth + kSpacing);
    const int columns = std::max(1, (width) / (kMinimumCardWidth + kSpacing));
    const int cardWidth = std::min(kMaximumCardWidth, width / columns - kSpacing);
    const QSize grid(cardWidth + kSpacing, kCardHeight + kSpacing);
    if (gridSize() != grid)
        setGridSize(grid);
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and an empty list gives 0.
    const int rows = int((items().size() + columns - 1) / columns);
    const int height = rows * grid.height() + 2 * frameWidth();
    if (height != m_lastHeight) {
        // Stored before setFixedHeight, which can resize the view and come back here through
        // resizeEvent. The nested call then finds the height unchanged and stops.
        m_lastHeight = height;
        setFixedHeight(height);
    }
}
