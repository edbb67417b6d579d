/*
 * Decides which frameworks the picker lists and which one counts as selected. The filter and the
 * search text together give the visible list, and setIntent and setSearchText each store their
 * value before moving a hidden selection. Reads go through selectedFramework, which applies the
 * same rule without changing the stored id, so a caller that writes the fields directly still gets
 * a visible framework.
 */
#include "BrelvoMac/Frameworks/FrameworkPickerState.h"

#include <QCoreApplication>

#include "model/JsonCoding.h"

namespace {

// One table serves both directions of the raw value conversion and the list of cases, so a new
// filter needs its row here as well as a case in intent().
const EnumRawEntry<FrameworkIntentFilter> kFilterTable[] = {
    {FrameworkIntentFilter::all, "all"},
    {FrameworkIntentFilter::educational, "educational"},
    {FrameworkIntentFilter::problemSolution, "problemSolution"},
    {FrameworkIntentFilter::comparison, "comparison"},
    {FrameworkIntentFilter::list, "list"},
    {FrameworkIntentFilter::narrative, "narrative"},
    {FrameworkIntentFilter::proof, "proof"},
};

} // namespace

QString rawValue(FrameworkIntentFilter filter)
{
    return enumToRaw(kFilterTable, filter);
}

std::optional<FrameworkIntentFilter> frameworkIntentFilterFromRawValue(QStringView raw)
{
    return enumFromRaw(kFilterTable, raw);
}

QList<FrameworkIntentFilter> allFrameworkIntentFilters()
{
    return enumAllCases(kFilterTable);
}

// Maps `all` to nullopt, which stands for no intent restriction. The switch has no default, so a
// compiler can warn about a filter left out; the last return covers values outside the enum.
std::optional<CarouselFrameworkIntent> intent(FrameworkIntentFilter filter)
{
    switch (filter) {
    case FrameworkIntentFilter::all:
        return std::nullopt;
    case FrameworkIntentFilter::educational:
        return CarouselFrameworkIntent::educational;
    case FrameworkIntentFilter::problemSolution:
        return CarouselFrameworkIntent::problemSolution;
    case FrameworkIntentFilter::comparison:
        return CarouselFrameworkIntent::comparison;
    case FrameworkIntentFilter::list:
        return CarouselFrameworkIntent::list;
    case FrameworkIntentFilter::narrative:
        return CarouselFrameworkIntent::narrative;
    case FrameworkIntentFilter::proof:
        return CarouselFrameworkIntent::proof;
    }
    return std::nullopt;
}

QString title(FrameworkIntentFilter filter)
{
    // A filter with an intent borrows that intent's display name, so `all` is the one title
    // written here.
    if (const auto matching = intent(filter))
        return displayName(*matching);
    return QCoreApplication::translate("FrameworkPicker", "All");
}

QList<CarouselFramework> FrameworkPickerState::visibleFrameworks() const
{
    return CarouselFramework::frameworks(intent(selectedIntent), searchText);
}

std::optional<CarouselFramework> FrameworkPickerState::selectedFramework() const
{
    const QList<CarouselFramework> visible = visibleFrameworks();
    for (const CarouselFramework& framework : visible) {
        if (framework.id == selectedFrameworkId)
            return framework;
    }
    if (visible.isEmpty())
        return std::nullopt;
    return visible.first();
}

CarouselFrameworkBriefExample FrameworkPickerState::briefExample() const
{
    const std::optional<CarouselFramework> selected = selectedFramework();
    // With an empty list the stored id still supplies an example, so there is one to show even
    // when a search matches nothing.
    return CarouselFramework::briefExample(selected ? selected->id : selectedFrameworkId);
}

void FrameworkPickerState::reconcileSelection()
{
    const QList<CarouselFramework> visible = visibleFrameworks();
    if (visible.isEmpty())
        return;
    for (const CarouselFramework& framework : visible) {
        if (framework.id == selectedFrameworkId)
            return;
    }
    // The earlier id is not remembered: if a search hides the selection and is then cleared, the
    // framework chosen here stays selected.
    selectedFrameworkId = visible.first().id;
}

void FrameworkPickerState::setIntent(FrameworkIntentFilter filter)
{
    selectedIntent = filter;
    reconcileSelection();
}

void FrameworkPickerState::setSearchText(const QString& text)
{
    searchText = text;
    reconcileSelection();
}

QString frameworkRowDetail(const CarouselFramework& framework)
{
    return displayName(framework.intent) + QStringLiteral(" - ") +
           QString::number(framework.slideCount()) +
           QCoreApplication::translate("FrameworkPicker", " slides");
}
