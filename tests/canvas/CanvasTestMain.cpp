#include <QGuiApplication>

#include <gtest/gtest.h>

// Fonts and painters need a GUI application; the offscreen platform keeps tests headless.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
