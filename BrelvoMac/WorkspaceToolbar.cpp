/*
 * Builds the buttons and menus once and passes each command on to the window, either through one
 * of its methods or as a command function given to perform(). The constructor does not look at the
 * selection or at the available services. refresh() does that and has to be called after such a
 * change, since the toolbar does not watch the window itself.
 */
#include "BrelvoMac/WorkspaceToolbar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/SymbolIcons.h"
#include "BrelvoMac/WorkspaceFocus.h"
#include "BrelvoMac/WorkspaceObjectCommands.h"
#include "BrelvoMac/WorkspaceSlideCommands.h"

namespace {

// Makes a button that only opens its menu. QToolButton::setMenu() does not take ownership, so the
// caller has to give the menu a parent; the constructor uses the toolbar.
QToolButton* menuButton(const QString& title, const QString& symbol, QMenu* menu, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The menu opens on a plain press, with no delay and no separate arrow, as the button has no
    // action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    return button;
}

} // namespace

WorkspaceToolbar::WorkspaceToolbar(NativeWorkspaceView& window)
    : QToolBar(tr("Toolbar"), &window)
    , m_window(window)
{
    setObjectName(QStringLiteral("workspaceToolbar"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // The action belongs to the menu, while the toolbar is the connection's context, so the slots
    // that capture `this` are cut off when the toolbar goes.
    auto add = [this](QMenu* menu, const QString& title, const QString& symbol, auto slot) {
        QAction* action = menu->addAction(symbolIcon(symbol), title);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    // At the leading edge, as a split view's sidebar button stands; icon only, so it takes little
    // of a narrow window.
    m_toggleSidebar =
        new QAction(symbolIcon(QStringLiteral("sidebar.left")), tr("Hide Sidebar"), this);
    m_toggleSidebar->setCheckable(true);
    m_toggleSidebar->setChecked(true);
    // Connected to triggered, not toggled: setChecked() in refresh() emits toggled only, so
    // bringing the check mark up to date does not flip the sidebar again.
    connect(m_toggleSidebar, &QAction::triggered, this, [this] { m_window.toggleSidebar(); });
    m_sidebarButton = new QToolButton(this);
    m_sidebarButton->setDefaultAction(m_toggleSidebar);
    m_sidebarButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_sidebarButton->setObjectName(QStringLiteral("toggleSidebar"));
    // A reader hears one name for the toggle, its checked state for whether the sidebar shows,
    // and what a press does, as the tooltip says it.
    m_sidebarButton->setAccessibleName(tr("Sidebar"));
    addWidget(m_sidebarButton);

    auto* exportMenu = new QMenu(this);
    m_exportCarousel = add(exportMenu, tr("Export Carousel Images"),
                           QStringLiteral("square.and.arrow.up.on.square"),
                           [this] { m_window.exportCarouselImages(); });
    m_exportPNG = add(exportMenu, tr("Export Selected PNG"), QStringLiteral("square.and.arrow.up"),
                      [this] { m_window.exportSelectedPNG(); });
    exportMenu->addSeparator();
    m_exportMP4 =
        add(exportMenu, tr("Export MP4"), QStringLiteral("film"), [this] { m_window.exportMP4(); });
    addWidget(menuButton(tr("Export"), QStringLiteral("square.and.arrow.up"), exportMenu, this));

    auto* insertMenu = new QMenu(this);
    // The order matters: addSlide selects the new slide, and only then does focusing the selected
    // slide's row reach the new one.
    m_addSlide = add(insertMenu, tr("Add Slide"), QStringLiteral("plus"), [this] {
        m_window.perform(&WorkspaceSlideCommands::addSlide);
        WorkspaceFocus::focusSelectedSlideRow(m_window);
    });
    m_createFromFramework =
        add(insertMenu, tr("Create from Framework"), QStringLiteral("list.bullet.rectangle"),
            [this] { m_window.showFrameworkPicker(); });
    m_importImage = add(insertMenu, tr("Import Image"), QStringLiteral("photo.badge.plus"),
                        [this] { m_window.importImage(); });
    m_addText = add(insertMenu, tr("Add Text"), QStringLiteral("text.badge.plus"),
                    [this] { m_window.perform(&WorkspaceObjectCommands::addTextBlock); });
    m_addRichText = add(insertMenu, tr("Add Rich Text"), QStringLiteral("textformat"),
                        [this] { m_window.perform(&WorkspaceObjectCommands::addRichTextBlock); });
    m_addShape = add(insertMenu, tr("Add Shape"), QStringLiteral("square.on.circle"),
                     [this] { m_window.perform(&WorkspaceObjectCommands::addShapeOverlay); });
    m_addIcon = add(insertMenu, tr("Add Icon"), QStringLiteral("arrow.right.circle"),
                    [this] { m_window.perform(&WorkspaceObjectCommands::addIconOverlay); });
    m_addGIFSticker = add(insertMenu, tr("Add GIF/Sticker"), QStringLiteral("photo.stack"),
                          [this] { m_window.showGiphyPicker(); });
    addWidget(menuButton(tr("Insert"), QStringLiteral("plus"), insertMenu, this));

    // The two slide actions sit directly on the toolbar and not in a menu, so each shows as a
    // button with the toolbar's text-beside-icon style.
    m_duplicateSlide =
        addAction(symbolIcon(QStringLiteral("plus.square.on.square")), tr("Duplicate Slide"), this,
                  [this] { m_window.perform(&WorkspaceSlideCommands::duplicateSelectedSlide); });
    m_duplicateSlide->setToolTip(tr("Duplicate Slide"));
    m_duplicateSlide->setStatusTip(tr("Duplicates the selected slide"));
    m_deleteSlide =
        addAction(symbolIcon(QStringLiteral("trash")), tr("Delete Slide"), this,
                  [this] { m_window.perform(&WorkspaceSlideCommands::deleteSelectedSlide); });
    m_deleteSlide->setToolTip(tr("Delete Slide"));
    m_deleteSlide->setStatusTip(tr("Deletes the selected slide"));
}

// Brings the toolbar in line with the window. Add Slide and Create from Framework are left
// untouched here, so they can be used in a project without slides.
void WorkspaceToolbar::refresh()
{
    const bool sidebarShown = m_window.isSidebarShown();
    // The check mark follows the window's columns, not the last click: a sidebar that collapsed
    // because the window became narrow shows as unchecked too.
    m_toggleSidebar->setChecked(sidebarShown);
    m_toggleSidebar->setText(sidebarShown ? tr("Hide Sidebar") : tr("Show Sidebar"));
    // Built from the text set just above, so a visible sidebar gives "Hide Sidebar (F9)". The key
    // is only named here, not bound.
    const QString toolTip = m_toggleSidebar->text() + QStringLiteral(" (F9)");
    m_toggleSidebar->setToolTip(toolTip);
    // Written only on a real change, so a refresh that alters nothing gives assistive technology
    // no needless update.
    if (m_sidebarButton->accessibleDescription() != toolTip)
        m_sidebarButton->setAccessibleDescription(toolTip);
    const WorkspaceWindowState& state = m_window.state();
    const bool hasSlide = state.resolvedSelectedSlideId().has_value();
    const NativeWorkspaceView::Services& services = NativeWorkspaceView::services();
    // An export without a service behind it is disabled. The PNG export and the image import need
    // a slide as well, while the carousel and MP4 exports are not tied to the selected one.
    m_exportCarousel->setEnabled(bool(services.exportCarouselImages));
    m_exportPNG->setEnabled(hasSlide && services.exportSelectedPNG);
    m_exportMP4->setEnabled(bool(services.exportMP4));
    m_importImage->setEnabled(hasSlide && services.importImage);
    // These act on the selected slide and need nothing else.
    for (QAction* action :
         {m_addText, m_addRichText, m_addShape, m_addIcon, m_addGIFSticker, m_duplicateSlide})
        action->setEnabled(hasSlide);
    // Stricter than hasSlide: with a single slide in the project the other slide actions are
    // enabled, but this one is not.
    m_deleteSlide->setEnabled(state.canDeleteSelectedSlide());
}
