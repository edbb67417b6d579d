#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "BrelvoMac/DeleteKeyCommandBridge.h"
#include "BrelvoMac/ObjectsPanel/ListRowKeys.h"

// Delete and Backspace on a list delete its current row, before the window's Delete takes them
// for the canvas selection.
class RowDeleteKeys : public QObject
{
public:
    // Installs itself on `list`, which owns it.
    RowDeleteKeys(QWidget* list, std::function<void()> deleteCurrentRow)
        : QObject(list)
        , m_deleteCurrentRow(std::move(deleteCurrentRow))
    {
        DeleteKeyCommandBridge::keepDeleteKeys(list);
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!ListRowKeys::matches(key, QKeyCombination(Qt::Key_Delete)) &&
            !ListRowKeys::matches(key, QKeyCombination(Qt::Key_Backspace)))
            return QObject::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyPress && m_deleteCurrentRow)
            m_deleteCurrentRow();
        return event->type() == QEvent::KeyPress;
    }

private:
    std::function<void()> m_deleteCurrentRow;
};
