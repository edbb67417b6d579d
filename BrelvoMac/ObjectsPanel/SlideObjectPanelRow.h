#pragma once

#include <QFrame>
#include <QPoint>

#include <functional>

#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QToolButton;

// One layer row of the objects panel. It changes nothing itself: every action goes to the
// panel through the callbacks, and the panel updates it in place with setItem().
class SlideObjectPanelRow final : public QFrame
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const SlideObjectPanelItem&, Qt::KeyboardModifiers)> select;
        std::function<void(const SlideObjectPanelItem&, const QString&)> rename;
        std::function<void(const SlideObjectPanelItem&)> moveForward;
        std::function<void(const SlideObjectPanelItem&)> moveBackward;
        std::function<void(const SlideObjectPanelItem&)> toggleVisibility;
        std::function<void(const SlideObjectPanelItem&)> toggleLock;
        std::function<void(const SlideObjectPanelItem&)> requestDelete;
        // The drag's data; the drag runs to its end before endDrag is called.
        std::function<QMimeData*(const SlideObjectPanelItem&)> beginDrag;
        std::function<void()> endDrag;
        std::function<bool(const QMimeData*, QObject* source)> acceptsDrop;
        std::function<bool(const SlideObjectPanelItem&, ObjectPanelDropPlacement, const QMimeData*,
                           QObject* source)>
            dropObject;
    };

    SlideObjectPanelRow(const SlideObjectPanelItem& item, Actions actions,
                        QWidget* parent = nullptr);

    // Updates the row; a name being typed is left alone.
    void setItem(const SlideObjectPanelItem& item, bool isSelected);
    const SlideObjectPanelItem& item() const { return m_item; }
    bool isSelected() const { return m_isSelected; }
    QLineEdit* nameField() const { return m_name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void commitRename();
    void showDraftFromItem();
    QToolButton* addButton(const QString& objectName, int width);

    SlideObjectPanelItem m_item;
    Actions m_actions;
    bool m_isSelected = false;
    bool m_isFilled = false; // the widgets show m_item
    // True from focus gain (or typing) to the commit, so that Return and the focus loss that
    // follows commit once.
    bool m_editing = false;
    std::optional<QPoint> m_pressPosition;

    QLabel* m_icon = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_detail = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_backward = nullptr;
    QToolButton* m_visibility = nullptr;
    QToolButton* m_lock = nullptr;
    QToolButton* m_delete = nullptr;
};
