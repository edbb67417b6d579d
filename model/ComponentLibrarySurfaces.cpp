/*
 * Decides what the component list shows and selects, as free functions that keep no state. Some
 * word the scopes, counts, load failure and replacement prompt; the others work out a selection or
 * an id from the lists passed in. The selection functions build on CanvasObjectSelectionSet and
 * CanvasSelection, and nullopt stands for nothing selected or nothing open.
 */
#include "model/ComponentLibrarySurfaces.h"

#include <QCoreApplication>

#include "model/CanvasObjectLookup.h"
#include "model/TextUtilities.h"

namespace ComponentLibrarySurfaces {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentLibrarySurfaces", text);
}

} // namespace

QString rawValue(Scope scope)
{
    return scope == Scope::project ? QStringLiteral("project") : QStringLiteral("global");
}

// Undoes rawValue(). The match is exact and minds case, so "Project" gives nullopt.
std::optional<Scope> scopeFromRawValue(QStringView raw)
{
    if (raw == u"project")
        return Scope::project;
    if (raw == u"global")
        return Scope::global;
    return std::nullopt;
}

QString title(Scope scope)
{
    return scope == Scope::project ? tr("Project") : tr("Global");
}

// The singular is for exactly 1; zero takes the plural, as in "0 project components".
QString subtitle(qsizetype projectCount, qsizetype globalCount)
{
    const QString project = projectCount == 1 ? tr("1 project component")
                                              : tr("%1 project components").arg(projectCount);
    const QString global =
        globalCount == 1 ? tr("1 global component") : tr("%1 global components").arg(globalCount);
    return project + QStringLiteral(" \u00B7 ") + global;
}

LoadFailureNotice globalLoadFailureNotice(const QString& description, const QString& filePath)
{
    // Whitespace goes first, so a full stop followed by a newline is at the end when it is to be
    // removed. The sentence below adds its own.
    const QString reason = withoutFinalFullStop(trimmedWhitespaceAndNewlines(description));
    return {tr("Global Library Not Loaded"),
            tr("The global component library could not be loaded from \u201C%1\u201D: %2. Fix or "
               "remove that file to use global components again.")
                .arg(filePath, reason)};
}

std::optional<CanvasObjectGroup> selectedObjectGroup(const Slide* slide,
                                                     const CanvasObjectSelectionSet& selection)
{
    if (!slide)
        return std::nullopt;
    // Dropping selections of objects that are gone keeps them from spoiling the match, and the
    // minimum of two is counted on what remains.
    const CanvasObjectSelectionSet cleaned = selection.removingInvalidSelections(slide);
    if (cleaned.count() < 2)
        return std::nullopt;
    // Built once and shared by all groups of the slide.
    const CanvasObjectLookup lookup(*slide);
    for (const CanvasObjectGroup& group : slide->objectGroups) {
        if (CanvasObjectSelectionSet::objectGroup(group, *slide, lookup).selections ==
            cleaned.selections)
            return group;
    }
    return std::nullopt;
}

QString templateReplacementMessage(const std::optional<TemplateReplacementRequest>& request)
{
    if (!request)
        return tr("Existing slide instances will not change.");
    // The three names go in with one arg() call, so a "%2" inside a component's name is left as
    // text and not filled in.
    return tr("Future insertions of \"%1\" will use objects from \"%2\" on \"%3\". Existing slide "
              "instances will not change.")
        .arg(request->componentName, request->objectGroupName, request->slideTitle);
}

QList<CanvasSelection> insertedSelection(const QList<CanvasObjectReference>& members,
                                         const QString& slideId)
{
    QList<CanvasSelection> selections;
    for (const CanvasObjectReference& member : members) {
        // The first occurrence sets the place; a repeated member is passed over.
        const CanvasSelection selection = CanvasSelection::object(member, slideId);
        if (!selections.contains(selection))
            selections.append(selection);
    }
    return selections;
}

std::optional<QString> keptId(const std::optional<QString>& id,
                              const QList<CanvasComponent>& components)
{
    if (!id)
        return std::nullopt;
    for (const CanvasComponent& component : components) {
        if (component.id == *id)
            return id;
    }
    return std::nullopt;
}

// With nothing open, the empty optional equals no id, so the card opens. With "a" open, "a" closes
// it and "b" replaces it.
std::optional<QString> toggledId(const std::optional<QString>& inspected, const QString& id)
{
    if (inspected == id)
        return std::nullopt;
    return id;
}

} // namespace ComponentLibrarySurfaces
