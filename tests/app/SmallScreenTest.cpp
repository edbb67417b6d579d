#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include "BrelvoMac/AboutBrelvoView.h"
#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Components/ComponentTransferDialogs.h"
#include "BrelvoMac/DocumentController.h"
#include "BrelvoMac/ExportProgressWindow.h"
#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/Help/BrelvoHelpView.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/Settings/AppSettingsView.h"
#include "BrelvoMac/Settings/SecretStore.h"
#include "BrelvoMac/Sidebar/ProjectSidebarView.h"
#include "BrelvoMac/StartAssistant/StartAssistantView.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/Stock/StockImagePickerView.h"
#include "BrelvoMac/Stock/StockMediaServices.h"
#include "BrelvoMac/WindowPlacement.h"
#include "BrelvoMac/WorkspaceColumns.h"
#include "BrelvoMac/WorkspaceContentView.h"
#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "BrelvoMac/WorkspaceSplitView.h"
#include "tests/app/AppTestSupport.h"

// CTest runs these on two virtual screens: 1024 by 600, and 1280 by 800 at scale 1.5, which is
// 853 by 533 to lay out in (tests/app/CMakeLists.txt). Each window must fit the screen it runs
// on with room for the window manager's frame, and open inside it.

namespace {

const QSize kDecoration(WindowPlacement::kDecorationWidth, WindowPlacement::kDecorationHeight);

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The screens the windows are made for are at least as large as 1280 by 800 at 1.5.
bool onSmallScreen()
{
    const QSize area = screenArea().size();
    return area.width() >= 853 && area.height() >= 533 && area.width() <= 1024 &&
           area.height() <= 600;
}

#define SKIP_UNLESS_ON_A_SMALL_SCREEN()                                                            \
    if (!onSmallScreen())                                                                          \
    GTEST_SKIP() << "runs on the small virtual screens CTest sets up"

QSize room()
{
    return screenArea().size() - kDecoration;
}

bool fits(const QSize& size, const QSize& within)
{
    return size.width() <= within.width() && size.height() <= within.height();
}

std::string text(const QSize& size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

QSize smallest(const QWidget& window)
{
    return window.minimumSizeHint().expandedTo(window.minimumSize());
}

// The window can be made small enough for the screen, and stands inside it as shown.
void expectFitsTheScreen(const QWidget& window, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_TRUE(fits(smallest(window), room())) << "smallest " << text(smallest(window));
    EXPECT_TRUE(fits(window.size(), room())) << "shown at " << text(window.size());
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screenArea().contains(frame))
        << "frame at " << frame.x() << ", " << frame.y() << ", " << text(frame.size());
}

// Shows the next modal dialog's size to `check`, then closes it.
void inspectNextModal(std::function<void(QWidget&)> check)
{
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QApplication::processEvents();
        check(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

} // namespace

TEST(SmallScreen, TheDocumentWindowOpensInsideTheScreenWithItsColumnsShrunk)
{
    SKIP_UNLESS_ON_A_SMALL_SCREEN();
    DocumentController controller;
    NativeWorkspaceView* window = controller.newDocument();
    ASSERT_TRUE(window);
    window->setInteractive(false);
    QApplication::processEvents();
    expectFitsTheScreen(*window, "document window");
    // Too narrow for all three columns: the sidebar gave way, the inspector stayed.
    WorkspaceSplitView* split = window->splitView();
    ASSERT_LT(split->width(), WorkspaceColumns::fullWidth(split->handleWidth()));
    EXPECT_FALSE(window->sidebarView()->isVisible());
    EXPECT_TRUE(window->inspectorView()->isVisible());
    EXPECT_GE(window->contentView()->width(), WorkspaceColumns::kContent.minimum);
    EXPECT_GE(window->inspectorView()->width(), WorkspaceColumns::kInspector.minimum);

    // Asked for, the sidebar takes the inspector's place rather than push the window off the
    // screen; hidden again, the inspector comes back.
    window->toggleSidebar();
    QApplication::processEvents();
    EXPECT_TRUE(window->sidebarView()->isVisible());
    EXPECT_FALSE(window->inspectorView()->isVisible());
    EXPECT_GE(window->sidebarView()->width(), WorkspaceColumns::kSidebar.minimum);
    // It may have widened to the whole free width first.
    EXPECT_TRUE(screenArea().contains(window->frameGeometry()));
    window->toggleSidebar();
    QApplication::processEvents();
    EXPECT_FALSE(window->sidebarView()->isVisible());
    EXPECT_TRUE(window->inspectorView()->isVisible());
    window->close();
}

TEST(SmallScreen, TheStartAssistantScrollsInsideAWindowThatFits)
{
    SKIP_UNLESS_ON_A_SMALL_SCREEN();
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo")).clear();
    DocumentController controller;
    StartAssistantLaunchCoordinator coordinator(controller);
    coordinator.showStartAssistant();
    QApplication::processEvents();
    QWidget* window = coordinator.assistantWindow();
    ASSERT_TRUE(window);
    expectFitsTheScreen(*window, "start assistant");
    // Its content keeps its own size and scrolls; the last row is reached by scrolling.
    StartAssistantView* view = coordinator.assistantView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(StartAssistantView::kWidth, StartAssistantView::kHeight));
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("startAssistantScroll"));
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QRect bottom(view->mapTo(scroll->viewport(), QPoint(0, view->height() - 1)), QSize(1, 1));
    EXPECT_TRUE(scroll->viewport()->rect().contains(bottom));
    window->close();
}

