#pragma once

#include <QString>

#include "model/CarouselFramework.h"

namespace ProjectMutations {

// The accent colours of one framework's generated slides. The first eight are the accents of
// the roles they name (closing borrows `proof`); the after pair colours the example slide's
// after card; `lightStroke` outlines white cards on light slides.
struct FrameworkAccentPalette
{
    QString hook;
    QString value;
    QString example;
    QString proof;
    QString diagram;
    QString practical;
    QString transition;
    QString cta;
    QString afterFill;
    QString afterStroke;
    QString lightStroke;

    static FrameworkAccentPalette forFramework(CarouselFrameworkId id);
    bool operator==(const FrameworkAccentPalette&) const = default;
};

} // namespace ProjectMutations
