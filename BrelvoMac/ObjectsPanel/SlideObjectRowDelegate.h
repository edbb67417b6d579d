#pragma once

#include <array>
#include <functional>
#include <optional>

#include "BrelvoMac/ObjectsPanel/IdKeyedRowDelegate.h"
#include "BrelvoMac/ObjectsPanel/ObjectRowActions.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"

// Paints one layer row of the objects panel in the palette in force: the kind's symbol, the
// name and detail elided to the row's width, and the five row buttons. It also edits the name
// in place; the commit goes to `rename`.
class SlideObjectRowDelegate final : public IdKeyedRowDelegate
{
    Q_OBJECT

public:
    using Button = ObjectRowAction;
    static constexpr std::array<Button, 5> kButtons = {Button::moveForward, Button::moveBackward,
                                                       Button::visibility, Button::lock,
                                                       Button::deleteObject};

    explicit SlideObjectRowDelegate(QObject* parent = nullptr);

    std::function<void(const SlideObjectPanelItem&, const QString&)> rename;

    // Where a button lies in a row's rectangle, and which button (if any) a point hits.
    static QRect buttonRect(const QRect& row, Button button);
    static std::optional<Button> buttonAt(const QRect& row, const QPoint& point);
    static QRect nameRect(const QRect& row);
    static QString symbol(const SlideObjectPanelItem& item, Button button);
    // A row's own button: what it is called, whether it acts, and its tooltip (the reason when
    // it cannot act).
    static QString text(const SlideObjectPanelItem& item, Button button);
    static bool isEnabled(const SlideObjectPanelItem& item, Button button);
    static QString toolTip(const SlideObjectPanelItem& item, Button button);
    static QFont nameFont(const QFont& base);
    static QFont detailFont(const QFont& base);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    NameEditor nameEditor() const override;
    QFont nameEditorFont(const QFont& base) const override { return nameFont(base); }
    QRect nameEditorArea(const QRect& row) const override { return nameRect(row); }
    void commitName(const QModelIndex& index, const QString& text) const override;
    ToolTip toolTipAt(const QModelIndex& index, const QRect& row,
                      const QPoint& point) const override;
};