// The windows beside the documents, as the application presents them, and the sheets and
// dialogs a document window opens.
TEST(SmallScreen, EveryOtherWindowFits)
{
    SKIP_UNLESS_ON_A_SMALL_SCREEN();
    DocumentController controller;
    NativeWorkspaceView& window = *controller.newDocument();
    window.setInteractive(false);
    QApplication::processEvents();
    {
        AboutBrelvoView about;
        SecondaryWindow::present(&about);
        expectFitsTheScreen(about, "about");
    }
    {
        BrelvoHelpView help;
        SecondaryWindow::present(&help);
        expectFitsTheScreen(help, "help");
    }
    {
        APIKeyStore store;
        store.setSecretStore(std::make_unique<InMemorySecretStore>());
        AppSettingsView settings(store, nullptr);
        SecondaryWindow::present(&settings);
        expectFitsTheScreen(settings, "settings");
    }
    {
        CarouselFrameworkPickerView sheet([](const auto&, const auto&) {}, &window);
        sheet.show();
        expectFitsTheScreen(sheet, "framework sheet");
    }
    {
        ExportProgressWindow progress(ExportProgressModel::carousel(), &window);
        progress.show();
        expectFitsTheScreen(progress, "export progress");
    }
    {
        StockMediaServices idle;
        idle.keySource = [](APIKeyProvider) { return std::optional<QString>(); };
        StockMediaServices::install(std::move(idle));
        const Project& project = window.document().envelope().state.project;
        StockImagePickerView stock(
            StockImagePickerRequest{
                project, project.slides[0], std::nullopt, [&] { return window.editor(); }, {}},
            &window);
        stock.show();
        expectFitsTheScreen(stock, "stock photos sheet");
        GiphyMediaPickerView giphy(
            GiphyMediaPickerRequest{
                project, project.slides[0].id, [&] { return window.editor(); }, {}},
            &window);
        giphy.show();
        expectFitsTheScreen(giphy, "GIPHY sheet");
    }
    {
        QColorDialog colors(Qt::red, &window);
        colors.setOption(QColorDialog::DontUseNativeDialog);
        colors.show();
        expectFitsTheScreen(colors, "colour dialog");
        QFileDialog files(&window);
        FileDialogSetup::prepare(files, QStringLiteral("small-screen"), QStringLiteral("Choose"));
        files.show();
        expectFitsTheScreen(files, "file dialog");
    }
    window.close();
}

