/*
 * Builds a real document window around a copied envelope, so a test can click a scope button,
 * fetch the section it reveals, and then read the slide or the undo history.
 */
#pragma once

#include <QToolButton>

#include <memory>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Inspector/InspectorSectionPlan.h"
#include "BrelvoMac/Inspector/InspectorSectionWidget.h"
#include "BrelvoMac/Inspector/ProjectInspectorView.h"
#include "BrelvoMac/NativeWorkspaceView.h"

// A shown, non-interactive document window over an envelope, for driving its inspector.
struct InspectorWindow
{
    std::unique_ptr<NativeWorkspaceView> window;

    explicit InspectorWindow(const ProjectEnvelope& envelope)
    {
        ProjectDocumentContents contents;
        contents.envelope = envelope;
        auto document = std::make_unique<CarouselProjectDocument>(contents, QString(), false);
        window = std::make_unique<NativeWorkspaceView>(std::move(document));
        window->setInteractive(false);
        window->resize(1440, 900);
        window->show();
    }
    // Picks the scope and returns its shown section of the kind.
    template <typename Section = InspectorSectionWidget>
    Section* section(const QString& scope, InspectorSectionKind kind)
    {
        // The scope is a raw value such as media, which completes the button's object name; the
        // button must exist, as it is clicked at once.
        window->inspectorView()
            ->findChild<QToolButton*>(QStringLiteral("inspectorScope-") + scope)
            ->click();
        // Null when the section shown for the kind is not a Section.
        return dynamic_cast<Section*>(window->inspectorView()->visibleSection(kind));
    }
    const Slide& slide() const { return window->document().project().slides.at(0); }
    UndoManager& undo() { return window->undoManager(); }
};
