#pragma once

#include <QToolBar>

class NativeWorkspaceView;
class QAction;
class QToolButton;

// The document window's toolbar: the sidebar button, the Export menu, the Insert menu and the
// two slide buttons. It keeps no state; refresh() reads the window's selection for the enabled
// states and its columns for the sidebar button.
class WorkspaceToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit WorkspaceToolbar(NativeWorkspaceView& window);

    void refresh();

    QAction* toggleSidebarAction() const { return m_toggleSidebar; }
    QToolButton* toggleSidebarButton() const { return m_sidebarButton; }
    QAction* exportCarouselImagesAction() const { return m_exportCarousel; }
    QAction* exportSelectedPNGAction() const { return m_exportPNG; }
    QAction* exportMP4Action() const { return m_exportMP4; }
    QAction* addSlideAction() const { return m_addSlide; }
    QAction* createFromFrameworkAction() const { return m_createFromFramework; }
    QAction* importImageAction() const { return m_importImage; }
    QAction* addTextAction() const { return m_addText; }
    QAction* addRichTextAction() const { return m_addRichText; }
    QAction* addShapeAction() const { return m_addShape; }
    QAction* addIconAction() const { return m_addIcon; }
    QAction* addGIFStickerAction() const { return m_addGIFSticker; }
    QAction* duplicateSlideAction() const { return m_duplicateSlide; }
    QAction* deleteSlideAction() const { return m_deleteSlide; }

private:
    NativeWorkspaceView& m_window;
    QAction* m_toggleSidebar = nullptr;
    QToolButton* m_sidebarButton = nullptr;
    QAction* m_exportCarousel = nullptr;
    QAction* m_exportPNG = nullptr;
    QAction* m_exportMP4 = nullptr;
    QAction* m_addSlide = nullptr;
    QAction* m_createFromFramework = nullptr;
    QAction* m_importImage = nullptr;
    QAction* m_addText = nullptr;
    QAction* m_addRichText = nullptr;
    QAction* m_addShape = nullptr;
    QAction* m_addIcon = nullptr;
    QAction* m_addGIFSticker = nullptr;
    QAction* m_duplicateSlide = nullptr;
    QAction* m_deleteSlide = nullptr;
};