// On a screen too low for its 700 points the sheet is cut to the screen; its content scrolls
// while Cancel and Create stay in view.
TEST(SmallScreen, FrameworkSheetFitsItsScreenWithItsButtonsInView)
{
    CarouselFrameworkPickerView sheet([](const auto&, const auto&) {});
    sheet.show();
    QApplication::processEvents();
    const QRect area = sheet.screen()->availableGeometry();
    const QSize within = area.size() - kDecoration;
    EXPECT_TRUE(fits(sheet.size(), within)) << text(sheet.size());
    EXPECT_TRUE(fits(sheet.minimumSize(), within));
    for (QPushButton* button : {sheet.cancelButton(), sheet.createButton()}) {
        const QRect inSheet(button->mapTo(&sheet, QPoint(0, 0)), button->size());
        EXPECT_TRUE(sheet.rect().contains(inSheet)) << button->text().toStdString();
        EXPECT_TRUE(button->isVisible());
    }
    auto* scroll = sheet.findChild<QScrollArea*>(QStringLiteral("frameworkPickerScroll"));
    ASSERT_TRUE(scroll);
    if (area.height() < 700 + WindowPlacement::kDecorationHeight) {
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    }
}

// A package whose components use a dozen fonts this machine lacks: the replacements scroll and
// the dialog's buttons stay on the screen.
TEST(SmallScreen, TheFontReplacementsOfAComponentImportScroll)
{
    SKIP_UNLESS_ON_A_SMALL_SCREEN();
    DocumentController controller;
    NativeWorkspaceView& window = *controller.newDocument();
    window.setInteractive(false);
    ComponentFontMappingRequest request;
    request.informativeText = QStringLiteral("Some fonts of these components are missing.");
    for (int i = 1; i <= 14; ++i)
        request.missingFonts << QStringLiteral("Brand Serif %1").arg(i);
    request.families = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")};
    bool checked = false;
    inspectNextModal([&](QWidget& dialog) {
        checked = true;
        expectFitsTheScreen(dialog, "font replacements");
        auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("fontReplacements"));
        ASSERT_TRUE(scroll);
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QRect inDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog.rect().contains(inDialog)) << button->text().toStdString();
        }
    });
    ComponentTransferDialogs::forWindow(&window).fontMapping(request);
    EXPECT_TRUE(checked);
    window.close();
}

// With a rich-text block selected, neither the Text scope nor the overview asks for more width
// than the window has at its smallest, and no scroll area's content is cut at the right.
TEST(SmallScreen, TextScopeAndOverviewFitTheSmallestWindow)
{
    SKIP_UNLESS_ON_A_SMALL_SCREEN();
    ProjectEnvelope envelope = envelopeWithSlides(2);
    RichTextBlock rich;
    rich.id = QStringLiteral("rich-1");
    rich.text = QStringLiteral("Fine print with a longer line of words");
    rich.frame = {0.1, 0.3, 0.6, 0.12};
    envelope.state.project.slides[0].richTextBlocks = {rich};
    envelope.state.project.slides[0].normalizeCanvasObjectOrder();
    ProjectDocumentContents contents;
    contents.envelope = envelope;
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(room());
    window.show();
    enum class Shown { slide, editingOnCanvas, overview };
    for (const Shown shown : {Shown::slide, Shown::editingOnCanvas, Shown::overview}) {
        SCOPED_TRACE(int(shown));
        {
            auto edit = window.editState();
            edit->inspectorScopeRawValue = QStringLiteral("text");
            edit->setSelectedRichTextBlockId(rich.id);
            // The inspector then shows the editing badge and the paused typography.
            edit->editingRichTextBlockId =
                shown == Shown::editingOnCanvas ? std::optional(rich.id) : std::nullopt;
            if (shown == Shown::overview)
                edit->setSidebarSelection(WorkspaceSidebarSelection::projectOverview());
        }
        QApplication::processEvents();
        EXPECT_TRUE(fits(smallest(window), room())) << text(smallest(window));
        window.resize(smallest(window));
        QApplication::processEvents();
        for (QScrollArea* scroll : window.findChildren<QScrollArea*>()) {
            if (!scroll->isVisible() || !scroll->widget() ||
                scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                continue;
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width())
                << scroll->objectName().toStdString() << " in "
                << scroll->parentWidget()->objectName().toStdString();
        }
    }
}
