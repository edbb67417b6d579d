/*
 * Turns a framework and a brief into slides and puts them into the project held by the envelope.
 * The slides are all generated before the project changes, then they replace the untouched first
 * slide or are inserted as one block. Selection and credits are updated last, from the finished
 * slide list.
 */
#include "model/FrameworkCarouselComposer.h"

#include "model/FrameworkAccentPalette.h"
#include "model/FrameworkFallbackCopywriter.h"
#include "model/FrameworkSlideLayoutFactory.h"
#include "model/ProjectMutationsSlides.h"
#include "model/PublicationCreditBuilder.h"

namespace ProjectMutations {

namespace {

// The slide a new project starts with, under the given id.
Slide placeholderSlide(const QString& id)
{
    return newSlide(id, QStringLiteral("First slide"));
}

// The slide must be the only one, must be the named slide if one is named, and must equal a
// freshly built placeholder with its id; a changed title, for example, keeps it.
bool canReplaceInitialPlaceholder(const std::optional<QString>& after, const Project& project)
{
    if (project.slides.size() != 1)
        return false;
    const Slide& only = project.slides.first();
    if (after && *after != only.id)
        return false;
    return only == placeholderSlide(only.id);
}

Slide generatedSlide(const QString& id, const CarouselFrameworkSlideTemplate& slideTemplate,
                     const CarouselFrameworkBrief& brief, const FrameworkAccentPalette& palette,
                     const Project& project)
{
    Slide slide = newSlide(id, frameworkSlideTitle(slideTemplate, brief));
    slide.role = slideTemplate.role;
    slide.textBlocks = frameworkTextBlocks(slideTemplate, brief);
    // This order covers the text blocks alone, so the slide has one while the visual defaults are
    // applied. It is rebuilt afterwards to take in the shapes, media and icons.
    slide.canvasObjectOrder = Slide::legacyCanvasObjectOrder(slide.textBlocks, {}, {}, {}, {});
    applyFrameworkRoleVisualDefaults(slide, project, slideTemplate, brief, palette);
    slide.canvasObjectOrder =
        Slide::legacyCanvasObjectOrder(slide.textBlocks, slide.richTextBlocks, slide.shapeOverlays,
                                       slide.mediaOverlays, slide.iconOverlays);
    return slide;
}

} // namespace

QList<QString> appendSlides(const CarouselFramework& framework, const std::optional<QString>& after,
                            bool replacingInitialPlaceholder, const CarouselFrameworkBrief& brief,
                            ProjectEnvelope& envelope)
{
    if (framework.templates.isEmpty())
        return {};
    Project& project = envelope.state.project;
    const bool replacing =
        replacingInitialPlaceholder && canReplaceInitialPlaceholder(after, project);
    // A replaced placeholder goes away, so its id is free for the new slides.
    QSet<QString> taken = replacing ? QSet<QString>() : idsOf(project.slides);

    const FrameworkAccentPalette palette = FrameworkAccentPalette::forFramework(framework.id);
    QList<Slide> created;
    QList<QString> ids;
    for (const CarouselFrameworkSlideTemplate& slideTemplate : framework.templates) {
        const QString id = nextSlideId(taken);
        taken.insert(id);
        created.append(generatedSlide(id, slideTemplate, brief, palette, project));
        ids.append(id);
    }

    if (replacing) {
        project.slides = created;
    } else {
        // An id that matches no slide is handled like no id: the slides go to the end. After a
        // slide at index 1, three new ones land at 2, 3 and 4, in template order.
        const qsizetype afterIndex = after ? slideIndex(project, *after) : -1;
        const qsizetype insertAt = afterIndex >= 0 ? afterIndex + 1 : project.slides.size();
        for (qsizetype i = 0; i < created.size(); ++i)
            project.slides.insert(insertAt + i, created.at(i));
    }
    envelope.state.selectedSlideId = ids.first();
    project.publicationCredits = PublicationCreditBuilder::creditsForProjectLibrary(project);
    return ids;
}

} // namespace ProjectMutations
