/*
 * Checks how a line edit shortens a long text for display: the shown text follows the field's
 * width and focus, while the stored text stays whole throughout.
 */
#include "BrelvoMac/Sidebar/ElidingLineEdit.h"

#include <QApplication>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(ElidingLineEdit, ALongNameEndsInAnEllipsisUntilItIsEdited)
{
    QWidget window;
    ElidingLineEdit field(&window);
    field.setFrame(false);
    const QString name = QStringLiteral("A very long component name that cannot fit in the row");
    field.setText(name);
    field.setGeometry(0, 0, 90, 24);
    ASSERT_FALSE(field.hasFocus());
    const QString shown = field.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), name.size());
    EXPECT_EQ(field.text(), name); // the name itself is untouched

    field.setGeometry(0, 0, 900, 24);
    EXPECT_EQ(field.shownText(), name);
    field.setGeometry(0, 0, 90, 24);
    EXPECT_FALSE(field.grab().isNull()); // paints the shortened name
    // While edited, the whole name is there to edit.
    window.show();
    field.setFocus();
    QApplication::processEvents();
    // Focus depends on the platform activating the window, so the whole-name check runs just when
    // the field really got it.
    if (field.hasFocus())
        EXPECT_EQ(field.shownText(), name);
}
