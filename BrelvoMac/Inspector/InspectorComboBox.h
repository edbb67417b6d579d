#pragma once

#include <QComboBox>
#include <QWheelEvent>

// A pop-up menu of the inspector column. Scrolling the column over a menu must not change it:
// the wheel reaches the menu only once the user has focused it, else the column scrolls.
class InspectorComboBox : public QComboBox
{
public:
    explicit InspectorComboBox(QWidget* parent = nullptr)
        : QComboBox(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};
