#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "rendering/CollagePresetRegistry.h"

struct Project;
struct Slide;

// Where one slide falls in the numbered panels of the whole carousel, counted from 1.
struct CarouselPanelPosition
{
    QString slideId;
    qint64 slideIndex = 0;
    qint64 start = 1;
    qint64 end = 1;

    qint64 panelCount() const;
    QString rangeLabel() const;               // "3" or "3-5"
    QString displayLabel(qint64 total) const; // "Positions 3-5/12"

    bool operator==(const CarouselPanelPosition&) const = default;
};

// How many panels each slide occupies: split-focus slides and editorial-ribbon collages run
// across several, every other slide is one.
class CarouselPanelLayout
{
public:
    explicit CarouselPanelLayout(CollagePresetRegistry registry = CollagePresetRegistry::shared());

    qint64 panelCount(const Slide& slide) const; // at least 1
    QList<CarouselPanelPosition> positions(const Project& project) const;
    qint64 totalPanelCount(const Project& project) const; // 0 without slides
    std::optional<CarouselPanelPosition> position(const QString& slideId,
                                                  const Project& project) const;

private:
    CollagePresetRegistry m_registry;
};
