/*
 * Paints a library of components as rows and turns mouse, keyboard and menu input into callbacks
 * that its owner supplies. Input is reduced to a component id, actionsFor() fetches the callbacks
 * for that id, and select runs ahead of the requested action. Changes come back as new data in the
 * model's rows, whose marks showSelection() then carries into the view. Delegate and view share
 * one set of geometry helpers, so painting, hit testing and measuring agree. One row may have room
 * for a details card below it, which the layout counts and visualRect() leaves out.
 */
#include "BrelvoMac/ObjectsPanel/ComponentListView.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "BrelvoMac/ObjectsPanel/IdKeyedRowDelegate.h"
#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/CanvasComponentDragPayload.h"
#include "canvas/ComponentThumbnailImageCache.h"
#include "model/ComponentThumbnailLayout.h"
#include "model/TextUtilities.h"

namespace {

constexpr int kInset = 8;
constexpr int kSpacing = 8;
constexpr int kButtonWidth = 22;
constexpr int kRowSpacing = 7;

QSize thumbnailSize()
{
    return ComponentThumbnailLayout::kCompactSize.toSize();
}

QRect thumbnailRect(const QRect& row)
{
    const QSize size = thumbnailSize();
    // The 1 makes up for QRect::center() rounding down in a row of even height: with a row at top
    // 0, 60 high, and a thumbnail 44 high, 29 - 22 + 1 = 8 leaves 8 above and 8 below.
    return QRect(QPoint(row.left() + kInset, row.center().y() - size.height() / 2 + 1), size);
}

QRect menuRect(const QRect& row)
{
    // QRect::right() is the last column inside the rectangle, hence the 1. In a row at left 0 and
    // 300 wide the button starts at 299 + 1 - 8 - 22 = 270 and leaves the inset of 8 free.
    return QRect(row.right() + 1 - kInset - kButtonWidth, row.top(), kButtonWidth, row.height());
}

QRect primaryRect(const QRect& row)
{
    // Same size as the menu button with a gap of 2 between them: if that one starts at 270, this
    // one starts at 246 and ends before 268.
    return menuRect(row).translated(-kButtonWidth - 2, 0);
}

QRect textRect(const QRect& row)
{
    const int left = thumbnailRect(row).right() + 1 + kSpacing;
    const int right = primaryRect(row).left() - kSpacing;
    // Takes what lies between the thumbnail and the primary button; in a row too narrow for both
    // the width stops at 0 instead of going negative.
    return QRect(left, row.top() + kInset, std::max(0, right - left), row.height() - 2 * kInset);
}

QFont nameFont(const QFont& base)
{
    return scaledFont(base, 0.95, QFont::DemiBold);
}

QFont contentsFont(const QFont& base)
{
    return scaledFont(base, 0.85);
}

QFont detailFont(const QFont& base)
{
    return scaledFont(base, 0.8);
}

int textHeight(const QFont& base)
{
    // Four lines, the name, the contents and two details, with three gaps of 2 between them. The
    // paint code advances by the same 2, so a change to the lines or the gap has to be made in
    // both places.
    return QFontMetrics(nameFont(base)).height() + QFontMetrics(contentsFont(base)).height() +
           2 * QFontMetrics(detailFont(base)).height() + 3 * 2;
}

int rowHeight(const QFont& base)
{
    // The height of the row alone, without any details room. contentHeight(), visualRect() and
    // detailsRoom() build on the same value as sizeHint(), so they stay in step with the layout.
    return std::max(thumbnailSize().height(), textHeight(base)) + 2 * kInset;
}

const ComponentListModel::Row* rowOf(const QModelIndex& index)
{
    return IdKeyedRowDelegate::rowIn<ComponentListModel>(index);
}

QString primaryText(ComponentLibraryRow::Kind kind, const ComponentListModel::Row& row)
{
    if (kind == ComponentLibraryRow::Kind::global)
        return ComponentListView::tr("Add to Project Components");
    return row.hasSelectedSlide
               ? ComponentListView::tr("Insert at Template Position")
               : ComponentListView::tr("Select a slide before inserting a component.");
}

QString menuText(ComponentLibraryRow::Kind kind)
{
    return kind == ComponentLibraryRow::Kind::project
               ? ComponentListView::tr("Component Actions")
               : ComponentListView::tr("Global Component Actions");
}

bool primaryEnabled(ComponentLibraryRow::Kind kind, const ComponentListModel::Row& row)
{
    // Adding to the project needs no slide, while inserting does, so only the project list can
    // have its primary button disabled.
    return kind == ComponentLibraryRow::Kind::global || row.hasSelectedSlide;
}

class ComponentRowDelegate final : public IdKeyedRowDelegate
{
public:
    ComponentRowDelegate(ComponentListView* view)
        : IdKeyedRowDelegate(view)
        , m_view(view)
    {}

