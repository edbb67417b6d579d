#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "tests/app/AppTestSupport.h"

// On a small or scaled screen the inspector gets its narrowest width; no scope may then need
// more than its column, or the column's right edge is cut off under the scroll bar.
TEST(InspectorColumnWidth, EveryScopeFitsTheNarrowestColumn)
{
    ProjectDocumentContents contents;
    contents.envelope = envelopeWithSlides(2);
    NativeWorkspaceView window(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window.setInteractive(false);
    window.resize(1040, 660);
    window.show();
    QTest::qWait(100);
    auto* inspector = window.findChild<ProjectInspectorView*>();
    ASSERT_NE(inspector, nullptr);
    auto* scroll = inspector->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const char* scope : {"project", "slide", "image", "text", "media", "motion", "export"}) {
        SCOPED_TRACE(scope);
        auto* segment =
            inspector->findChild<QAbstractButton*>(QStringLiteral("inspectorScope-") + scope);
        ASSERT_NE(segment, nullptr);
        segment->click();
        QTest::qWait(20);
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    }
}

TEST(InspectorColumnWidth, SegmentsShareANarrowRowByCappingTheLongest)
{
    const struct
    {
        QList<int> wanted;
        int available;
        QList<int> expected;
    } cases[] = {
        {{40, 30, 50}, 200, {40, 30, 50}}, // room for all
        {{40, 30, 50}, 120, {40, 30, 50}}, // exactly enough
        {{40, 30, 50}, 100, {35, 30, 35}}, // the short one stays whole
        {{60, 20, 60, 20}, 100, {30, 20, 30, 20}}, {{40, 40}, 10, {5, 5}}, {{}, 50, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(sharedSegmentWidths(c.wanted, c.available), c.expected);
    }
}
