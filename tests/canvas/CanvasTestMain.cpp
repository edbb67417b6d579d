#include <QGuiApplication>

#include <gtest/gtest.h>

#include "canvas/PreviewTaskScheduler.h"

// Fonts and painters need a GUI application; the offscreen platform keeps tests headless.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // No render a test left behind runs on while the application goes.
    const PreviewWorkExitGuard previewWork;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
