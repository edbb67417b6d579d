#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CanvasComponent.h"
#include "model/CanvasSelection.h"
#include "model/Slide.h"

// The decisions of the component list surfaces, apart from their widgets.
namespace ComponentLibrarySurfaces {

enum class Scope { project, global };
QString rawValue(Scope scope);
std::optional<Scope> scopeFromRawValue(QStringView raw);
QString title(Scope scope);

// "2 project components · 1 global component".
QString subtitle(qsizetype projectCount, qsizetype globalCount);

// What the Global mode says while the library file does not load: the store's description of
// the failure and the file's path, in one sentence that ends with one full stop.
struct LoadFailureNotice
{
    QString title;
    QString message;
    bool operator==(const LoadFailureNotice&) const = default;
};
LoadFailureNotice globalLoadFailureNotice(const QString& description, const QString& filePath);

// The slide's first object group whose existing members, in member order, are exactly the
// selection's existing objects in selection order; two objects at least.
std::optional<CanvasObjectGroup> selectedObjectGroup(const Slide* slide,
                                                     const CanvasObjectSelectionSet& selection);

struct TemplateReplacementRequest
{
    QString componentId;
    QString componentName;
    QString objectGroupId;
    QString objectGroupName;
    QString slideId;
    QString slideTitle;
    bool operator==(const TemplateReplacementRequest&) const = default;
};
QString templateReplacementMessage(const std::optional<TemplateReplacementRequest>& request);

// The inserted objects as the window's selection, each once, in order.
QList<CanvasSelection> insertedSelection(const QList<CanvasObjectReference>& members,
                                         const QString& slideId);

// An id the list no longer holds is dropped.
std::optional<QString> keptId(const std::optional<QString>& id,
                              const QList<CanvasComponent>& components);
// The details toggle: the same id closes the card, another opens it.
std::optional<QString> toggledId(const std::optional<QString>& inspected, const QString& id);

} // namespace ComponentLibrarySurfaces
