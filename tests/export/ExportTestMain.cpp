#include <QGuiApplication>

#include <gtest/gtest.h>

// Rendering frames needs a GUI application; the offscreen platform keeps tests headless.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
