/*
 * Makes the small widgets from which the search sheets are put together: header, divider, filter
 * field, key hint, error line and busy page. The functions keep no state; each parents its widget
 * to the one passed in and returns it, and the caller places it in a layout. filterField() and
 * progressPage() also take over a widget the caller made, which the caller can go on using through
 * its own pointer.
 */
#include "BrelvoMac/Stock/StockSheetLayout.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

namespace StockSheetLayout {

QWidget* header(const QString& title, const QString& subtitle, QDialog* sheet)
{
    auto* header = new QWidget(sheet);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* heading = SidebarTextStyles::label(title, SidebarTextStyles::Style::title3, header);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    // Changes a copy of the label's font, so the size and family of the title style are kept and
    // only the weight differs.
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    texts->addWidget(heading);
    auto* detail = SidebarTextStyles::label(subtitle, SidebarTextStyles::Style::secondary, header);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    auto* done = new QPushButton(QObject::tr("&Done"), header);
    done->setObjectName(QStringLiteral("doneButton"));
    // Keeps Return in one of the sheet's text fields from pressing Done and closing the sheet.
    done->setAutoDefault(false);
    QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::reject);
    row->addWidget(done, 0, Qt::AlignTop);
    return header;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The control is reparented into the field, so hiding or deleting the field does the same to the
// control. Fields with the same titleWidth line up their controls.
QWidget* filterField(const QString& title, QWidget* control, int titleWidth, QWidget* parent)
{
    auto* field = new QWidget(parent);
    field->setFixedHeight(32);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(title, field);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(titleWidth);
    row->addWidget(label);
    control->setParent(field);
    control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(control, 1);
    return field;
}

// Starts out empty; the sheet sets the text once it knows which key is wanted.
QLabel* keyHint(QWidget* parent)
{
    auto* hint = SidebarTextStyles::label(QString(), SidebarTextStyles::Style::secondary, parent);
    hint->setObjectName(QStringLiteral("keyHint"));
    hint->setWordWrap(true);
    return hint;
}

QLabel* errorLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("errorLine"));
    // Shows a message exactly as written, even if it contains something that looks like markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #d0312d; padding: 0px 16px 8px 16px;"));
    line->hide();
    return line;
}

// No message both empties and hides the line, so an old error does not linger or take up space.
void showError(QLabel* line, const std::optional<QString>& message)
{
    line->setText(message.value_or(QString()));
    line->setVisible(message.has_value());
}

QWidget* progressPage(QLabel* title, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* busy = new QProgressBar(page);
    // A range from 0 to 0 makes the bar show endless motion instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(160, 8);
    column->addWidget(busy, 0, Qt::AlignHCenter);
    // The label now belongs to the page, and the caller changes the wording through the pointer it
    // passed.
    title->setParent(page);
    title->setObjectName(QStringLiteral("progressTitle"));
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

} // namespace StockSheetLayout
