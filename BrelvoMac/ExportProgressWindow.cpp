#include "BrelvoMac/ExportProgressWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "BrelvoMac/SymbolIcons.h"

ExportProgressWindow::ExportProgressWindow(ExportProgressModel model, QWidget* parent)
    // A modeless dialog, transient for the document window: the window manager keeps it above
    // that window only, never above the application's alerts or other applications.
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
    , m_model(std::move(model))
{
    setWindowTitle(m_model.windowTitle);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel;
    icon->setFixedWidth(30);
    icon->setPixmap(symbolIcon(m_model.systemImage).pixmap(26, 26));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(m_model.title);
    title->setTextFormat(Qt::PlainText);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    m_message = new QLabel;
    m_message->setTextFormat(Qt::PlainText);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    texts->addWidget(m_message);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    m_bar = new QProgressBar;
    m_bar->setTextVisible(false);
    m_bar->setAccessibleName(m_model.title);
    layout->addWidget(m_bar);

    auto* row = new QHBoxLayout;
    m_detail = new QLabel;
    m_detail->setTextFormat(Qt::PlainText);
    m_percent = new QLabel;
    m_percent->setTextFormat(Qt::PlainText);
    for (QLabel* label : {m_detail, m_percent}) {
        QFont caption = label->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        label->setFont(caption);
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    row->addWidget(m_detail);
    row->addStretch(1);
    row->addWidget(m_percent);
    layout->addLayout(row);

    auto* footnote = new QLabel(m_model.footnote);
    footnote->setTextFormat(Qt::PlainText);
    footnote->setWordWrap(true);
    QFont small = footnote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    footnote->setFont(small);
    footnote->setEnabled(false);
    layout->addWidget(footnote);

    setFixedWidth(420);
    resize(420, 190);
    apply(m_model);
}

void ExportProgressWindow::apply(const ExportProgressModel& model)
{
    m_model = model;
    m_message->setText(model.message);
    m_detail->setText(model.detail);
    m_percent->setText(model.percentText());
    if (m_bar->accessibleDescription() != model.detail)
        m_bar->setAccessibleDescription(model.detail);
    if (model.fractionCompleted) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::round(std::clamp(*model.fractionCompleted, 0.0, 1.0) * 1000)));
    } else {
        m_bar->setRange(0, 0); // indeterminate
    }
}

void ExportProgressWindow::finish()
{
    m_closable = true;
    close();
}

void ExportProgressWindow::closeEvent(QCloseEvent* event)
{
    if (m_closable) {
        event->accept();
        return;
    }
    event->ignore();
    // After the close event: the handler may show an alert and finish the window.
    if (m_closeHandler)
        QTimer::singleShot(0, this, m_closeHandler);
}
