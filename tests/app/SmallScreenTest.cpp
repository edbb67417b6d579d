#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/StartAssistant/StartAssistantView.h"
#include "BrelvoMac/WindowPlacement.h"
#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "tests/app/AppTestSupport.h"

namespace {

// 1600 by 1000 pixels at scale 1.5, the smallest screen the windows are made for, less the
// window manager's frame.
const QSize kSmallScreen(1067, 667);
const QSize kRoom =
    kSmallScreen - QSize(WindowPlacement::kDecorationWidth, WindowPlacement::kDecorationHeight);

bool fits(const QSize& size, const QSize& room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

} // namespace

TEST(SmallScreen, DocumentWindowAndStartAssistantFit)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.show();
    QApplication::processEvents();
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    EXPECT_TRUE(fits(smallest, kRoom)) << smallest.width() << " x " << smallest.height();

    StartAssistantView assistant({}, {});
    // The menu bar of its window takes one line more.
    EXPECT_TRUE(fits(assistant.size() + QSize(0, assistant.fontMetrics().height() + 12), kRoom));
}

// On a screen too low for its 700 points the sheet is cut to the screen; its content scrolls
// while Cancel and Create stay in view.
TEST(SmallScreen, FrameworkSheetFitsItsScreenWithItsButtonsInView)
{
    CarouselFrameworkPickerView sheet([](const auto&, const auto&) {});
    sheet.show();
    QApplication::processEvents();
    const QRect area = sheet.screen()->availableGeometry();
    const QSize room =
        area.size() - QSize(WindowPlacement::kDecorationWidth, WindowPlacement::kDecorationHeight);
    EXPECT_TRUE(fits(sheet.size(), room)) << sheet.width() << " x " << sheet.height();
    EXPECT_TRUE(fits(sheet.minimumSize(), room));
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

// With a rich-text block selected, neither the Text scope nor the overview asks for more width
// than the window has at its smallest, and no scroll area's content is cut at the right.
TEST(SmallScreen, TextScopeAndOverviewFitTheSmallestWindow)
{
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
    window.resize(kRoom);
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
        const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
        EXPECT_TRUE(fits(smallest, kRoom)) << smallest.width() << " x " << smallest.height();
        window.resize(smallest);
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
