/*
 * Describes the result of checking a carousel's slides for storytelling roles: entries for the
 * slides, findings in words, and role tallies. build() makes the whole result from a Project, and
 * the types compare by value.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "model/Project.h"
#include "model/SlideRole.h"

enum class CarouselPlanEntryStatus { planned, missingRole, needsReview };
QString rawValue(CarouselPlanEntryStatus status);
// The optional leaves room for text that names no status.
std::optional<CarouselPlanEntryStatus> carouselPlanEntryStatusFromRawValue(QStringView raw);
QString displayName(CarouselPlanEntryStatus status);

struct CarouselPlanEntry
{
    QString id;       // the slide's
    qint64 index = 0; // from 1
    QString title;
    // Empty means no role, which is distinct from every SlideRole value.
    std::optional<SlideRole> role;
    CarouselPlanEntryStatus status = CarouselPlanEntryStatus::planned;
    QStringList recommendations; // empty or one

    bool operator==(const CarouselPlanEntry&) const = default;
};

struct CarouselPlanFinding
{
    enum class Severity { info, warning };

    QString id;
    Severity severity = Severity::info;
    QString title;
    QString message;

    bool operator==(const CarouselPlanFinding&) const = default;
};
QString rawValue(CarouselPlanFinding::Severity severity);

// An audit of a carousel's storytelling roles, computed afresh from a project and never stored.
struct CarouselPlanAnalysis
{
    QList<CarouselPlanEntry> entries;
    QList<CarouselPlanFinding> findings;
    qint64 assignedRoleCount = 0;
    QHash<SlideRole, qint64> roleCounts; // only roles some slide has

    static CarouselPlanAnalysis build(const Project& project);
    // A role without a key counts as 0, and the lookup adds no key, so asking for a count cannot
    // change how two analyses compare.
    qint64 count(SlideRole role) const { return roleCounts.value(role, 0); }

    bool operator==(const CarouselPlanAnalysis&) const = default;
};
