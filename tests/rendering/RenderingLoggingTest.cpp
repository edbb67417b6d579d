#include <QLoggingCategory>

#include <gtest/gtest.h>

#include "SlideRendererFixtures.h"
#include "rendering/SlideRenderer.h"

using namespace SlideRendererFixtures;

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    captured.append(QString::fromUtf8(context.category) + u' ' + message);
}

} // namespace

// A medium the renderer leaves out is said in the rendering category, which is quiet unless
// the logging rules switch it on.
TEST(RenderingLogging, SkippedMediaAreLoggedOnlyWhenSwitchedOn)
{
    Slide slide = plainSlide("s");
    slide.assetId = QStringLiteral("gone");
    const Project project = projectWith({slide});
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    captured.clear();
    ASSERT_TRUE(SlideRenderer().renderPanel(slide, project, {{20, 20}, 1}, 0, 1).hasValue());
    EXPECT_TRUE(captured.isEmpty()) << captured.join(u'\n').toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("com.brelvo.Brelvo.Rendering.info=true"));
    ASSERT_TRUE(SlideRenderer().renderPanel(slide, project, {{20, 20}, 1}, 0, 1).hasValue());
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    ASSERT_FALSE(captured.isEmpty());
    EXPECT_TRUE(captured.first().startsWith(u"com.brelvo.Brelvo.Rendering "));
    EXPECT_TRUE(captured.first().contains(u"gone"));
}
