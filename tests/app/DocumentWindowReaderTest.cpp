#include "BrelvoMac/DocumentWindowReader.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

TEST(DocumentWindowReader, ReportsEachChangeOfWindowOnce)
{
    QWidget window;
    auto* view = new QWidget(&window);
    QList<QWidget*> reported;
    DocumentWindowReader reader(view, [&](QWidget* w) { reported.append(w); });
    for (int i = 0; i < 3; ++i)
        reader.update([&](QWidget* w) { reported.append(w); });
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, QList<QWidget*>{&window});

    // Leaving the window is reported as no window, through the latest closure.
    QList<QWidget*> latest;
    view->setParent(nullptr);
    reader.update([&](QWidget* w) { latest.append(w); });
    QCoreApplication::processEvents();
    EXPECT_EQ(latest, QList<QWidget*>{nullptr});
    delete view;
}
