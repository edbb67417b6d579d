#include "model/ProjectMutationsSlides.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include "model/ImageLook.h"
#include "model/TextUtilities.h"

namespace ProjectMutations {

namespace {

QSet<QString> slideIds(const Project& project)
{
    return idsOf(project.slides);
}

// The text without its last path extension: "beach.final.jpg" gives "beach.final". A dot that
// starts the last path component does not begin an extension.
QString withoutPathExtension(const QString& text)
{
    const qsizetype componentStart = text.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot <= componentStart)
        return text;
    return text.left(dot);
}

} // namespace

qsizetype slideIndex(const Project& project, QStringView slideId)
{
    const SlideList& slides = project.slides;
    for (qsizetype i = 0; i < slides.size(); ++i) {
        if (slides.at(i).id == slideId)
            return i;
    }
    return -1;
}

Slide newSlide(const QString& id, const QString& title)
{
    Slide slide;
    slide.id = id;
    slide.title = title;
    slide.titleSize = 100;
    slide.captionSize = 100;
    slide.layout = SlideLayout::singleImage;
    slide.span = 1;
    slide.sourceType = SlideSourceType::local;
    slide.background = SlideBackground::solid(QStringLiteral("#FFFFFF"));
    slide.crop = CropSettings{0.5, 0.5, 1};
    slide.overlay = 0;
    slide.watermarkMode = WatermarkMode::inheritProject;
    slide.imageLook = ImageLook::neutral();
    slide.timing = SlideTiming{};
    return slide;
}

void selectSlide(const std::optional<QString>& id, ProjectEnvelope& envelope)
{
    if (!id) {
        envelope.state.selectedSlideId.reset();
        return;
    }
    if (slideIndex(envelope.state.project, *id) >= 0)
        envelope.state.selectedSlideId = *id;
}

void appendSlide(const std::optional<QString>& after, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const QString id = nextSlideId(slideIds(project));
    Slide slide = newSlide(id, QStringLiteral("Slide %1").arg(project.slides.size() + 1));
    const qsizetype afterIndex = after ? slideIndex(project, *after) : -1;
    if (afterIndex >= 0)
        project.slides.insert(afterIndex + 1, std::move(slide));
    else
        project.slides.append(std::move(slide));
    envelope.state.selectedSlideId = id;
}

std::optional<QString> duplicateSlide(const QString& id, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const qsizetype index = slideIndex(project, id);
    if (index < 0)
        return std::nullopt;
    Slide copy = std::as_const(project.slides).at(index);
    copy.id = nextSlideId(slideIds(project));
    QSet<QString> titles;
    for (const Slide& slide : std::as_const(project.slides))
        titles.insert(trimmedWhitespaceAndNewlines(slide.title));
    copy.title = duplicatedTitle(copy.title, titles);
    const QString newId = copy.id;
    project.slides.insert(index + 1, std::move(copy));
    envelope.state.selectedSlideId = newId;
    return newId;
}

void deleteSlide(const QString& id, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    if (project.slides.size() < 2)
        return;
    const qsizetype index = slideIndex(project, id);
    if (index < 0)
        return;
    project.slides.removeAt(index);
    std::optional<QString>& selected = envelope.state.selectedSlideId;
    if (selected && *selected == id)
        selected = std::as_const(project.slides).at(std::min(index, project.slides.size() - 1)).id;
}

void deleteSlide(const QString& id, const std::optional<QString>& selectedSlideId,
                 ProjectEnvelope& envelope)
{
    const Project& project = envelope.state.project;
    if (project.slides.size() < 2 || slideIndex(project, id) < 0)
        return;
    selectSlide(selectedSlideId, envelope);
    deleteSlide(id, envelope);
}

void moveSlides(const QSet<qint64>& fromOffsets, qint64 toOffset, ProjectEnvelope& envelope)
{
    Project& project = envelope.state.project;
    const qint64 count = project.slides.size();
    QList<qint64> positions;
    for (const qint64 position : fromOffsets) {
        if (position >= 0 && position < count)
            positions.append(position);
    }
    if (positions.isEmpty())
        return;
    std::sort(positions.begin(), positions.end());

    // The new order as positions of the old list: the rest, with the block inserted.
    QList<qint64> remaining;
    remaining.reserve(count);
    for (qint64 i = 0, next = 0; i < count; ++i) {
        if (next < positions.size() && positions.at(next) == i)
            ++next;
        else
            remaining.append(i);
    }
    const qint64 below = std::count_if(positions.cbegin(), positions.cend(),
                                       [toOffset](qint64 p) { return p < toOffset; });
    const qint64 insertion = std::clamp<qint64>(toOffset - below, 0, remaining.size());
    QList<qint64> order = remaining.mid(0, insertion);
    order.append(positions);
    order.append(remaining.mid(insertion));

    bool unchanged = true;
    for (qint64 i = 0; i < count && unchanged; ++i)
        unchanged = order.at(i) == i;
    if (unchanged)
        return;
    const SlideList slides = project.slides;
    SlideList moved;
    moved.reserve(count);
    for (const qint64 position : std::as_const(order))
        moved.append(slides.at(position));
    project.slides = std::move(moved);
}

QString slideTitle(const Asset& asset)
{
    QString name;
    if (asset.filename)
        name = *asset.filename;
    else if (asset.providerMetadata)
        name = asset.providerMetadata->providerPhotoId;
    else
        name = asset.id;
    const QString title = trimmedWhitespaceAndNewlines(withoutPathExtension(name));
    return title.isEmpty() ? QStringLiteral("Untitled Slide") : title;
}

QString duplicatedTitle(const QString& title, const QSet<QString>& takenTitles)
{
    // A copy of a copy counts on from the original's title instead of adding " Copy" again.
    static const QRegularExpression kCopySuffix(QStringLiteral(" Copy(?: [0-9]+)?$"));
    QString base = isBlank(title) ? QStringLiteral("Untitled Slide") : title;
    if (const QString original = QString(base).remove(kCopySuffix); !isBlank(original))
        base = original;
    const QString copy = base + QStringLiteral(" Copy");
    QString candidate = copy;
    for (qint64 n = 2; takenTitles.contains(trimmedWhitespaceAndNewlines(candidate)); ++n)
        candidate = copy + QLatin1Char(' ') + QString::number(n);
    return candidate;
}

} // namespace ProjectMutations
