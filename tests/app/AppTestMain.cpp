#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BrelvoMac/AccessibleComboBox.h"
#include "BrelvoMac/AccessibleWindow.h"
#include "BrelvoMac/ExclusiveButtonTabStops.h"
#include "BrelvoMac/ItemActivationKeys.h"
#include "canvas/PreviewTaskScheduler.h"

// Menus and actions need a widget application; the offscreen platform needs no display. Settings
// and application data go to a folder of the run, never the user's own.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    }
    QApplication app(argc, argv);
    const PreviewWorkExitGuard previewWork; // as in the application's main
    // As the application's own main does.
    ItemActivationKeys::pressFocusedButtonsOnReturn();
    ExclusiveButtonTabStops::install();
    AccessibleComboBox::installFactory();
    AccessibleWindow::installFactory();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