    // Set by the view after construction; while it is empty, commitName() drops the typed name.
    std::function<void(const QString& id, const QString& name)> rename;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const ComponentListModel::Row* row = rowOf(index);
        if (!row)
            return;
        const bool global = m_view->kind() == ComponentLibraryRow::Kind::global;
        const QPalette& palette = option.palette;
        const QColor accent = palette.color(QPalette::Highlight);
        // Taken from the Active colour group so that the text keeps its colour when the window is
        // not the active one.
        const QColor text = palette.color(QPalette::Active, QPalette::Text);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 8, 8);
        // The highlight applies to the project list alone and wins over the selection: a row that
        // is both gets the highlight's fill and stroke.
        const bool highlighted = !global && row->isHighlighted;
        if (highlighted)
            painter->fillPath(shape, withAlpha(accent, 0.16));
        else if (row->isSelected)
            painter->fillPath(shape, withAlpha(accent, 0.14));
        QColor stroke = highlighted       ? withAlpha(accent, 0.75)
                        : row->isSelected ? withAlpha(accent, 0.36)
                                          : withAlpha(text, 0.22);
        painter->setPen(QPen(stroke, highlighted || row->isSelected ? 2 : 1));
        painter->drawPath(shape);
        drawFocusRing(painter, option, shape);

