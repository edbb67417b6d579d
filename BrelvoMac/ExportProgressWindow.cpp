/*
 * Shows the progress of a long export in a modeless window and turns its Stop button, Escape and
 * close requests into calls to two handlers set from outside. Each new state arrives whole through
 * apply(), which stores the model and rewrites the texts, the bar and the button from it; later
 * clicks, keys and closes are judged by that stored phase. Pressing Stop changes nothing here by
 * itself: the phase moves on only when another model is applied. A close is refused until
 * m_closable is set, by finish() or by a stopped model, and the flag is not cleared again.
 */
#include "BrelvoMac/ExportProgressWindow.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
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
    // The window title, the icon and the bar's accessible name are taken from the model only here;
    // apply() does not refresh them.
    setWindowTitle(m_model.windowTitle);
    // Closing only hides the window, so a pointer to it stays valid after finish(); closeEvent()
    // makes the one exception, for a stopped export.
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
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    QFont headline = m_title->font();
    headline.setBold(true);
    m_title->setFont(headline);
    m_message = new QLabel;
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_title);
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

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    m_footnote = new QLabel;
    m_footnote->setTextFormat(Qt::PlainText);
    m_footnote->setWordWrap(true);
    QFont small = m_footnote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_footnote->setFont(small);
    // Secondary, not disabled: a disabled label reads too faint, and a reader calls it unavailable.
    m_footnote->setForegroundRole(QPalette::PlaceholderText);
    bottom->addWidget(m_footnote, 1);
    m_button = new QPushButton;
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, &ExportProgressWindow::pressButton);
    bottom->addWidget(m_button, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    m_button->setFocus(); // the window's one control takes the keys when it is activated

    setFixedWidth(420);
    resize(420, 190);
    // This passes the window's own model, so apply() sees no change of phase: a window built as
    // stopped gets its Close button but no announcement.
    apply(m_model);
}

void ExportProgressWindow::apply(const ExportProgressModel& model)
{
    // Compared before m_model is overwritten, so that only the step into stopped counts; applying
    // a second stopped model does not announce it or move the focus again.
    const bool ended =
        model.phase == ExportProgressModel::Phase::stopped && m_model.phase != model.phase;
    m_model = model;
    m_title->setText(model.title);
    m_message->setText(model.message);
    m_footnote->setText(model.footnote);
    m_detail->setText(model.detail);
    m_percent->setText(model.percentText());
    if (m_bar->accessibleDescription() != model.detail)
        m_bar->setAccessibleDescription(model.detail);
    if (model.fractionCompleted) {
        m_bar->setRange(0, 1000);
        // The bar counts in thousandths: 240 of 480 frames is 0.5 and gives 500. Clamping keeps a
        // fraction such as 1.2 at 1000, inside the range.
        m_bar->setValue(int(std::round(std::clamp(*model.fractionCompleted, 0.0, 1.0) * 1000)));
    } else {
        m_bar->setRange(0, 0); // indeterminate
    }
    m_bar->setVisible(model.phase != ExportProgressModel::Phase::stopped);
    m_percent->setVisible(model.phase != ExportProgressModel::Phase::stopped);
    m_detail->setVisible(model.phase != ExportProgressModel::Phase::stopped);

    using Phase = ExportProgressModel::Phase;
    const bool stopped = model.phase == Phase::stopped;
    m_button->setText(stopped ? tr("&Close") : tr("&Stop"));
    m_button->setAccessibleName(stopped ? tr("Close") : tr("Stop Export"));
    m_button->setAccessibleDescription(stopped ? model.message : model.stopDescription());
    // Disabled while stopping, so a second request cannot be made. It has to be enabled again
    // before the focus is set below, as a disabled button cannot take it.
    m_button->setEnabled(model.phase != Phase::stopping);
    m_closable = m_closable || stopped;
    if (ended) {
        // Read out as the window's new state: the title changed, and the focus is on Close.
        QAccessibleEvent changed(m_title, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        m_button->setFocus(Qt::OtherFocusReason);
        // Without the bar and the count, once the layout has let them go.
        QTimer::singleShot(0, this, &QWidget::adjustSize);
    }
}

// Shared by the button and Escape, so both do the same in each phase: ask to stop, do nothing
// while stopping, or close once stopped.
void ExportProgressWindow::pressButton()
{
    switch (m_model.phase) {
    case ExportProgressModel::Phase::running:
        if (m_stopHandler)
            m_stopHandler();
        break;
    case ExportProgressModel::Phase::stopping:
        break;
    case ExportProgressModel::Phase::stopped:
        close();
        break;
    }
}

void ExportProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Escape counts. It is accepted even while stopping, when pressButton() does
    // nothing with it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        pressButton();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExportProgressWindow::finish()
{
    // Set first, because close() delivers the close event at once and closeEvent() would otherwise
    // refuse it.
    m_closable = true;
    close();
}

// Accepts the close once m_closable is set. Otherwise the window stays open and the close handler
// runs from the event loop; with the window as the timer's context, the call is dropped if the
// window is destroyed first.
void ExportProgressWindow::closeEvent(QCloseEvent* event)
{
    if (m_closable) {
        event->accept();
        if (m_model.phase == ExportProgressModel::Phase::stopped)
            deleteLater(); // its export has ended: nothing else holds the window
        return;
    }
    event->ignore();
    // After the close event: the handler may show an alert and finish the window.
    if (m_closeHandler)
        QTimer::singleShot(0, this, m_closeHandler);
}
