/*
 * Shows one framework as a stack of labels inside a group box. The constructor puts an empty body
 * widget in the layout, and setFramework builds a complete new body, swaps it in and deletes the
 * old one. The helpers above the class build the pieces, parenting them to the body or to a row
 * within it, so deleting the body frees the whole page. visibleTexts reads the labels back from
 * the current body.
 */
#include "BrelvoMac/Frameworks/FrameworkPreview.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

namespace {

using Style = SidebarTextStyles::Style;
using SidebarTextStyles::captionLabel;

// Returns the label it was given, so the call can be nested inside addWidget. The Minimum vertical
// policy makes the size hint a lower bound, so the layout does not squeeze wrapped lines out of
// sight.
QLabel* wrapping(QLabel* label)
{
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget* metadataRow(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(captionLabel(label, true, row));
    stack->addWidget(wrapping(captionLabel(value, false, row)));
    // The two metadata cells share a grid row; the stretch keeps the shorter one's text at the top
    // instead of spreading it over the taller one's height.
    stack->addStretch(1);
    return row;
}

// `index` is the number shown to the reader and starts at 1, not the position in the list.
QWidget* templateRow(int index, const CarouselFrameworkSlideTemplate& slideTemplate,
                     QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    QLabel* number = captionLabel(QString::number(index), true, row);
    // A fixed, right-aligned column makes the titles start at the same x and lines up the last
    // digits of the numbers.
    number->setFixedWidth(24);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(number, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    QLabel* title = SidebarTextStyles::label(slideTemplate.title, Style::body, row);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Ignored drops the title's own width from the layout, so a long title cannot force the
    // preview wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // one line, cut
    head->addWidget(title, 1);
    head->addWidget(captionLabel(displayName(slideTemplate.role), true, row));
    head->addStretch(0);
    texts->addLayout(head);
    // A template without a caption gets no label at all, so it leaves no blank line.
    if (slideTemplate.caption)
        texts->addWidget(wrapping(captionLabel(*slideTemplate.caption, false, row)));
    line->addLayout(texts, 1);
    return row;
}

} // namespace

FrameworkPreview::FrameworkPreview(QWidget* parent)
    : QGroupBox(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 4 + 8, 12, 4 + 8);
    // This empty body gives the first setFramework call something to replace.
    m_body = new QWidget(this);
    outer->addWidget(m_body, 0, Qt::AlignTop);
    outer->addStretch(1);
    setMinimumWidth(360);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void FrameworkPreview::setFramework(const CarouselFramework& framework)
{
    m_framework = framework;
    // Rebuilt whole: seven frameworks of five to seven rows each.
    QWidget* body = new QWidget(this);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);

    auto* header = new QVBoxLayout;
    header->setSpacing(5);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(SidebarTextStyles::label(framework.name, Style::title3, body), 0,
                       Qt::AlignBaseline);
    nameRow->addStretch(1);
    nameRow->addWidget(captionLabel(displayName(framework.intent), true, body), 0,
                       Qt::AlignBaseline);
    header->addLayout(nameRow);
    header->addWidget(
        captionLabel(QString::number(framework.slideCount()) + tr(" slides"), true, body));
    header->addWidget(
        wrapping(SidebarTextStyles::label(framework.summary, Style::secondary, body)));
    stack->addLayout(header);
    stack->addWidget(divider(body));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    grid->addWidget(metadataRow(tr("Use Case"), framework.useCase, body), 0, 0);
    grid->addWidget(metadataRow(tr("Basis"), framework.strategicBasis, body), 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    stack->addLayout(grid);
    stack->addWidget(divider(body));

    auto* templates = new QVBoxLayout;
    templates->setSpacing(8);
    for (qsizetype i = 0; i < framework.templates.size(); ++i)
        templates->addWidget(templateRow(int(i + 1), framework.templates.at(i), body));
    stack->addLayout(templates);

    // replaceWidget hands back the old item, which is ours to delete.
    delete layout()->replaceWidget(m_body, body);
    // Goes after the swap, when the layout no longer holds an item for the old body. Its labels
    // are destroyed with it at once, so visibleTexts cannot pick up texts of the previous
    // framework.
    delete m_body;
    m_body = body;
}

QStringList FrameworkPreview::visibleTexts() const
{
    QStringList texts;
    // findChildren walks children in the order they were added, each followed by its own children.
    // The result is top to bottom because setFramework creates the labels in that order; a
    // template gives its number, title, role and then caption.
    for (const QLabel* label : m_body->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}