        // Thumbnail on its well, or the stack symbol while it renders.
        const QRectF well = QRectF(thumbnailRect(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath wellPath;
        wellPath.addRoundedRect(well, 7, 7);
        painter->fillPath(wellPath, palette.color(QPalette::Base));
        // Asked for on each paint. An empty answer shows the symbol for now, and the loader's
        // callback repaints the viewport later.
        const std::optional<QImage> image = m_view->thumbnail(row->component);
        if (image && !image->isNull()) {
            // The inner save and restore confine the clip to the image; otherwise it would also
            // cut the well's border and everything drawn after it.
            painter->save();
            painter->setClipPath(wellPath);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            // Fits the whole image without distortion and centres it: a 200 by 100 image in a 60
            // by 40 well becomes 60 by 30, with 5 free above and below.
            const QSizeF fitted = QSizeF(image->size()).scaled(well.size(), Qt::KeepAspectRatio);
            painter->drawImage(
                QRectF(well.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                *image);
            painter->restore();
        } else {
            const QRect symbol(int(well.center().x()) - 8, int(well.center().y()) - 8, 16, 16);
            painter->setOpacity(0.45);
            symbolIcon(QStringLiteral("square.stack.3d.up")).paint(painter, symbol);
            painter->setOpacity(1);
        }
        painter->setPen(QPen(withAlpha(palette.color(QPalette::Mid), 0.28), 1));
        painter->drawPath(wellPath);

        // A disabled primary button is only drawn fainter. A click on it still reaches
        // triggerPrimary(), which selects the row and stops there.
        const bool enabled = primaryEnabled(m_view->kind(), *row);
        drawSymbol(painter, QStringLiteral("plus"), primaryRect(option.rect),
                   enabled ? text : withAlpha(text, 0.35), 16);
        drawSymbol(painter, QStringLiteral("ellipsis.circle"), menuRect(option.rect), text, 16);

        const QRect texts = textRect(option.rect);
        // Centres the block of lines when the thumbnail makes the row taller than the text: 56
        // available for 50 of text starts 3 lower. The lower bound of 0 keeps the first line from
        // rising above the area.
        int top = texts.top() + std::max(0, (texts.height() - textHeight(option.font)) / 2);
        const auto line = [&](const QString& value, const QFont& font, const QColor& colour) {
            top += drawElidedLine(painter, texts, top, value, font, colour) + 2;
        };
        const QString& name = row->component.name;
        // Only the project list can rename, so only there does an empty name get a faint
        // placeholder.
        if (name.isEmpty() && !global)
            line(ComponentListView::tr("Component Name"), nameFont(option.font),
                 withAlpha(text, 0.5));
        else
            line(name, nameFont(option.font), text);
        line(row->contents, contentsFont(option.font), withAlpha(text, 0.7));
        line(row->origin, detailFont(option.font), withAlpha(text, 0.6));
        line(row->dependencies, detailFont(option.font), withAlpha(text, 0.6));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width is a minimum that leaves about 80 for the texts. The height includes the room
        // under this row, which is how the list pushes the following rows down to make place for
        // the card.
        return QSize(2 * kInset + thumbnailSize().width() + 2 * kButtonWidth + 2 * kSpacing + 80,
                     rowHeight(option.font) + m_view->roomUnder(index));
    }

protected:
    NameEditor nameEditor() const override
    {
        return {QStringLiteral("componentName"), ComponentListView::tr("Component Name")};
    }

    QFont nameEditorFont(const QFont& base) const override { return nameFont(base); }

    QRect nameEditorArea(const QRect& row) const override { return textRect(row); }

    void commitName(const QModelIndex& index, const QString& text) const override
    {
        // Trim, refuse blanks, skip the unchanged name.
        const ComponentListModel::Row* row = rowOf(index);
        if (!row || !rename)
            return;
        const QString trimmed = trimmedWhitespaceAndNewlines(text);
        if (trimmed.isEmpty() || trimmed == row->component.name)
            return;
        // The callback selects the row before renaming, which may change the rows that `row`
        // points into, so the id is passed as a copy.
        const QString id = row->component.id;
        rename(id, trimmed);
    }

    ToolTip toolTipAt(const QModelIndex& index, const QRect& rect,
                      const QPoint& point) const override
    {
        const ComponentListModel::Row* row = rowOf(index);
        if (!row)
            return {};
        if (primaryRect(rect).contains(point))
            return {primaryText(m_view->kind(), *row)};
        // The button areas are tested before the text, and a point in none of the three areas
        // shows no tip.
        if (menuRect(rect).contains(point))
            return {menuText(m_view->kind())};
        if (textRect(rect).contains(point))
            return {row->component.name + QLatin1Char('\n') + row->dependencyToolTip};
        return {};
    }

private:
    ComponentListView* m_view;
};

} // namespace

QVariant ComponentListModel::data(const QModelIndex& index, int role) const
{
    const Row* model = row(index);
    if (!model)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return model->component.name;
    case Qt::EditRole:
        return model->component.name;
    case Qt::AccessibleDescriptionRole: {
        QStringList parts{model->contents, model->origin, model->dependencies};
        if (model->isHighlighted)
            parts << tr("New");
        // Empty parts go before the join, so that "A", "" and "B" read as "A, B" with no stray
        // comma.
        parts.removeAll(QString());
        return parts.join(QStringLiteral(", "));
    }
    case Qt::ToolTipRole:
        return model->dependencyToolTip;
    default:
        return {};
    }
}

