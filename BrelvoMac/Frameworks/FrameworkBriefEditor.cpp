/*
 * Lays out six line edits in a grid and moves their text in and out of a CarouselFrameworkBrief by
 * index. One order (topic, audience, goal, offer, proof, tone) ties the two field helpers to the
 * labels and the edits. Typing and the example button both end in `briefEdited` with the whole
 * brief, while setBrief stays silent, so an owner can store what the signal brings and hand it
 * back without starting a loop.
 */
#include "BrelvoMac/Frameworks/FrameworkBriefEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

namespace {

using Style = SidebarTextStyles::Style;

// Points into the brief passed in, so brief() can write through the result, which is good only
// while that brief lives. The index must be 0 to 5.
QString* briefField(CarouselFrameworkBrief& brief, int index)
{
    QString* fields[] = {&brief.topic, &brief.audience, &brief.goal,
                         &brief.offer, &brief.proof,    &brief.tone};
    return fields[index];
}

// Must list the fields in the same order as briefField, or a placeholder lands under the wrong
// label.
QString exampleField(const CarouselFrameworkBriefExample& example, int index)
{
    const QString fields[] = {example.topic, example.audience, example.goal,
                              example.offer, example.proof,    example.tone};
    return fields[index];
}

} // namespace

FrameworkBriefEditor::FrameworkBriefEditor(QWidget* parent)
    : QGroupBox(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(12);
    stack->setContentsMargins(10, 2 + 8, 10, 2 + 8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(SidebarTextStyles::label(tr("Brief"), Style::headline, this), 0,
                      Qt::AlignBaseline);
    header->addWidget(SidebarTextStyles::label(tr("Optional, deterministic slide copy context"),
                                               Style::caption, this),
                      0, Qt::AlignBaseline);
    header->addStretch(1);
    m_exampleLine = SidebarTextStyles::label(QString(), Style::caption, this);
    header->addWidget(m_exampleLine, 0, Qt::AlignBaseline);
    // Alt+U, a letter the sheet's own buttons leave free.
    m_useExample = new QPushButton(tr("&Use Example"), this);
    // Buttons in a QDialog are auto-default, so without this Return in a field could press this
    // one and overwrite the brief.
    m_useExample->setAutoDefault(false);
    QFont small = m_useExample->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_useExample->setFont(small);
    header->addWidget(m_useExample, 0, Qt::AlignBaseline);
    stack->addLayout(header);

    const QString labels[] = {tr("Topic"),       tr("Audience"), tr("Goal"),
                              tr("Offer / CTA"), tr("Proof"),    tr("Tone")};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    for (int i = 0; i < 6; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        QLabel* label = SidebarTextStyles::label(labels[i], Style::caption, this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        cell->addWidget(label);
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setAccessibleName(labels[i]);
        label->setBuddy(m_fields[i]);
        cell->addWidget(m_fields[i]);
        // Three columns, filled row by row: i = 4, Proof, lands in row 1, column 1.
        grid->addLayout(cell, i / 3, i % 3);
        grid->setColumnStretch(i % 3, 1);
        // `textEdited` reports typing but not setText, so filling the fields from code does not
        // come through here.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this] { emit briefEdited(brief()); });
    }
    stack->addLayout(grid);

    connect(m_useExample, &QPushButton::clicked, this, [this] {
        // setBrief emits nothing, so the new brief has to be announced separately.
        setBrief(m_example.brief());
        emit briefEdited(brief());
    });
}

void FrameworkBriefEditor::setExample(const CarouselFrameworkBriefExample& example)
{
    m_example = example;
    m_exampleLine->setText(tr("Example: ") + example.summary);
    for (int i = 0; i < 6; ++i)
        m_fields[i]->setPlaceholderText(exampleField(example, i));
}

void FrameworkBriefEditor::setBrief(const CarouselFrameworkBrief& brief)
{
    // briefField takes a non-const brief, hence the copy.
    CarouselFrameworkBrief copy = brief;
    for (int i = 0; i < 6; ++i) {
        // setText moves the cursor to the end, so a field that already matches is left alone. A
        // brief handed back while the user types then does not disturb the cursor.
        if (m_fields[i]->text() == *briefField(copy, i))
            continue;
        const QSignalBlocker blocker(m_fields[i]);
        m_fields[i]->setText(*briefField(copy, i));
    }
}

CarouselFrameworkBrief FrameworkBriefEditor::brief() const
{
    CarouselFrameworkBrief result;
    for (int i = 0; i < 6; ++i)
        *briefField(result, i) = m_fields[i]->text();
    return result;
}

QString FrameworkBriefEditor::exampleLine() const
{
    return m_exampleLine->text();
}
