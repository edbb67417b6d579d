#pragma once

#include <QWidget>

class QLabel;

// The empty list of a compact host: a symbol beside a title and a wrapping message.
class CompactEmptyState : public QWidget
{
    Q_OBJECT

public:
    CompactEmptyState(const QString& symbol, const QString& title, const QString& message,
                      QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    void setTexts(const QString& title, const QString& message);

private:
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};
