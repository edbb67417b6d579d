/*
 * Converts inspector scopes to and from the fixed strings they are stored as, and gives each its
 * translated title. Parsing keeps no table of its own: it walks the scope list and compares each
 * entry's stored string, so the list and both switches must cover the same scopes.
 */
#include "BrelvoMac/Inspector/InspectorScope.h"

#include <QCoreApplication>

QString rawValue(InspectorScope scope)
{
    switch (scope) {
    case InspectorScope::project:
        return QStringLiteral("project");
    case InspectorScope::slide:
        return QStringLiteral("slide");
    case InspectorScope::image:
        return QStringLiteral("image");
    case InspectorScope::text:
        return QStringLiteral("text");
    case InspectorScope::media:
        return QStringLiteral("media");
    case InspectorScope::motion:
        return QStringLiteral("motion");
    case InspectorScope::export_:
        return QStringLiteral("export");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it stores as the
    // scope that unknown strings also resolve to.
    return QStringLiteral("slide");
}

std::optional<InspectorScope> inspectorScopeFromRawValue(QStringView raw)
{
    // A scope missing from the list could be written by `rawValue` but not read back. The
    // comparison is case-sensitive: "text" gives the text scope, "Text" gives nothing.
    for (InspectorScope scope : allInspectorScopes()) {
        if (raw == rawValue(scope))
            return scope;
    }
    return std::nullopt;
}

InspectorScope resolvedInspectorScope(QStringView raw)
{
    return inspectorScopeFromRawValue(raw).value_or(InspectorScope::slide);
}

QString title(InspectorScope scope)
{
    switch (scope) {
    case InspectorScope::project:
        return QCoreApplication::translate("InspectorScope", "Project");
    case InspectorScope::slide:
        return QCoreApplication::translate("InspectorScope", "Slide");
    case InspectorScope::image:
        return QCoreApplication::translate("InspectorScope", "Image");
    case InspectorScope::text:
        return QCoreApplication::translate("InspectorScope", "Text");
    case InspectorScope::media:
        return QCoreApplication::translate("InspectorScope", "Media");
    case InspectorScope::motion:
        return QCoreApplication::translate("InspectorScope", "Motion");
    case InspectorScope::export_:
        return QCoreApplication::translate("InspectorScope", "Export");
    }
    return {};
}

QList<InspectorScope> allInspectorScopes()
{
    return {InspectorScope::project, InspectorScope::slide, InspectorScope::image,
            InspectorScope::text,    InspectorScope::media, InspectorScope::motion,
            InspectorScope::export_};
}
