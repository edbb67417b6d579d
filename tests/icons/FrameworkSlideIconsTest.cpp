/*
 * Generates the slides of each catalogue framework into a fresh empty project, then checks the
 * envelope as a whole and each icon on its slides. Starting anew for each combination keeps the
 * slides of one round from affecting the next.
 */
#include <gtest/gtest.h>

#include "icons/IconVectorCatalog.h"
#include "model/FrameworkCarouselComposer.h"
#include "model/ProjectValidator.h"

// Every framework, with an empty and with a full brief, on a square and a story canvas, yields
// slides that pass the validator and name only icons the shipped set draws.
TEST(FrameworkSlideIcons, GeneratedSlidesValidateAndUseShippedIcons)
{
    const CarouselFrameworkBrief briefs[] = {{},
                                             {"pricing pages", "founders", "grow the list",
                                              "Book a call", "pilot users booked 12 calls",
                                              "Direct"}};
    for (const ExportResolution resolution :
         {ExportResolution{1080, 1080}, ExportResolution::story()}) {
        for (const CarouselFramework& framework : CarouselFramework::catalog()) {
            for (const CarouselFrameworkBrief& brief : briefs) {
                SCOPED_TRACE(rawValue(framework.id).toStdString());
                ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("P"));
                // Set before the slides are appended, because the envelope is what carries the
                // canvas size into the generation.
                envelope.state.project.resolution = resolution;
                ProjectMutations::appendSlides(framework, std::nullopt, true, brief, envelope);
                const auto validation = ProjectValidator().validate(envelope);
                // The streamed message is evaluated on failure only, so the error is not asked for
                // when the envelope is valid.
                EXPECT_TRUE(validation.hasValue())
                    << validation.error().description().toStdString();
                for (const Slide& slide : envelope.state.project.slides) {
                    for (const IconOverlay& icon : slide.iconOverlays) {
                        EXPECT_TRUE(IconVectorCatalog::definition(icon.provider, icon.symbolName))
                            << icon.symbolName.toStdString();
                        EXPECT_LE(icon.frame.height, 1);
                    }
                }
            }
        }
    }
}
