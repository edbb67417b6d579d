#pragma once

// A document window on the slide of many shapes, and the one edit its benchmarks time.

#include <memory>

#include "model/ShapeOverlay.h"

class NativeWorkspaceView;

namespace ManyShapesWindow {

// Shown, asking nothing, with its first events handled.
std::unique_ptr<NativeWorkspaceView> shown(int shapes);

// Each call sets the middle shape's opacity to the other of two values through the document
// editor, then lets the window refresh.
class ShapeEdit
{
public:
    explicit ShapeEdit(NativeWorkspaceView& window);

    void operator()();
    // Whether the document holds the last edit.
    bool reachedDocument() const;

private:
    NativeWorkspaceView& m_window;
    qsizetype m_index = 0;
    ShapeOverlay m_shape;
    int m_step = 0;
};

} // namespace ManyShapesWindow
