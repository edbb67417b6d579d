#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/CarouselFramework.h"

// The picker's intent filter: every intent, or one.
enum class FrameworkIntentFilter {
    all,
    educational,
    problemSolution,
    comparison,
    list,
    narrative,
    proof
};
QString rawValue(FrameworkIntentFilter filter);
std::optional<FrameworkIntentFilter> frameworkIntentFilterFromRawValue(QStringView raw);
QList<FrameworkIntentFilter> allFrameworkIntentFilters();
QString title(FrameworkIntentFilter filter);
std::optional<CarouselFrameworkIntent> intent(FrameworkIntentFilter filter);

// What the create-from-framework sheet holds while it is open, and the decisions it derives.
// Derived values are recomputed on every read; the catalog has seven entries.
struct FrameworkPickerState
{
    CarouselFrameworkId selectedFrameworkId = CarouselFrameworkId::hookValueCTA;
    FrameworkIntentFilter selectedIntent = FrameworkIntentFilter::all;
    QString searchText; // as typed
    CarouselFrameworkBrief brief;

    QList<CarouselFramework> visibleFrameworks() const;
    // The selected framework when visible, else the first visible one; none for an empty list.
    std::optional<CarouselFramework> selectedFramework() const;
    CarouselFrameworkBriefExample briefExample() const;
    // After a filter or query change: a hidden selection moves to the first visible framework;
    // an empty list keeps it.
    void reconcileSelection();
    void setIntent(FrameworkIntentFilter filter);
    void setSearchText(const QString& text);
    void useExample() { brief = briefExample().brief(); }

    bool operator==(const FrameworkPickerState&) const = default;
};

// "Educational - 5 slides"
QString frameworkRowDetail(const CarouselFramework& framework);
