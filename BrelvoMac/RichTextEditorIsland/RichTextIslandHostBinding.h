#pragma once

#include <functional>

class RichTextEditorIslandView;
class RichTextIslandHost;

// Puts an island editor in the canvas's host: the host's layout feeds the island, the island's
// edits and end requests go to the host, and Ctrl+Z in the text runs the document's undo.
RichTextEditorIslandView* installRichTextEditorIsland(RichTextIslandHost& host,
                                                      std::function<void()> undo,
                                                      std::function<void()> redo);