ComponentListView::ComponentListView(Kind kind, QWidget* parent)
    : IdKeyedListView(new ComponentListModel, {kRowSpacing, SingleSelection, false, true}, parent)
    , m_kind(kind)
    , m_model(static_cast<ComponentListModel*>(idKeyedRows()))
{
    // The model is created as an argument of the base constructor, before this object can serve as
    // a parent, so it is handed its owner here.
    m_model->setParent(this);
    setObjectName(kind == Kind::project ? QStringLiteral("projectComponentList")
                                        : QStringLiteral("globalComponentList"));
    setAccessibleName(kind == Kind::project ? tr("Project Components") : tr("Global Components"));
    auto* delegate = new ComponentRowDelegate(this);
    delegate->rename = [this](const QString& id, const QString& name) {
        // The callbacks are fetched once and held by value, so the rename still has its callback
        // if selecting changes the rows. An empty callback is skipped.
        const ComponentLibraryRow::Actions actions = actionsFor(id);
        if (actions.select)
            actions.select();
        if (actions.rename)
            actions.rename(name);
    };
    setItemDelegate(delegate);
    // With a fixed vertical policy and a size hint of the full content height, the list is meant
    // to show all its rows without scrolling itself.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row with its details open is taller by the room for the card.
    setUniformItemSizes(false);
    // Qt's own item drag stays off because mouseMoveEvent() starts the drag with its own payload
    // and pixmap.
    setDragEnabled(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ComponentListView::showSelection);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ComponentListView::showSelection);
    // A reset can change the number of rows and with it contentHeight(), so the surrounding layout
    // has to ask for the size hint again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
}

void ComponentListView::setActions(
    std::function<ComponentLibraryRow::Actions(const QString& id)> actions)
{
    m_actions = std::move(actions);
}

void ComponentListView::setProject(const Project& project, const ManagedFileMap& managedFiles)
{
    // Compared before the members are overwritten. The new project is stored in either case, but
    // only a change in assets, resolution or managed files causes a repaint.
    const bool changed = !(project.assets == m_project.assets) ||
                         !(project.resolution == m_project.resolution) ||
                         managedFiles != m_managedFiles;
    m_project = project;
    m_managedFiles = managedFiles;
    if (changed)
        viewport()->update();
}

std::optional<QImage> ComponentListView::thumbnail(const CanvasComponent& component) const
{
    // A component without objects has nothing to render, so the loader is not asked and the row
    // keeps its symbol.
    if (component.objects.isEmpty())
        return std::nullopt;
    // The loader may call back after this list is destroyed; the QPointer is then null and the
    // repaint is skipped.
    const QPointer<QWidget> viewport(this->viewport());
    return ComponentThumbnailLoader::shared().image(component, m_project, m_managedFiles,
                                                    [viewport] {
                                                        if (viewport)
                                                            viewport->update();
                                                    });
}

ComponentLibraryRow::Actions ComponentListView::actionsFor(const QString& id) const
{
    // Without a provider this gives a set of empty callbacks, which is why callers test each one
    // before calling it.
    return m_actions ? m_actions(id) : ComponentLibraryRow::Actions{};
}

int ComponentListView::contentHeight() const
{
    const int rows = m_model->rowCount();
    // The rows with the list's spacing between and around them, and the room for a card.
    const int room = m_model->rowOf(m_roomRowId) < 0 ? 0 : m_roomHeight + kRowSpacing;
    // Three rows of 60 with a spacing of 7 and no frame need 3 * 67 + 7 = 208; an open card of 100
    // adds 107, which makes 315. An empty list takes no height at all.
    return rows == 0 ? 0
                     : rows * (rowHeight(font()) + spacing()) + spacing() + 2 * frameWidth() + room;
}

void ComponentListView::setDetailsRoom(const QString& componentId, int height)
{
    // An empty id or a height of 0 or less closes the room, and the id is then cleared as well.
    height = componentId.isEmpty() ? 0 : std::max(0, height);
    if (componentId == m_roomRowId && height == m_roomHeight)
        return;
    m_roomRowId = height > 0 ? componentId : QString();
    m_roomHeight = height;
    // Item heights come from sizeHint(), so the rows must be laid out again before they move
    // apart; updateGeometry() then tells the parent layout about the new total height.
    doItemsLayout();
    updateGeometry();
}

