#include <QApplication>

#include <future>
#include <memory>

#include "BrelvoMac/AccessibleComboBox.h"
#include "BrelvoMac/AccessibleWindow.h"
#include "BrelvoMac/AppIcon.h"
#include "BrelvoMac/ApplicationStyle.h"
#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/Components/ComponentWorkspaceCommands.h"
#include "BrelvoMac/ExclusiveButtonTabStops.h"
#include "BrelvoMac/ItemActivationKeys.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ReleaseInfo.h"
#include "BrelvoMac/SelectedSlideExporter.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/Settings/QtKeychainSecretStore.h"
#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Stock/LocalImageImportCommand.h"
#include "BrelvoMac/Stock/StockImagePickerView.h"
#include "canvas/PreviewTaskScheduler.h"
#include "icons/EmojiLibraryCatalog.h"
#include "icons/SymbolIconMapping.h"
#include "model/AppIdentity.h"
#include "rendering/RenderBitmap.h"

int main(int argc, char** argv)
{
    RenderBitmap::shareHeapArenas();
    // The interface's symbols come from two large icon sets; expanding them beside the rest of
    // the start-up keeps the first window from waiting for them when it draws.
    const std::future<void> iconSets =
        std::async(std::launch::async, &SymbolIconMapping::loadIconSets);
    QApplication application(argc, argv);
    // Ends before the application object, after the windows: no preview decode runs on.
    const PreviewWorkExitGuard previewWork;
    QApplication::setOrganizationName(QStringLiteral("Brelvo"));
    QApplication::setApplicationName(QStringLiteral("Brelvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brelvo"));
    QApplication::setApplicationVersion(ReleaseInfo::version());
    QApplication::setStyle(ApplicationStyle::create());
    QApplication::setWindowIcon(AppIcon::icon());
    // Desktops match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(applicationIdentifier());
    // Which emoji the colour font draws whole is found by shaping them all, off this thread.
    EmojiLibraryCatalog::prepareOfferedEntries();
    ItemActivationKeys::pressFocusedButtonsOnReturn();
    ExclusiveButtonTabStops::install();
    AccessibleComboBox::installFactory();
    AccessibleWindow::installFactory();

    NativeWorkspaceView::Services services = NativeWorkspaceView::services();
    services.exportCarouselImages = &SelectedSlideExporter::exportProject;
    services.exportMP4 = &SelectedSlideExporter::exportMP4;
    services.exportSelectedPNG = &SelectedSlideExporter::exportPNG;
    services.importImage = &LocalImageImportCommand::importForSelectedSlide;
    services.importComponents = &ComponentWorkspaceCommands::importComponents;
    services.exportProjectComponents = &ComponentWorkspaceCommands::exportProjectComponents;
    NativeWorkspaceView::setServices(std::move(services));
    AssetsDestinationView::setStockImagePicker(&StockImagePickerView::present);

    // The keys live in the desktop's secret store; tests install their own store instead.
    APIKeyStore::shared().setSecretStore(std::make_unique<QtKeychainSecretStore>());

    BrelvoMacApp app;
    app.launch(QApplication::arguments().mid(1));
    const int code = QApplication::exec();
    // A quit within the first moments finds the emoji table still shaping with the
    // application's fonts.
    EmojiLibraryCatalog::offeredEntries();
    return code;
}
