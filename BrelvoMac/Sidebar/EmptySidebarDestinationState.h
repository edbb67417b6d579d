#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// What a library list shows when it has nothing to show: a tray, a title and a message.
class EmptySidebarDestinationState : public QWidget
{
    Q_OBJECT

public:
    EmptySidebarDestinationState(const QString& title, const QString& message,
                                 QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    void setTexts(const QString& title, const QString& message);
    void setSymbol(const QString& symbolName); // "tray" unless set

private:
    QLabel* m_image = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};
