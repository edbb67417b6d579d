#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BrelvoMac/AccessibleComboBox.h"
#include "BrelvoMac/AccessibleWindow.h"
#include "BrelvoMac/ExclusiveButtonTabStops.h"
#include "BrelvoMac/ItemActivationKeys.h"
#include "canvas/PreviewTaskScheduler.h"

namespace {

// BRELVO_TEST_SCREEN ("1024x600", "1280x800@1.5") puts one screen of that size in device pixels
// and that scale in place of the offscreen platform's own.
void useTestScreen(const QString& folder)
{
    static const QRegularExpression kScreen(QStringLiteral("^(\\d+)x(\\d+)(?:@([0-9.]+))?$"));
    const QRegularExpressionMatch match = kScreen.match(qEnvironmentVariable("BRELVO_TEST_SCREEN"));
    if (!match.hasMatch())
        return;
    const QJsonObject screen{{"name", "test"},
                             {"x", 0},
                             {"y", 0},
                             {"width", match.captured(1).toInt()},
                             {"height", match.captured(2).toInt()}};
    QFile file(folder + QStringLiteral("/screen.json"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
    if (!match.captured(3).isEmpty())
        qputenv("QT_SCALE_FACTOR", match.captured(3).toLatin1());
}

} // namespace

// Menus and actions need a widget application; the offscreen platform needs no display. Settings
// and application data go to a folder of the run, never the user's own.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
        useTestScreen(home.path());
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
