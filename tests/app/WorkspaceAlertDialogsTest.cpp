/*
 * Opens the alert box for three titles of growing length and measures its two text labels while
 * the box is on screen, so a cut line fails the test.
 */
#include "BrelvoMac/WorkspaceAlertDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

// Neither the message nor the informative text is cut: a line that fits keeps its whole width,
// and a long one is wrapped instead of running past the box.
TEST(WorkspaceAlertDialogs, NoLineOfTheAlertIsCut)
{
    const QString shortTitle = QStringLiteral("Saved to Global Library");
    const QString oneLine = QStringLiteral(
        "Do you want to save the changes made to the document \u201CUntitled Carousel\u201D?");
    const QString long_ = oneLine.repeated(4);
    for (const QString& title : {shortTitle, oneLine, long_}) {
        SCOPED_TRACE(title.size());
        WorkspaceAlert alert = WorkspaceAlert::notice(
            WorkspaceAlert::Icon::warning, title,
            QStringLiteral("Your changes will be lost if you don\u2019t save them."));
        bool checked = false;
        // exec blocks in the dialog's own event loop, so the measuring is queued beforehand and
        // runs once that loop turns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
                auto* label = box->findChild<QLabel*>(QLatin1String(name));
                ASSERT_NE(label, nullptr);
                // A wrapped label is judged by the height its text needs at the present width, an
                // unwrapped one by the width of its single line.
                const int needed = label->wordWrap()
                                       ? label->heightForWidth(label->width())
                                       : label->fontMetrics().horizontalAdvance(label->text());
                if (label->wordWrap())
                    EXPECT_LE(needed, label->height()) << name;
                else
                    EXPECT_LE(needed, label->width()) << name;
                EXPECT_LE(label->geometry().right(), box->width()) << name;
            }
            checked = true;
            // Closing the box is what lets exec return; otherwise the test would wait for a user.
            box->reject();
        });
        WorkspaceAlertDialogs::exec(alert, nullptr);
        EXPECT_TRUE(checked);
    }
}
