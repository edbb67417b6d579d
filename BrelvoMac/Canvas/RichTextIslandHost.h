#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

#include "canvas/RichTextCanvasEditorIsland.h"
#include "model/TypingUndoCoalescer.h"

class InteractiveSlideCanvas;
class QWidget;

// Hosts the in-place rich-text editor ("the island") over the slide canvas while the window's
// editingRichTextBlockId names a block of the shown slide.
//
// The island is max(canvas width, 602) points wide, so it is a child of the scroll area's
// viewport, not of the canvas, and may overhang the canvas on both sides. The host computes the
// layout (RichTextEditorIslandLayout: the island's rectangle, the text and toolbar rectangles
// top-left and bottom-left), keeps the widget placed over the canvas as it is refreshed,
// scrolled or resized, and hides it while there is nothing to edit.
//
// Use:
//   host->setIslandWidget(editor);        // parented to the viewport, placed at islandGeometry()
//   connect(host, &RichTextIslandHost::islandChanged, ...); // re-read layout() and lay out
//   host->commit(editedBlock);            // "Edit Rich Text Block", nothing when unchanged
//   host->requestEndEditing();            // clears the edited id and the inline selection
//   connect(host, &RichTextIslandHost::editingEnded, ...);  // the island must go
// The widget stays owned by the host's viewport until clearIslandWidget() hands it back
// (unparented, hidden) to the caller.
class RichTextIslandHost : public QObject
{
    Q_OBJECT

public:
    RichTextIslandHost(InteractiveSlideCanvas* canvas, QWidget* viewport,
                       QObject* parent = nullptr);

    // The island over the canvas now, or none (no edited block, final mode, a turned block,
    // a block wholly off the canvas).
    std::optional<RichTextEditorIslandLayout> layout() const;
    bool isEditing() const { return m_layout.has_value(); }
    // The island's rectangle in the viewport's coordinates; empty without a layout.
    QRect islandGeometry() const;

    void setIslandWidget(QWidget* widget);
    QWidget* clearIslandWidget();
    QWidget* islandWidget() const { return m_widget; }

    // The island's two callbacks.
    // With `typing`, a keystroke that continues a burst of typing joins its undo step. Returns
    // the block as stored, which the island shows even when the store left the document as it
    // was (a clamped value brings no refresh).
    std::optional<RichTextBlock> commit(const RichTextBlock& block,
                                        const std::optional<TypingUndoEdit>& typing = std::nullopt);
    void requestEndEditing();
    // Escape in the editor: editing ends and the canvas takes the keyboard again.
    void leaveEditing();

    // Re-reads the layout and places the widget; the canvas and the scroll area call it.
    void update();

signals:
    // The layout changed (another block, text or place); the island re-reads layout().
    void islandChanged();
    // Editing ended, whatever ended it; the island is hidden.
    void editingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<InteractiveSlideCanvas> m_canvas;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_widget;
    std::optional<RichTextEditorIslandLayout> m_layout;
};
