#pragma once

#include <QWidget>

#include <functional>

#include "BrelvoMac/Sidebar/LibraryCardFrame.h"
#include "BrelvoMac/Stock/MediaResultCardModel.h"

class QLabel;
class QPushButton;

// One result of a search sheet: a thumbnail, the title, a source line, the library status and
// the "Add" and "Add & Use" buttons, covered by a progress layer while it imports. 292 high.
class MediaResultCard : public LibraryCardFrame
{
    Q_OBJECT

public:
    static constexpr int kHeight = 292;

    MediaResultCard(QWidget* thumbnail, int thumbnailHeight, std::function<void()> add,
                    std::function<void()> use, QWidget* parent = nullptr);

    void show(const MediaResultCardModel& model);
    const MediaResultCardModel& model() const { return m_model; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* useButton() const { return m_use; }
    QWidget* thumbnail() const { return m_thumbnail; }
    bool isCovered() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MediaResultCardModel m_model;
    QWidget* m_thumbnail = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_source = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_use = nullptr;
    QWidget* m_cover = nullptr;
};

// A clear cell as high as a card, so a short last row keeps the column widths.
QWidget* makeResultGridFiller(QWidget* parent);