int ComponentListView::roomUnder(const QModelIndex& index) const
{
    const ComponentListModel::Row* row = m_model->row(index);
    // The room is tied to the id and not to the row number, so it moves along with its component.
    // The extra spacing is the gap between the row and its card.
    return row && m_roomHeight > 0 && row->component.id == m_roomRowId ? m_roomHeight + kRowSpacing
                                                                       : 0;
}

QRect ComponentListView::detailsRoom() const
{
    const int row = m_model->rowOf(m_roomRowId);
    if (row < 0 || m_roomHeight <= 0)
        return {};
    const QRect item = QListView::visualRect(m_model->index(row));
    if (item.isNull())
        return {};
    // For an item at top 67 with a row height of 60, the room starts at 67 + 60 + 7 = 134. With a
    // height of 100 it ends at 234, exactly where the item's own layout area ends.
    const QRect room(item.left(), item.top() + rowHeight(font()) + kRowSpacing, item.width(),
                     m_roomHeight);
    // Item rectangles are relative to the viewport; this makes the result relative to the list
    // widget itself.
    return room.translated(viewport()->pos());
}

QRect ComponentListView::visualRect(const QModelIndex& index) const
{
    QRect rect = QListView::visualRect(index);
    // Cuts the room off the item, so that button and text areas, which are centred on or stretched
    // over the row's height, stay where they were when a card opens.
    if (!rect.isNull() && roomUnder(index) > 0)
        rect.setHeight(rowHeight(font()));
    return rect;
}

void ComponentListView::updateGeometries()
{
    QListView::updateGeometries();
    // Emitted after the base class has updated its geometry, so a listener that calls
    // detailsRoom() reads the new position.
    emit detailsRoomMoved();
}

QSize ComponentListView::sizeHint() const
{
    return QSize(QListView::sizeHint().width(), contentHeight());
}

QRect ComponentListView::buttonRect(const QString& componentId, Button button) const
{
    const QRect row = rowRect(componentId);
    if (row.isNull())
        return {};
    return button == Button::primary ? primaryRect(row) : menuRect(row);
}

void ComponentListView::showSelection()
{
    // The model's isSelected marks decide what is selected; the view's selection only follows
    // them.
    showMarkedRows([this](int row) { return m_model->rows()[row].isSelected; });
}

void ComponentListView::select(const QString& componentId)
{
    const ComponentLibraryRow::Actions actions = actionsFor(componentId);
    // Nothing is marked here. The row shows as selected once the owner has updated the model.
    if (actions.select)
        actions.select();
}

bool ComponentListView::isRowSelected(int row) const
{
    return row >= 0 && row < m_model->rowCount() && m_model->rows()[row].isSelected;
}

QString ComponentListView::selectActionDescription() const
{
    return tr("Select the component");
}

QList<IdKeyedListView::RowAction> ComponentListView::rowActions(const QString& componentId)
{
    // This menu dies when the function returns, so the actions below keep the entry's text and not
    // its QAction.
    const std::unique_ptr<QMenu> menu(buildMenu(componentId, nullptr));
    QList<RowAction> actions;
    for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
        if (action->isSeparator() || !action->isEnabled())
            continue;
        const QString name = action->text();
        const bool deletes =
            name == tr("Delete Component") || name == tr("Delete Global Component");
        // The menu is built again when the action runs, as a click on the row's button does.
        actions.append(
            {name, deletes ? QStringLiteral("Delete") : QString(), [this, componentId, name] {
                 const std::unique_ptr<QMenu> again(buildMenu(componentId, nullptr));
                 for (QAction* entry : again ? again->actions() : QList<QAction*>{}) {
                     if (!entry->isSeparator() && entry->isEnabled() && entry->text() == name) {
                         entry->trigger();
                         return;
                     }
                 }
             }});
    }
    return actions;
}

