/*
 * Creates the editor view and joins it to the canvas's host in both directions. Edits are
 * committed to the host and the block it stored is shown again with the current layout, while the
 * host's signals push its block and layout into the view or reset it when editing ends. The
 * callbacks reach the host through a guarded pointer and do nothing once it is gone.
 */
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandHostBinding.h"

#include <QPointer>

#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"

namespace {

// The canvas's span inside the island, which is centred on it and at least 602 points wide.
QRectF canvasInIsland(const RichTextEditorIslandLayout& layout)
{
    // For a canvas 400 wide under an island 602 wide, x is -101, which gives a span starting at
    // 101 with a width of 602 - 202 = 400.
    const QRectF island = layout.islandRect;
    return QRectF(-island.x(), 0, island.width() + 2 * island.x(), island.height());
}

void show(RichTextEditorIslandView* island, const RichTextBlock& block,
          const RichTextEditorIslandLayout& layout)
{
    island->setToolbarRoom(canvasInIsland(layout));
    island->update(block, layout.textRect, layout.toolbarRect, layout.target.fontReferenceWidth);
}

} // namespace

RichTextEditorIslandView* installRichTextEditorIsland(RichTextIslandHost& host,
                                                      RichTextIslandWindowBindings bindings)
{
    auto* island = new RichTextEditorIslandView();
    QPointer<RichTextIslandHost> guard(&host);
    // Every edit settles on what the document stored, so each field shows the stored value.
    const auto settle = [guard, island](const std::optional<RichTextBlock>& stored) {
        // When the host returns no stored block, the view is left showing what it has.
        if (!guard || !stored)
            return;
        if (const std::optional<RichTextEditorIslandLayout> layout = guard->layout())
            show(island, *stored, *layout);
    };
    island->onRichTextBlockChange = [guard, settle](const RichTextBlock& block) {
        if (guard)
            settle(guard->commit(block));
    };
    island->onRichTextBlockTyped = [guard, settle](const RichTextBlock& block,
                                                   const TypingUndoEdit& typed) {
        if (guard)
            settle(guard->commit(block, typed));
    };
    island->onRequestEndEditing = [guard] {
        if (guard)
            guard->requestEndEditing();
    };
    island->textEdit()->onEscape = [guard] {
        if (guard)
            guard->leaveEditing();
    };
    island->textEdit()->onUndo = std::move(bindings.undo);
    island->textEdit()->onRedo = std::move(bindings.redo);
    // The window may leave this callback empty, so it is tested before each call.
    island->onSelectionChange = [guard, write = std::move(bindings.selectionChanged)](
                                    const std::optional<RichTextInlineSelection>& selection) {
        // Nothing is written once editing has ended.
        if (guard && guard->isEditing() && write)
            write(selection);
    };
    const auto follow = [guard, island] {
        if (!guard)
            return;
        if (const std::optional<RichTextEditorIslandLayout> layout = guard->layout())
            show(island, layout->target.richTextBlock, *layout);
    };
    QObject::connect(&host, &RichTextIslandHost::islandChanged, island, follow);
    QObject::connect(&host, &RichTextIslandHost::editingEnded, island,
                     [island] { island->reset(); });
    host.setIslandWidget(island);
    // The signal only tells of later changes, so the first fill is done by hand. Without a layout
    // it does nothing, and the view waits for the signal.
    follow();
    return island;
}
