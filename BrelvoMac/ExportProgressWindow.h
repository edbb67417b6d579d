#pragma once

#include <QWidget>

#include <functional>

#include "BrelvoMac/ExportProgressModel.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The small window of a long export, belonging to its document window. Its Stop button and
// Escape run the stop handler; closing it runs the close handler (which may ask to stop the
// export). Only finish() closes it for good, or a close once the model says it stopped.
class ExportProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(ExportProgressModel model, QWidget* parent = nullptr);
    const ExportProgressModel& model() const { return m_model; }
    void apply(const ExportProgressModel& model);
    void finish(); // closes the window for good
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    void setStopHandler(std::function<void()> handler) { m_stopHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExportProgressModel m_model;
    void pressButton();

    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_footnote = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_button = nullptr;
    bool m_closable = false;
    std::function<void()> m_closeHandler;
    std::function<void()> m_stopHandler;
};