void ComponentListView::returnPressed(const QString& componentId)
{
    // Return edits the name in the project list; the global list has no rename, so there it adds
    // the component to the project.
    if (m_kind == Kind::project)
        renameRow(componentId);
    else
        triggerPrimary(componentId);
}

// Returns null for an unknown id. With a null parent the caller owns the menu and must delete it.
QMenu* ComponentListView::buildMenu(const QString& componentId, QWidget* parent)
{
    const int index = m_model->rowOf(componentId);
    if (index < 0)
        return nullptr;
    // A copy, so that the menu is built from one consistent row even if the model changes while
    // the callbacks are fetched.
    const ComponentListModel::Row row = m_model->rows()[index];
    const ComponentLibraryRow::Actions actions = actionsFor(componentId);
    auto* menu = new QMenu(parent);
    const auto add = [&](const QString& title, const QString& symbol,
                         const std::function<void()>& action, bool enabled = true) {
        QAction* item = menu->addAction(symbolIcon(symbol), title);
        item->setEnabled(enabled);
        const auto select = actions.select;
        // Both callbacks are captured by value because the menu outlives this function. Selecting
        // comes first, so the action runs with its component already selected; an entry without a
        // callback only selects.
        connect(item, &QAction::triggered, this, [select, action] {
            if (select)
                select();
            if (action)
                action();
        });
        return item;
    };
    const bool showing = row.isShowingDetails;
    add(showing ? tr("Hide Details") : tr("Show Details"),
        showing ? QStringLiteral("info.circle.fill") : QStringLiteral("info.circle"),
        actions.toggleDetails);
    menu->addSeparator();
    if (m_kind == Kind::global) {
        add(tr("Add to Project Components"), QStringLiteral("plus"), actions.addToProject);
        add(tr("Export Component..."), QStringLiteral("square.and.arrow.up"),
            actions.exportComponent);
        menu->addSeparator();
        add(tr("Delete Global Component"), QStringLiteral("trash"), actions.deleteComponent);
        return menu;
    }
    add(tr("Insert at Template Position"), QStringLiteral("plus"), actions.insert,
        row.hasSelectedSlide);
    add(tr("Insert Centered"), QStringLiteral("scope"), actions.insertCentered,
        row.hasSelectedSlide);
    // This entry and its separator appear only while an object group is selected, since the group
    // supplies the new template.
    if (row.hasSelectedObjectGroup) {
        add(tr("Replace Template from Selected Group"),
            QStringLiteral("arrow.triangle.2.circlepath"), actions.replaceTemplate);
        menu->addSeparator();
    }
    add(tr("Duplicate Component"), QStringLiteral("plus.square.on.square"), actions.duplicate);
    // Saving and exporting are left out when the owner gives no callback for them, whereas the
    // other entries are shown regardless.
    if (actions.saveToGlobal)
        add(tr("Save to Global Library..."), QStringLiteral("tray.and.arrow.down"),
            actions.saveToGlobal);
    if (actions.exportComponent)
        add(tr("Export Component..."), QStringLiteral("square.and.arrow.up"),
            actions.exportComponent);
    menu->addSeparator();
    add(tr("Delete Component"), QStringLiteral("trash"), actions.deleteComponent);
    return menu;
}

void ComponentListView::showActionsMenu(const QString& componentId)
{
    const int row = m_model->rowOf(componentId);
    if (row < 0)
        return;
    select(componentId);
    QMenu* menu = buildMenu(componentId, this);
    if (!menu)
        return;
    // Selecting may have reordered or removed rows, so the row is looked up again to place the
    // menu; one that has vanished gives an empty rectangle.
    const int shown = m_model->rowOf(componentId);
    popUpRowMenu(menu, shown < 0 ? QRect() : menuRect(visualRect(m_model->index(shown))));
}

