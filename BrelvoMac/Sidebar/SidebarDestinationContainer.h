#pragma once

#include <QScrollArea>
#include <QString>

#include <limits>

class QLabel;
class QVBoxLayout;

// The scrolling page of a library destination: a bold title, a secondary subtitle and the
// destination's own content under them, padded by 32 and bounded to a maximum width.
class SidebarDestinationContainer : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kUnboundedWidth = std::numeric_limits<int>::max();

    SidebarDestinationContainer(const QString& title, const QString& subtitle, QWidget* content,
                                QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

    int maxContentWidth() const { return m_maxContentWidth; }
    void setMaxContentWidth(int width);
    bool showsScrollIndicators() const { return m_showsScrollIndicators; }
    void setShowsScrollIndicators(bool shows);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_column = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_content = nullptr;
    int m_maxContentWidth = kUnboundedWidth;
    bool m_showsScrollIndicators = true;
};
