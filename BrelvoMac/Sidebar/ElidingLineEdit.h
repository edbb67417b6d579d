#pragma once

#include <QLineEdit>

// A borderless name field that reads as text: while it is not being edited, a name longer than
// the field ends in an ellipsis instead of being cut off; focused, it edits the whole name.
class ElidingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ElidingLineEdit(QWidget* parent = nullptr);

    // The text shown while unfocused, as the field's width allows.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};
