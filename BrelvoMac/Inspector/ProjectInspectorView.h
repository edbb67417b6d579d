#pragma once

#include <QHash>
#include <QWidget>

#include <optional>

#include "BrelvoMac/Inspector/InspectorContext.h"
#include "BrelvoMac/Inspector/InspectorScopeRules.h"
#include "BrelvoMac/Inspector/InspectorSectionPlan.h"

class InspectorSectionWidget;
class QButtonGroup;
class QScrollArea;
class QVBoxLayout;

// The inspector column of a document window: the scope picker, then the sections of the
// chosen scope. It keeps no document state; the chosen scope lives in the window's state
// ("inspectorScope"), read through the context and written through `storeScope`.
class ProjectInspectorView : public QWidget
{
    Q_OBJECT

public:
    // Stores a scope's raw value in the window's state. Only this column reads it, so storing
    // it refreshes nothing else.
    using ScopeStore = std::function<void(const QString& rawValue)>;

    explicit ProjectInspectorView(ScopeStore storeScope, QWidget* parent = nullptr);

    // Called on every refresh of the window's views, with the stored scope's raw value. The
    // first call only records the selection; later ones apply the automatic scope changes.
    void refresh(InspectorContext context, const QString& scopeRawValue);

    InspectorScope currentScope() const { return m_scope; }
    // As if the user picked a segment.
    void chooseScope(InspectorScope scope);
    // The built section of a kind, when the current scope shows it.
    InspectorSectionWidget* visibleSection(InspectorSectionKind kind) const;
    QList<InspectorSectionKind> visibleSections() const { return m_shown; }
    // Shows the scope, scrolls to the section and puts the keyboard on its first control.
    void openSection(InspectorScope scope, InspectorSectionKind kind);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showScope();
    void updatePicker();
    // Before the sections of the scope left are hidden: the focus in one of them moves to the
    // picker.
    void keepFocusInPicker(const QList<InspectorSectionKind>& wanted);
    // Scrolls the column so that the section's heading shows, unless it already does.
    void revealSection(InspectorSectionKind kind);
    InspectorSectionWidget* section(InspectorSectionKind kind);

    ScopeStore m_storeScope;
    InspectorContext m_context;
    InspectorScope m_scope = InspectorScope::slide;
    std::optional<InspectorScope> m_shownScope;
    std::optional<InspectorWatchedSelection> m_watched;
    QButtonGroup* m_picker = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_stack = nullptr;
    QHash<InspectorSectionKind, InspectorSectionWidget*> m_sections;
    QList<InspectorSectionKind> m_shown;
};
