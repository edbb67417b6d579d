#pragma once

#include <QString>
#include <QWidget>

// A clearly labelled empty area standing where a view of a later release goes.
class WorkspacePlaceholderView : public QWidget
{
    Q_OBJECT

public:
    WorkspacePlaceholderView(const QString& title, const QString& detail,
                             QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};
