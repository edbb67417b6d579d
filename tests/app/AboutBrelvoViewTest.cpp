/*
 * Shows the about window at normal and one and a half times the font size and checks that wrapped
 * labels have the height they need.
 */
#include "BrelvoMac/AboutBrelvoView.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

// The window's height follows its text: every wrapped line fits, at any font scale.
TEST(AboutBrelvoView, NoLineIsCut)
{
    const QFont original = QApplication::font();
    for (const double scale : {1.0, 1.5}) {
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * scale);
        QApplication::setFont(font);
        AboutBrelvoView about;
        about.show();
        // Forces the layout to run now, since the label heights below are read without waiting for
        // events.
        about.layout()->activate();
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            if (!label->wordWrap())
                continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString() << " at " << scale;
            EXPECT_LE(label->geometry().bottom(), about.height()) << scale;
        }
    }
    // The font is application-wide, so later tests would inherit the scaled one.
    QApplication::setFont(original);
}
