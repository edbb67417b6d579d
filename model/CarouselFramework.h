#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "model/SlideRole.h"

// What a carousel framework is for.
enum class CarouselFrameworkIntent {
    educational,
    problemSolution,
    comparison,
    list,
    narrative,
    proof
};
QString rawValue(CarouselFrameworkIntent intent);
std::optional<CarouselFrameworkIntent> carouselFrameworkIntentFromRawValue(QStringView raw);
QList<CarouselFrameworkIntent> allCarouselFrameworkIntents();
QString displayName(CarouselFrameworkIntent intent);

enum class CarouselFrameworkId {
    hookValueCTA,
    problemFix,
    comparison,
    tutorial,
    compilation,
    story,
    caseStudy
};
QString rawValue(CarouselFrameworkId id);
std::optional<CarouselFrameworkId> carouselFrameworkIdFromRawValue(QStringView raw);
QList<CarouselFrameworkId> allCarouselFrameworkIds();

inline size_t qHash(CarouselFrameworkIntent value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(CarouselFrameworkId value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

struct CarouselFrameworkSlideTemplate
{
    SlideRole role = SlideRole::hook;
    QString title;
    std::optional<QString> caption; // what the slide must do
    // A diagram's two cards, left and right; "Option A" and "Option B" when there are none.
    QStringList cardLabels = {};

    bool operator==(const CarouselFrameworkSlideTemplate&) const = default;
};

// The user's short brief that fills generated slides. Fields are kept as typed.
struct CarouselFrameworkBrief
{
    QString topic;
    QString audience;
    QString goal;
    QString offer;
    QString proof;
    QString tone;

    // Every field blank after trimming white space and line breaks.
    bool isEmpty() const;
    bool operator==(const CarouselFrameworkBrief&) const = default;
};

struct CarouselFrameworkBriefExample
{
    QString summary;
    QString topic;
    QString audience;
    QString goal;
    QString offer;
    QString proof;
    QString tone;

    // The example as a brief; the summary is dropped.
    CarouselFrameworkBrief brief() const;
    bool operator==(const CarouselFrameworkBriefExample&) const = default;
};

// A named storytelling sequence of slide templates. The catalog is fixed and built once.
struct CarouselFramework
{
    using ID = CarouselFrameworkId;

    ID id = ID::hookValueCTA;
    QString name;
    CarouselFrameworkIntent intent = CarouselFrameworkIntent::educational;
    QString useCase;
    QString strategicBasis;
    QString summary;
    QList<CarouselFrameworkSlideTemplate> templates;

    qsizetype slideCount() const { return templates.size(); }
    CarouselFrameworkBriefExample briefExample() const { return briefExample(id); }

    // The seven frameworks in catalog order.
    static const QList<CarouselFramework>& catalog();
    static std::optional<CarouselFramework> framework(ID id);
    // Catalog order; no intent keeps every intent; a query that normalises to nothing matches
    // all. The query matches as one contiguous run of the normalised search text.
    static QList<CarouselFramework> frameworks(std::optional<CarouselFrameworkIntent> intent,
                                               QStringView query);
    static CarouselFrameworkBriefExample briefExample(ID id);

    // Name, intent, use case, basis, summary and every template's title, role and caption,
    // normalised for matching.
    QString searchText() const;

    bool operator==(const CarouselFramework&) const = default;
};
