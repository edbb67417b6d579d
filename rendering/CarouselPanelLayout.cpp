#include "rendering/CarouselPanelLayout.h"

#include <algorithm>
#include <limits>

#include "model/Project.h"

namespace {

// Spans are stored numbers: keep running panel numbers far from overflow whatever a file holds.
constexpr qint64 kMaximumPanelNumber = std::numeric_limits<qint64>::max() / 4;

} // namespace

qint64 CarouselPanelPosition::panelCount() const
{
    return std::max<qint64>(end - start + 1, 1);
}

QString CarouselPanelPosition::rangeLabel() const
{
    if (start == end)
        return QString::number(start);
    return QString::number(start) + u'-' + QString::number(end);
}

QString CarouselPanelPosition::displayLabel(qint64 total) const
{
    return QStringLiteral("Positions ") + rangeLabel() + u'/' + QString::number(total);
}

CarouselPanelLayout::CarouselPanelLayout(CollagePresetRegistry registry)
    : m_registry(std::move(registry))
{}

qint64 CarouselPanelLayout::panelCount(const Slide& slide) const
{
    switch (slide.layout) {
    case SlideLayout::splitFocus:
        return std::clamp<qint64>(slide.span, 1, kMaximumPanelNumber);
    case SlideLayout::collage: {
        const CollageLayoutID layout = m_registry.layoutID(slide.collagePreset, slide.span);
        if (layout != CollageLayoutID::editorialRibbon)
            return 1;
        const CollagePresetDefinition definition =
            m_registry.definition(slide.collagePreset, layout);
        if (definition.fixedSpan)
            return std::clamp<qint64>(*definition.fixedSpan, 1, kMaximumPanelNumber);
        const qint64 minimum = definition.minimumSpan && *definition.minimumSpan >= 2
                                   ? std::min(*definition.minimumSpan, kMaximumPanelNumber)
                                   : 1;
        return std::min(std::max<qint64>(minimum, CollagePresetRegistry::maximumSpan),
                        std::max(minimum, slide.span));
    }
    case SlideLayout::cover:
    case SlideLayout::singleImage:
    case SlideLayout::title:
    case SlideLayout::credits:
        break;
    }
    return 1;
}

QList<CarouselPanelPosition> CarouselPanelLayout::positions(const Project& project) const
{
    QList<CarouselPanelPosition> result;
    result.reserve(project.slides.size());
    qint64 next = 1;
    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        const Slide& slide = project.slides[i];
        const qint64 count = panelCount(slide);
        // An absurd project saturates at the last representable panel rather than overflowing.
        const qint64 end =
            count - 1 > kMaximumPanelNumber - next ? kMaximumPanelNumber : next + count - 1;
        result.append(CarouselPanelPosition{slide.id, i, next, end});
        next = std::min(end + 1, kMaximumPanelNumber);
    }
    return result;
}

qint64 CarouselPanelLayout::totalPanelCount(const Project& project) const
{
    const QList<CarouselPanelPosition> all = positions(project);
    return all.isEmpty() ? 0 : all.last().end;
}

std::optional<CarouselPanelPosition> CarouselPanelLayout::position(const QString& slideId,
                                                                   const Project& project) const
{
    for (const CarouselPanelPosition& position : positions(project))
        if (position.slideId == slideId)
            return position;
    return std::nullopt;
}
