/*
 * Opens a workspace window on the generated slide and drives a repeatable edit through its editor.
 * The edit keeps its own copy of the shape but only a reference to the window, so the window must
 * outlive it.
 */
#include "tools/bench/ManyShapesWindow.h"

#include <QApplication>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "tools/bench/ManyShapesFixture.h"

namespace ManyShapesWindow {

std::unique_ptr<NativeWorkspaceView> shown(int shapes)
{
    ProjectDocumentContents contents;
    contents.envelope = ManyShapesFixture::envelope(shapes);
    auto window = std::make_unique<NativeWorkspaceView>(
        std::make_unique<CarouselProjectDocument>(contents, QString(), false));
    window->setInteractive(false);
    window->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return window;
}

// Needs at least one shape, as at() requires a valid index; 10,000 shapes give index 5,000.
ShapeEdit::ShapeEdit(NativeWorkspaceView& window)
    : m_window(window)
    , m_index(window.document().project().slides.at(0).shapeOverlays.size() / 2)
    , m_shape(window.document().project().slides.at(0).shapeOverlays.at(m_index))
{}

void ShapeEdit::operator()()
{
    // Steps 0, 1, 2 give 0.6, 0.5, 0.6, so consecutive calls never set the same value.
    m_shape.opacity = m_step++ % 2 ? 0.5 : 0.6;
    m_window.editor().setShapeOverlay(m_shape, m_shape.id, ManyShapesFixture::kSlideId);
    QApplication::processEvents();
}

bool ShapeEdit::reachedDocument() const
{
    return m_window.document().project().slides.at(0).shapeOverlays.at(m_index).opacity ==
           m_shape.opacity;
}

} // namespace ManyShapesWindow
