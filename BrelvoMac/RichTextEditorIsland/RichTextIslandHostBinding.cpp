#include "BrelvoMac/RichTextEditorIsland/RichTextIslandHostBinding.h"

#include <QPointer>

#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"

RichTextEditorIslandView* installRichTextEditorIsland(RichTextIslandHost& host,
                                                      RichTextIslandWindowBindings bindings)
{
    auto* island = new RichTextEditorIslandView();
    QPointer<RichTextIslandHost> guard(&host);
    // Every edit settles on what the document stored, so each field shows the stored value.
    const auto settle = [guard, island](const std::optional<RichTextBlock>& stored) {
        if (!guard || !stored)
            return;
        if (const std::optional<RichTextEditorIslandLayout> layout = guard->layout())
            island->update(*stored, layout->textRect, layout->toolbarRect,
                           layout->target.fontReferenceWidth);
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
    island->textEdit()->onUndo = std::move(bindings.undo);
    island->textEdit()->onRedo = std::move(bindings.redo);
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
            island->update(layout->target.richTextBlock, layout->textRect, layout->toolbarRect,
                           layout->target.fontReferenceWidth);
    };
    QObject::connect(&host, &RichTextIslandHost::islandChanged, island, follow);
    QObject::connect(&host, &RichTextIslandHost::editingEnded, island,
                     [island] { island->reset(); });
    host.setIslandWidget(island);
    follow();
    return island;
}
