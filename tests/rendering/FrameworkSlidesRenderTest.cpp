#include <QHash>

#include <gtest/gtest.h>

#include "model/CarouselFramework.h"
#include "model/FrameworkCarouselComposer.h"
#include "model/ProjectEnvelope.h"
#include "rendering/SlideRenderer.h"

namespace {

QString texts(const Slide& slide)
{
    QStringList shown;
    for (const TextBlock& block : slide.textBlocks)
        shown << block.text;
    return shown.join(QStringLiteral(" | "));
}

} // namespace

// The like slides of a framework (its options, items and steps) must not come out as one
// picture several times: each keeps its own item in the heading and the body.
TEST(FrameworkSlidesRender, NoTwoGeneratedSlidesLookTheSame)
{
    for (const CarouselFramework& framework : CarouselFramework::catalog()) {
        const QList<std::pair<const char*, CarouselFrameworkBrief>> briefs = {
            {"no brief", CarouselFrameworkBrief{}},
            {"example brief", framework.briefExample().brief()},
            {"tone only", CarouselFrameworkBrief{{}, {}, {}, {}, {}, QStringLiteral("Warm")}},
        };
        for (const auto& [briefName, brief] : briefs) {
            SCOPED_TRACE(framework.name.toStdString() + ", " + briefName);
            ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Frameworks"));
            envelope.state.project.sharpening = 0;
            ProjectMutations::appendSlides(framework, std::nullopt, true, brief, envelope);
            const Project& project = envelope.state.project;
            ASSERT_EQ(project.slides.size(), framework.templates.size());
            QHash<QByteArray, QString> seen; // rendered pixels to the texts that drew them
            for (Slide slide : project.slides) {
                // The role's label aside (like slides share it): a step must differ in what it
                // says, not only in its label.
                ASSERT_FALSE(slide.textBlocks.isEmpty());
                slide.textBlocks.first().isVisible = false;
                const auto panels =
                    SlideRenderer().renderSlide(slide, project, RenderOptions{{270, 338}, 1});
                ASSERT_TRUE(panels.hasValue());
                const QImage& image = panels->first().image;
                const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                                        image.sizeInBytes());
                const auto earlier = seen.constFind(pixels);
                EXPECT_TRUE(earlier == seen.cend()) << "drawn alike: " << texts(slide).toStdString()
                                                    << "\n and " << earlier.value().toStdString();
                seen.insert(pixels, texts(slide));
            }
        }
    }
}
