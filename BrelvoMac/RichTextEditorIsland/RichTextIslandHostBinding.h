#pragma once

#include <functional>
#include <optional>

#include "model/RichTextInlineStyleEngine.h"

class RichTextEditorIslandView;
class RichTextIslandHost;

struct RichTextIslandWindowBindings
{
    std::function<void()> undo;
    std::function<void()> redo;
    // The island's selection, each time it changes while a block is edited.
    std::function<void(const std::optional<RichTextInlineSelection>&)> selectionChanged;
};

// Puts an island editor in the canvas's host: the host's layout feeds the island, the island's
// edits and end requests go to the host, Ctrl+Z in the text runs the document's undo and the
// selection goes to the window.
RichTextEditorIslandView* installRichTextEditorIsland(RichTextIslandHost& host,
                                                      RichTextIslandWindowBindings bindings);
