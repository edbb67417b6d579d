/*
 * Shows a stored font name in a combo box and reports the user's choice as an optional name. The
 * widget keeps no name of its own: setFontName() only moves the selection, and a choice only emits
 * fontNameEdited, so storing it is up to the receiver.
 */
#include "BrelvoMac/Inspector/FontFamilyPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "BrelvoMac/Inspector/FontFamilyList.h"
#include "BrelvoMac/Inspector/InspectorComboBox.h"

FontFamilyPicker::FontFamilyPicker(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fontFamilyPicker"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_combo = new InspectorComboBox(this);
    m_combo->setAccessibleName(title);
    m_combo->addItem(tr("System"), QString());
    // The separator takes index 1, which setFontName() skips by that number; the families start at
    // 2.
    m_combo->insertSeparator(1);
    for (const QString& family : FontFamilyList::availableFamilies())
        m_combo->addItem(family, family);
    m_combo->setCurrentIndex(0);
    layout->addWidget(m_title);
    layout->addWidget(m_combo, 1);
    // activated comes from user choices, not from setCurrentIndex(), so a refresh is not reported
    // as an edit.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        emit fontNameEdited(FontFamilyList::storedFontName(m_combo->itemData(index).toString()));
    });
}

void FontFamilyPicker::setFontName(const std::optional<QString>& fontName)
{
    const QSignalBlocker blocker(m_combo);
    const QString tag = FontFamilyList::selectionTag(fontName);
    // Tags are matched exactly: a stored name with blanks matches nothing.
    int index = -1;
    for (int i = 0; i < m_combo->count(); ++i) {
        if (i != 1 && m_combo->itemData(i).toString() == tag) {
            index = i;
            break;
        }
    }
    // An index of -1 leaves the box blank, so a missing font is not shown as another one.
    m_combo->setCurrentIndex(index);
}

void FontFamilyPicker::setTitleVisible(bool visible)
{
    m_title->setVisible(visible);
}
