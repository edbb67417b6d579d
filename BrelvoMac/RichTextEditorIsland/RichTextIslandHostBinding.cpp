#include "BrelvoMac/RichTextEditorIsland/RichTextIslandHostBinding.h"

#include <QPointer>

#include "BrelvoMac/Canvas/RichTextIslandHost.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"

RichTextEditorIslandView* installRichTextEditorIsland(RichTextIslandHost& host,
                                                      std::function<void()> undo,
                                                      std::function<void()> redo)
{
    auto* island = new RichTextEditorIslandView();
    QPointer<RichTextIslandHost> guard(&host);
    island->onRichTextBlockChange = [guard](const RichTextBlock& block) {
        if (guard)
            guard->commit(block);
    };
    island->onRequestEndEditing = [guard] {
        if (guard)
            guard->requestEndEditing();
    };
    island->textEdit()->onUndo = std::move(undo);
    island->textEdit()->onRedo = std::move(redo);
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
