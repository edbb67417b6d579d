// Opens a document window whose stock and GIPHY sheets talk to a fake provider server on
// 127.0.0.1, for looking at the sheets and the GIPHY page without keys or network.
//
//   brelvo-stock-preview stock|giphy|library [--dark]
#include <QApplication>
#include <QNetworkAccessManager>
#include <QStyleFactory>

#include <memory>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "canvas/PreviewTaskScheduler.h"
#include "tools/stock-preview/FakeStockServices.h"

namespace {

using FakeStockServices::after;

// Finds an already open sheet among the window's descendants, or gives null if there is none; it
// opens nothing itself. The type must be named at the call, as it cannot be deduced from the
// argument.
template <class Sheet> Sheet* openSheet(NativeWorkspaceView& window)
{
    return window.findChild<Sheet*>();
}

} // namespace

// Opens the window on an empty project and drives one of three scripted scenes with timers, then
// leaves it open for use by hand. The timers are set before exec() but fire only once it runs.
// They hold plain pointers to the window, which stays alive until exec() returns.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const PreviewWorkExitGuard previewWork;
    QApplication::setOrganizationName(QStringLiteral("Brelvo Preview"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList arguments = QApplication::arguments();
    // The mode is read by position and defaults to "stock"; values other than "stock" and "giphy"
    // run the library scene at the end.
    const QString mode = arguments.value(1, QStringLiteral("stock"));
    AppAppearance::apply(arguments.contains(QStringLiteral("--dark")) ? AppAppearanceMode::dark
                                                                      : AppAppearanceMode::light);

    FakeMediaServer fake;
    FakeStockServices::install(fake, new QNetworkAccessManager(&application));

    ProjectDocumentContents contents;
    contents.envelope = ProjectEnvelope::emptyProject(QStringLiteral("Preview"));
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->resize(1440, 900);
    window->show();
    NativeWorkspaceView* shown = window.get();

    if (mode == u"stock") {
        window->editState()->setSidebarSelection(WorkspaceSidebarSelection::assets());
        // The delays are nested: the search starts after 300 ms and the import 1500 ms later, at
        // about 1.8 seconds, when the replies have had time to arrive.
        after(300, [shown] {
            shown->contentView()->assetsPage()->importStockImages();
            auto* sheet = openSheet<StockImagePickerView>(*shown);
            sheet->setQuery(QStringLiteral("mountains"));
            sheet->search();
            after(1500, [sheet] {
                // Imports the second result; value() gives a default-constructed one if the list
                // is shorter.
                sheet->startImport(sheet->state().results().results().value(1),
                                   StockImportAction::libraryOnly);
            });
        });
    } else if (mode == u"giphy") {
        // Same timing as the stock scene, but the third result is imported.
        after(300, [shown] {
            shown->showGiphyPicker();
            auto* sheet = openSheet<GiphyMediaPickerView>(*shown);
            sheet->fetch(true);
            after(1500, [sheet] {
                sheet->startImport(sheet->state().results().results().value(2),
                                   GiphyImportAction::libraryOnly);
            });
        });
    } else {
        after(300, [shown] {
            shown->showGiphyPicker();
            auto* sheet = openSheet<GiphyMediaPickerView>(*shown);
            sheet->fetch(true);
            after(1500, [shown, sheet] {
                const auto results = sheet->state().results().results();
                // Starts at most six imports, or fewer if there are fewer results. The first uses
                // `useSelection`, the other five `libraryOnly`.
                for (int i = 0; i < 6 && i < results.size(); ++i)
                    sheet->startImport(results[i], i == 0 ? GiphyImportAction::useSelection
                                                          : GiphyImportAction::libraryOnly);
                // Gives the imports another 1500 ms before the sheet closes and the sidebar moves
                // to the GIPHY page, about 3.3 seconds after the start.
                after(1500, [shown, sheet] {
                    sheet->close();
                    shown->editState()->setSidebarSelection(WorkspaceSidebarSelection::giphy());
                });
            });
        });
    }
    return QApplication::exec();
}
