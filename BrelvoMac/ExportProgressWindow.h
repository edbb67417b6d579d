#pragma once

#include <QWidget>

#include <functional>

#include "BrelvoMac/ExportProgressModel.h"

class QLabel;
class QProgressBar;

// The small window of a long export, belonging to its document window. Closing it runs the
// close handler (which may ask to stop the export); only finish() closes it for good.
class ExportProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(ExportProgressModel model, QWidget* parent = nullptr);
    const ExportProgressModel& model() const { return m_model; }
    void apply(const ExportProgressModel& model);
    void finish(); // closes the window for good
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ExportProgressModel m_model;
    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_closable = false;
    std::function<void()> m_closeHandler;
};