void ComponentListView::triggerPrimary(const QString& componentId)
{
    const int row = m_model->rowOf(componentId);
    if (row < 0)
        return;
    // Read before select runs, since that callback may change the rows and leave `row` pointing at
    // another component.
    const bool enabled = primaryEnabled(m_kind, m_model->rows()[row]);
    const ComponentLibraryRow::Actions actions = actionsFor(componentId);
    if (actions.select)
        actions.select();
    if (!enabled)
        return;
    const auto& action = m_kind == Kind::global ? actions.addToProject : actions.insert;
    if (action)
        action();
}

void ComponentListView::requestDeletion(const QString& componentId)
{
    // Both callbacks are taken before selecting, so the deletion still concerns this id whatever
    // selecting does to the rows. No confirmation is asked for here.
    const ComponentLibraryRow::Actions actions = actionsFor(componentId);
    if (actions.select)
        actions.select();
    if (actions.deleteComponent)
        actions.deleteComponent();
}

void ComponentListView::mousePressEvent(QMouseEvent* event)
{
    takePress(event);
    m_pressPosition = event->position().toPoint();
    m_pressIndex = indexAt(m_pressPosition);
    m_dragStarted = false;
    if (const ComponentListModel::Row* row = m_model->row(m_pressIndex)) {
        // NoUpdate moves the current row, which the keyboard works from, without touching the
        // selection. A left press then selects through the owner's callback; other buttons only
        // move the current row.
        selectionModel()->setCurrentIndex(m_pressIndex, QItemSelectionModel::NoUpdate);
        if (event->button() == Qt::LeftButton)
            select(row->component.id);
    }
    event->accept();
}

void ComponentListView::mouseMoveEvent(QMouseEvent* event)
{
    const ComponentListModel::Row* row = m_model->row(m_pressIndex);
    // A drag needs the project list, a press on a row, a held left button and enough travel. With
    // a start distance of 10, moving 6 across and 3 down gives 9 and is still a click.
    if (m_kind != Kind::project || !row || m_dragStarted || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance()) {
        QListView::mouseMoveEvent(event);
        return;
    }
    m_dragStarted = true;
    // Copied, because selecting below may change the rows that `row` points into.
    const CanvasComponent component = row->component;
    const QRect rect = visualRect(m_pressIndex);
    // Forgetting the pressed row keeps the release that ends the drag from counting as a click on
    // a button.
    m_pressIndex = QPersistentModelIndex();
    select(component.id);
    auto* drag = new QDrag(this);
    drag->setMimeData(CanvasComponentDragPayload::mimeData(component.id));
    drag->setPixmap(viewport()->grab(thumbnailRect(rect)));
    drag->exec(Qt::CopyAction);
}

void ComponentListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    const ComponentListModel::Row* row = m_model->row(index);
    // A click counts only if the left button goes down and up on the same row with no drag
    // between. Which button of the row was hit is decided by the release point.
    if (row && index == m_pressIndex && event->button() == Qt::LeftButton && !m_dragStarted) {
        const QString id = row->component.id;
        const QRect rect = visualRect(index);
        if (menuRect(rect).contains(point))
            showActionsMenu(id);
        else if (primaryRect(rect).contains(point))
            triggerPrimary(id);
    }
    m_pressIndex = QPersistentModelIndex();
    m_dragStarted = false;
    event->accept();
}

void ComponentListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    const ComponentListModel::Row* row = m_model->row(index);
    if (event->button() != Qt::LeftButton || !row) {
        event->accept();
        return;
    }
    const QRect rect = visualRect(index);
    // The first click has already run the button's action on its release. That release also
    // cleared the pressed row, so the second one does nothing and a double click on a button acts
    // once.
    if (menuRect(rect).contains(point) || primaryRect(rect).contains(point)) {
        event->accept();
        return;
    }
    const QString id = row->component.id;
    // Outside the buttons a double click does what the primary button does; in the project list
    // without a selected slide it just selects the row.
    if (m_kind == Kind::global || row->hasSelectedSlide)
        triggerPrimary(id);
    else
        select(id);
    event->accept();
}
