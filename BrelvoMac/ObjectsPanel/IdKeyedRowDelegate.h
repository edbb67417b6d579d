#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

// What the rows of the objects panel's lists paint and edit alike: a name editor over the row's
// name (its text from the edit role, its commit handed to the row's own rules), tool tips by
// the part of the row under the pointer, and the frame, symbols and lines they draw.
class IdKeyedRowDelegate : public QStyledItemDelegate
{
public:
    struct NameEditor
    {
        QString objectName;
        QString placeholder;
        // Centred on the name's area; else at its top.
        bool centred = false;
    };

    struct ToolTip
    {
        QString text;         // none when empty
        QRect area = QRect(); // where the tip holds; anywhere when null
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static QColor withAlpha(QColor color, double alpha);
    // A symbol of `side` points, centred on `frame`, sharp on the painter's device.
    static void drawSymbol(QPainter* painter, const QString& name, const QRect& frame,
                           const QColor& colour, double side);
    // The keyboard's ring along the row's outline, on the row that has the focus.
    static void drawFocusRing(QPainter* painter, const QStyleOptionViewItem& option,
                              const QPainterPath& outline);
    // One line of `texts` from `top`, elided to its width; returns the line's height.
    static int drawElidedLine(QPainter* painter, const QRect& texts, int top, const QString& text,
                              const QFont& font, const QColor& colour);

    // The row of a list model of this panel, or null for another model's index.
    template <class Model> static auto rowIn(const QModelIndex& index)
    {
        const auto* model = qobject_cast<const Model*>(index.model());
        return model ? model->row(index) : nullptr;
    }

protected:
    virtual NameEditor nameEditor() const = 0;
    virtual QFont nameEditorFont(const QFont& base) const = 0;
    // Where the name editor lies in a row's rectangle.
    virtual QRect nameEditorArea(const QRect& row) const = 0;
    // The name field's text as the user left it; the row decides what, if anything, to rename.
    virtual void commitName(const QModelIndex& index, const QString& text) const = 0;
    virtual ToolTip toolTipAt(const QModelIndex&, const QRect& /*row*/, const QPoint&) const
    {
        return {};
    }
};
