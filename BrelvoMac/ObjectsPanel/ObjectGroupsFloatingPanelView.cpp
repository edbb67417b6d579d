/*
 * Builds a floating panel with a mode picker, a header and four stacked pages: slide objects,
 * slide groups, project components and global components. The owner passes data and callbacks to
 * refresh, which derives the content state and calls showMode to bring the picker, header and
 * chosen page into line. User actions travel the other way: lists and surfaces call lambdas here,
 * which edit through the context's editor or report selection and mode through its callbacks. The
 * selection anchor, dragged object and highlighted component live in the panel and outlast a
 * refresh. An editor must have arrived by refresh before an edit runs.
 */
#include "BrelvoMac/ObjectsPanel/ObjectGroupsFloatingPanelView.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Components/ComponentLibraryTransfer.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/ObjectsPanel/IdKeyedListView.h"
#include "BrelvoMac/ObjectsPanel/ObjectGroupsControlSurface.h"
#include "BrelvoMac/ObjectsPanel/ObjectsPanelEdits.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListModel.h"
#include "BrelvoMac/ObjectsPanel/SlideObjectListView.h"
#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/SymbolIcons.h"
#include "BrelvoMac/WorkspaceEditFlows.h"
#include "model/GlobalComponentLibraryStore.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/TextUtilities.h"

namespace {

// How long a newly created component stays highlighted, 1.8 seconds; highlightCreatedComponent
// starts the timer.
constexpr int kHighlightMilliseconds = 1800;

// An empty mode: symbol, title and one line of help, centred.
QWidget* unavailableContent(const QString& symbol, const QString& title, const QString& description,
                            Qt::Alignment alignment, QWidget* parent)
{
    auto* view = new QWidget(parent);
    // The object name is built from the translated title, so it changes with the language, and the
    // objects and groups pages both hold a "placeholder-No Slide Selected" in English.
    view->setObjectName(QStringLiteral("placeholder-") + title);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(8, 16, 8, 16);
    layout->setSpacing(6);
    // Places the whole column within the view: the "no slide" pages pass the centre, while the
    // empty object list passes the top so its text sits where the rows would begin.
    layout->setAlignment(alignment);
    auto* icon = new QLabel(view);
    icon->setPixmap(symbolIcon(symbol).pixmap(28, 28));
    icon->setAlignment(Qt::AlignHCenter);
    auto* heading = new QLabel(title, view);
    heading->setFont(scaledFont(view->font(), 1.1, QFont::DemiBold));
    heading->setAlignment(Qt::AlignHCenter);
    auto* help = new QLabel(description, view);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignHCenter);
    help->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(icon);
    layout->addWidget(heading);
    layout->addWidget(help);
    return view;
}

// Wraps a component surface so that it scrolls vertically. The content is resized to the area's
// width, and with the horizontal bar off anything wider than the panel cannot be scrolled to.
QScrollArea* scrolling(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the lists and buttons inside; the area is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The area takes ownership of the content here and reparents it, whatever parent it was
    // created with.
    scroll->setWidget(content);
    return scroll;
}

// The header's long title for a mode. The switch has no default, so a compiler can warn when a
// mode is added without a title; a value outside the enum gives an empty string.
QString scopeTitle(ObjectFloatingPanelMode mode)
{
    switch (mode) {
    case ObjectFloatingPanelMode::objects:
        return QStringLiteral("Slide Objects");
    case ObjectFloatingPanelMode::groups:
        return QStringLiteral("Slide Groups");
    case ObjectFloatingPanelMode::components:
        return QStringLiteral("Project Components");
    case ObjectFloatingPanelMode::globalComponents:
        return QStringLiteral("Global Components");
    }
    return {};
}

// The short form of the title, since four segments share the panel's width: "Project" here stands
// for "Project Components" in the header.
QString pickerTitle(ObjectFloatingPanelMode mode)
{
    switch (mode) {
    case ObjectFloatingPanelMode::objects:
        return QStringLiteral("Objects");
    case ObjectFloatingPanelMode::groups:
        return QStringLiteral("Groups");
    case ObjectFloatingPanelMode::components:
        return QStringLiteral("Project");
    case ObjectFloatingPanelMode::globalComponents:
        return QStringLiteral("Global");
    }
    return {};
}

} // namespace

// Builds the widgets but fills in no slide or component data; that waits for the first refresh.
// The order of the page builders matters: showMode turns the mode's number straight into a page
// index, so pages must be added in the numeric order of ObjectFloatingPanelMode, and m_pages must
// exist before the first of them runs.
ObjectGroupsFloatingPanelView::ObjectGroupsFloatingPanelView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("objectGroupsFloatingPanelView"));
    setMinimumSize(300, 260);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 10, 12, 12);
    stack->setSpacing(10);

    stack->addWidget(buildPicker());
    stack->addLayout(buildHeader());
    m_pages = new QStackedWidget(this);
    stack->addWidget(m_pages, 1);

    buildObjectsPage();
    buildGroupsPage();
    buildComponentPages();
}

QWidget* ObjectGroupsFloatingPanelView::buildPicker()
{
    // The mode picker, one segment per mode.
    auto* picker = new QWidget(this);
    picker->setAccessibleName(tr("Object Panel Mode"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_picker = new QButtonGroup(this);
    m_picker->setExclusive(true);
    // This list sets the order of the segments from left to right; the link to a mode goes by
    // button id, not by position.
    for (ObjectFloatingPanelMode mode :
         {ObjectFloatingPanelMode::objects, ObjectFloatingPanelMode::groups,
          ObjectFloatingPanelMode::components, ObjectFloatingPanelMode::globalComponents}) {
        // Segments whose chosen one is filled in a tint that stands out in either appearance.
        auto* segment = new InspectorSegmentButton(pickerTitle(mode), picker);
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setObjectName(QStringLiteral("objectPanelMode-") + rawValue(mode));
        segments->addWidget(segment);
        // The mode's number serves as the button id, which lets the click handler cast the id back
        // to a mode and lets showMode find the segment for a mode.
        m_picker->addButton(segment, static_cast<int>(mode));
    }
    InspectorControlPalette::keepCheckedSegmentsTinted(m_picker, picker);
    // idClicked answers a user's click, not a setChecked call, so showMode can check a segment
    // without coming back here. The mode is stored locally before the callback, so the panel
    // switches even when no setMode was supplied.
    connect(m_picker, &QButtonGroup::idClicked, this, [this](int id) {
        const auto mode = static_cast<ObjectFloatingPanelMode>(id);
        m_context.mode = mode;
        if (m_context.setMode)
            m_context.setMode(mode);
        // A library fixed or removed since it last failed to load is taken up here.
        if (mode == ObjectFloatingPanelMode::globalComponents && m_context.globalStore)
            m_context.globalStore->reload();
        // Comes after the reload because the global page reads both the components and the load
        // error from the store.
        showMode();
    });
    return picker;
}

QHBoxLayout* ObjectGroupsFloatingPanelView::buildHeader()
{
    // The scope header.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_scopeTitle = new QLabel(this);
    m_scopeTitle->setObjectName(QStringLiteral("objectPanelScopeTitle"));
    m_scopeTitle->setFont(scaledFont(font(), 0.95, QFont::DemiBold));
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("objectPanelSubtitle"));
    m_subtitle->setFont(scaledFont(font(), 0.85, QFont::Normal));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setMinimumWidth(40);
    // The Ignored policy keeps a long subtitle from widening the panel: the label takes the width
    // that is left over, and refreshHeader puts the full text in the tooltip.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_scopeTitle);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    header->addSpacing(8);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("objectPanelCount"));
    m_count->setFont(scaledFont(font(), 0.85, QFont::DemiBold));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(m_count, 0, Qt::AlignBottom);
    m_scopeActions = new QToolButton(this);
    m_scopeActions->setObjectName(QStringLiteral("projectComponentLibraryActions"));
    m_scopeActions->setAutoRaise(true);
    m_scopeActions->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_scopeActions->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow Qt draws on a button with a menu, so the ellipsis icon stands alone.
    m_scopeActions->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_scopeActions->setToolTip(tr("Project Component Library Actions"));
    m_scopeActions->setAccessibleName(tr("Project Component Library Actions"));
    auto* menu = new QMenu(m_scopeActions);
    menu->addAction(symbolIcon(QStringLiteral("square.and.arrow.down")), tr("Import Components..."),
                    this, [this] {
                        if (m_context.importComponents)
                            m_context.importComponents();
                    });
    // Kept in a member so that refreshHeader can disable it while the project has no components.
    // Import is not tied to that, since an empty project can still receive some.
    m_exportComponents = menu->addAction(symbolIcon(QStringLiteral("square.and.arrow.up")),
                                         tr("Export Components..."), this, [this] {
                                             if (m_context.exportProjectComponents)
                                                 m_context.exportProjectComponents();
                                         });
    m_scopeActions->setMenu(menu);
    header->addWidget(m_scopeActions, 0, Qt::AlignBottom);
    return header;
}

void ObjectGroupsFloatingPanelView::buildObjectsPage()
{
    // Objects: no slide, or the slide's rows under the group creation controls.
    m_objectsPage = new QStackedWidget(m_pages);
    m_objectsPage->addWidget(unavailableContent(
        QStringLiteral("list.bullet.rectangle"), tr("No Slide Selected"),
        tr("Select a slide to inspect its canvas objects."), Qt::AlignCenter, m_objectsPage));
    // Created without a parent; m_objectsPage becomes its owner when it is added below.
    auto* objects = new QWidget;
    auto* objectsLayout = new QVBoxLayout(objects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    objectsLayout->setSpacing(8);
    // The empty text shares one layout with the group controls and the list. refreshObjects shows
    // either this or the other two, never both.
    m_objectsNoObjects =
        unavailableContent(QStringLiteral("list.bullet.rectangle"), tr("No Objects on This Slide"),
                           tr("Add text, rich text, shapes, icons, or media to see them here."),
                           Qt::AlignTop, objects);
    objectsLayout->addWidget(m_objectsNoObjects);
    m_groupControls = new QWidget(objects);
    auto* controls = new QHBoxLayout(m_groupControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    m_newGroupName = new QLineEdit(m_groupControls);
    m_newGroupName->setObjectName(QStringLiteral("newObjectGroupName"));
    m_newGroupName->setPlaceholderText(tr("New group name"));
    controls->addWidget(m_newGroupName, 1);
    m_createGroup =
        new QPushButton(symbolIcon(QStringLiteral("plus")), tr("Create Group"), m_groupControls);
    m_createGroup->setObjectName(QStringLiteral("createObjectGroup"));
    m_createGroup->setToolTip(tr("Create Group from Selected Objects"));
    // The button and the Return key in the name field lead to the same method, which counts the
    // selected objects again instead of relying on the enabled state.
    connect(m_createGroup, &QPushButton::clicked, this,
            [this] { createObjectGroupFromSelection(); });
    connect(m_newGroupName, &QLineEdit::returnPressed, this,
            [this] { createObjectGroupFromSelection(); });
    controls->addWidget(m_createGroup);
    m_selectedCount = new QLabel(m_groupControls);
    m_selectedCount->setObjectName(QStringLiteral("objectPanelSelectedCount"));
    m_selectedCount->setMinimumWidth(70);
    m_selectedCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selectedCount->setFont(scaledFont(font(), 0.85, QFont::Normal));
    m_selectedCount->setForegroundRole(QPalette::PlaceholderText);
    controls->addWidget(m_selectedCount);
    objectsLayout->addWidget(m_groupControls);
    // Has to run before the next line, because it is what creates m_objectList.
    buildObjectList(objects);
    objectsLayout->addWidget(m_objectList, 1);
    m_objectsPage->addWidget(objects);
    m_pages->addWidget(m_objectsPage);
}

void ObjectGroupsFloatingPanelView::buildGroupsPage()
{
    // Groups: no slide, or the slide's groups.
    m_groupsPage = new QStackedWidget(m_pages);
    m_groupsPage->addWidget(unavailableContent(
        QStringLiteral("rectangle.stack"), tr("No Slide Selected"),
        tr("Select a slide to manage object groups."), Qt::AlignCenter, m_groupsPage));
    m_groups = new ObjectGroupsControlSurface;
    m_groupsPage->addWidget(m_groups);
    m_pages->addWidget(m_groupsPage);
}

void ObjectGroupsFloatingPanelView::buildComponentPages()
{
    // The component libraries, in their compact layout.
    const auto dialogs = [this] {
        return m_context.componentDialogs ? m_context.componentDialogs()
                                          : ComponentTransferDialogs{};
    };
    ComponentsControlSurface::Actions projectActions;
    projectActions.exportComponent = [dialogs](const CanvasComponent& component) {
        ComponentLibraryTransfer::exportComponents({component}, component.name, dialogs());
    };
    // Does nothing when the context carries no global store.
    projectActions.saveToGlobal = [this, dialogs](const CanvasComponent& component) {
        if (m_context.globalStore)
            ComponentLibraryTransfer::saveComponentToGlobalLibrary(
                component, *m_context.globalStore, dialogs());
    };
    projectActions.selectObjects = [this](const QList<CanvasSelection>& selection) {
        if (m_context.setSelection)
            m_context.setSelection(CanvasObjectSelectionSet{selection});
    };
    // The surface gets a function that yields an editor, not an editor itself, because
    // m_context.editor is not yet set while the constructor runs.
    m_projectComponents = new ComponentsControlSurface([this] { return editor(); }, true,
                                                       std::move(projectActions), m_pages);
    GlobalComponentsControlSurface::Actions globalActions;
    globalActions.addToProject = [this, dialogs](const CanvasComponent& component) {
        const auto result =
            ComponentLibraryTransfer::addGlobalComponentToProject(component, editor(), dialogs());
        // No result means nothing was added, so the panel stays on the global page and the
        // highlight is left as it was.
        if (!result)
            return;
        // Shown highlighted until another component is; no timed end here.
        m_highlightedComponentId = result->importedIds.constFirst();
        // The highlight is set before the mode changes, since showMode hands it to the project
        // page. The local mode is written as well as reported, so the switch does not depend on
        // the owner answering with a refresh.
        m_context.mode = ObjectFloatingPanelMode::components;
        if (m_context.setMode)
            m_context.setMode(ObjectFloatingPanelMode::components);
        showMode();
    };
    globalActions.exportComponent = [dialogs](const CanvasComponent& component) {
        ComponentLibraryTransfer::exportComponents({component}, component.name, dialogs());
    };
    globalActions.deleteComponent = [this, dialogs](const CanvasComponent& component) {
        if (!m_context.globalStore)
            return;
        ComponentLibraryTransfer::deleteGlobalComponent(component, *m_context.globalStore,
                                                        dialogs());
        // Redraws from the store whatever the dialog's outcome; after a cancelled deletion the
        // same list is simply shown again.
        showMode();
    };
    m_globalComponents =
        new GlobalComponentsControlSurface(true, std::move(globalActions), m_pages);
    const auto alerts = [dialogs] { return dialogs().alerts; };
    m_projectComponents->setAlertPresenter(alerts);
    m_globalComponents->setAlertPresenter(alerts);
    // These become the third and fourth pages. Swapping them would show the wrong library, because
    // showMode selects a page by the mode's number.
    m_pages->addWidget(scrolling(m_projectComponents, m_pages));
    m_pages->addWidget(scrolling(m_globalComponents, m_pages));
}

// Asks the context for an editor at each call, so callers work with what the latest refresh
// supplied. The callback is not tested as the others are: a context without it must not reach a
// method that edits.
ProjectDocumentEditor ObjectGroupsFloatingPanelView::editor() const
{
    return m_context.editor();
}

// The size the panel would like for its current content and mode. It starts from the nominal size
// of the content state; the two component modes may then raise the height, while the width stays
// as computed.
QSizeF ObjectGroupsFloatingPanelView::wantedContentSize() const
{
    QSizeF size = objectPanelWantedContentSize(m_content, m_context.mode);
    QWidget* surface = nullptr;
    if (m_context.mode == ObjectFloatingPanelMode::components)
        surface = m_projectComponents;
    else if (m_context.mode == ObjectFloatingPanelMode::globalComponents)
        surface = m_globalComponents;
    if (surface) {
        // Component rows draw taller than their nominal 56 points with the application font:
        // ask for the room they take, so a library of ten shows whole where the screen allows.
        const int chrome = layout()->sizeHint().height() - m_pages->sizeHint().height();
        size.setHeight(std::max(size.height(), double(chrome + surface->sizeHint().height())));
    }
    return size;
}

// The one way in for new data. The context is stored first because the content state is computed
// from it, and the previous content state is passed along too. The anchor, the dragged reference
// and the highlight are separate members and are not reset here.
void ObjectGroupsFloatingPanelView::refresh(ObjectsPanelContext context)
{
    m_context = std::move(context);
    m_content = ObjectPanelContentState::make(m_context.project, m_context.selectedSlideId,
                                              m_context.globalComponents, m_content);
    showMode();
}

// Brings the whole panel into line with m_context.mode. Refreshes, picker clicks, jumps to the
// components page and the end of a highlight all pass through here, so a caller sets the mode and
// highlight first and then calls this.
void ObjectGroupsFloatingPanelView::showMode()
{
    if (QAbstractButton* segment = m_picker->button(static_cast<int>(m_context.mode))) {
        // Keeps the group from announcing the toggle as it would a change made by the user. The
        // blocker ends with this scope, so later clicks are reported again.
        const QSignalBlocker blocker(m_picker);
        segment->setChecked(true);
    }
    refreshHeader();
    m_pages->setCurrentIndex(static_cast<int>(m_context.mode));
    // Only the shown mode is brought up to date; the others catch up when chosen.
    switch (m_context.mode) {
    case ObjectFloatingPanelMode::objects:
        refreshObjects();
        break;
    case ObjectFloatingPanelMode::groups:
        refreshGroups();
        break;
    case ObjectFloatingPanelMode::components: {
        ComponentsControlSurface::Inputs inputs;
        inputs.project = m_context.project;
        // The context names the slide by id, and the component surface wants the slide itself. If
        // no slide in the project has that id, the field keeps its default.
        if (m_context.selectedSlideId) {
            for (const Slide& slide : m_context.project.slides) {
                if (slide.id == *m_context.selectedSlideId) {
                    inputs.selectedSlide = slide;
                    break;
                }
            }
        }
        inputs.managedFiles = m_context.managedFiles;
        inputs.selection = m_context.selection;
        inputs.highlightedComponentId = m_highlightedComponentId;
        m_projectComponents->refresh(inputs);
        break;
    }
    case ObjectFloatingPanelMode::globalComponents:
        // The store may have changed without the document, so read it afresh.
        m_globalComponents->refresh(m_context.project,
                                    m_context.globalStore
                                        ? m_context.globalStore->document().components
                                        : m_context.globalComponents,
                                    m_context.managedFiles, globalLoadFailure());
        break;
    }
}

// The notice for a global library that could not be loaded. It is empty both when there is no
// store and when the store has no error, so the surface need not tell the two apart.
std::optional<ComponentLibrarySurfaces::LoadFailureNotice>
ObjectGroupsFloatingPanelView::globalLoadFailure() const
{
    if (!m_context.globalStore || !m_context.globalStore->loadErrorDescription())
        return std::nullopt;
    return ComponentLibrarySurfaces::globalLoadFailureNotice(
        *m_context.globalStore->loadErrorDescription(), m_context.globalStore->filePath());
}

void ObjectGroupsFloatingPanelView::refreshHeader()
{
    const ObjectFloatingPanelMode mode = m_context.mode;
    m_scopeTitle->setText(scopeTitle(mode));
    const QString subtitle = m_content.subtitle(mode);
    m_subtitle->setText(subtitle);
    m_subtitle->setToolTip(subtitle);
    m_count->setText(m_content.countText(mode));
    // The import and export menu concerns the project's library, so it is hidden in the other
    // three modes.
    m_scopeActions->setVisible(mode == ObjectFloatingPanelMode::components);
    m_exportComponents->setEnabled(!m_content.components.isEmpty());
}

// Fills the objects page from m_content. Without a slide it returns early and leaves the old rows
// in the hidden list; they are replaced the next time a slide is shown.
void ObjectGroupsFloatingPanelView::refreshObjects()
{
    if (!m_content.selectedSlide) {
        m_objectsPage->setCurrentIndex(0);
        return;
    }
    m_objectsPage->setCurrentIndex(1);
    const Slide& slide = *m_content.selectedSlide;
    const QList<SlideObjectPanelItem>& items = m_content.slideObjects;
    m_objectsNoObjects->setVisible(items.isEmpty());
    m_groupControls->setVisible(!items.isEmpty());
    m_objectList->setVisible(!items.isEmpty());
    // Counts the references left after invalid selections are dropped, by the same steps as
    // createObjectGroupFromSelection, so the controls and the action agree. Two remaining
    // references enable the name field and button; one leaves them off.
    const qsizetype selected =
        m_context.selection.removingInvalidSelections(&slide).objectReferences(slide).size();
    m_selectedCount->setText(QString::number(selected) + tr(" selected"));
    m_newGroupName->setEnabled(selected >= 2);
    m_createGroup->setEnabled(selected >= 2);

    // The rows go in before the selection, so that the list already holds the new rows when it is
    // told which of them to mark.
    m_objectRows->setRows(items);
    m_objectList->showSelection(QSet<CanvasSelection>(m_context.selection.selections.cbegin(),
                                                      m_context.selection.selections.cend()));
}

// Connects the row list to the panel. The view keeps no edit logic of its own here: selecting,
// renaming, row actions, menus and drags all come back through these lambdas, which read m_context
// and m_content at the time of the call.
void ObjectGroupsFloatingPanelView::buildObjectList(QWidget* parent)
{
    SlideObjectListView::Actions actions;
    actions.select = [this](const SlideObjectPanelItem& item, Qt::KeyboardModifiers modifiers) {
        selectObjectRow(item, modifiers);
    };
    actions.rename = [this](const SlideObjectPanelItem& item, const QString& name) {
        if (m_content.selectedSlide)
            ObjectsPanelEdits::renameObject(editor(), item, name, *m_content.selectedSlide);
    };
    actions.trigger = [this](const SlideObjectPanelItem& item, SlideObjectListView::Button button) {
        triggerRowAction(item, button);
    };
    // Planning and triggering use the same selectionActionPlan, so what the view learns about an
    // action in advance matches what running it does.
    actions.planOnSelection = [this](const SlideObjectPanelItem& item,
                                     SlideObjectListView::Button button, bool fromMenu) {
        return selectionActionPlan(item, button, fromMenu);
    };
    actions.triggerOnSelection = [this](const SlideObjectPanelItem& item,
                                        SlideObjectListView::Button button, bool fromMenu) {
        triggerSelectionAction(item, button, fromMenu);
    };
    actions.sharedMenu =
        [this](const SlideObjectPanelItem& item) -> std::optional<QList<CommandMenuItem>> {
        if (!m_context.objectMenuItems)
            return std::nullopt;
        // As on the canvas: a row outside the selection is selected first.
        if (!m_context.selection.selections.contains(item.selection))
            selectObjectRow(item, Qt::NoModifier);
        // Asked for after the row was selected, so that the items can reflect a selection that
        // includes this row.
        return m_context.objectMenuItems();
    };
    actions.beginDrag = [this](const SlideObjectPanelItem& item) { return beginObjectDrag(item); };
    actions.endDrag = [this] { endObjectDrag(); };
    actions.acceptsDrop = [this](const QMimeData* data, QObject* source) {
        return acceptsDrop(data, source);
    };
    actions.dropObject = [this](const SlideObjectPanelItem& target,
                                ObjectPanelDropPlacement placement, const QMimeData* data,
                                QObject* source) {
        return dropObject(target, placement, data, source);
    };
    m_objectRows = new SlideObjectListModel(this);
    m_objectList = new SlideObjectListView(m_objectRows, std::move(actions), parent);
}

// Acts on the given row alone, even when others are selected; triggerSelectionAction is the
// variant that considers the selection. All rows are still passed, as the plan gets to see the row
// among its neighbours.
void ObjectGroupsFloatingPanelView::triggerRowAction(SlideObjectPanelItem item,
                                                     SlideObjectRowDelegate::Button button)
{
    runRowActionPlan(objectRowActionPlan(button, {item}, m_content.slideObjects));
}

// Works out an action without carrying it out. A menu and a key press choose their rows by
// different rules, hence the flag. Without a slide the plan is made from empty lists.
ObjectRowActionPlan ObjectGroupsFloatingPanelView::selectionActionPlan(
    const SlideObjectPanelItem& current, SlideObjectRowDelegate::Button button, bool fromMenu) const
{
    if (!m_content.selectedSlide)
        return objectRowActionPlan(button, {}, {});
    const CanvasObjectSelectionSet selection =
        m_context.selection.removingInvalidSelections(&*m_content.selectedSlide);
    const QList<SlideObjectPanelItem>& rows = m_content.slideObjects;
    return objectRowActionPlan(button,
                               fromMenu ? objectRowsForMenu(rows, selection, current)
                                        : objectRowsForKey(rows, selection, current),
                               rows);
}

void ObjectGroupsFloatingPanelView::triggerSelectionAction(SlideObjectPanelItem current,
                                                           SlideObjectRowDelegate::Button button,
                                                           bool fromMenu)
{
    runRowActionPlan(selectionActionPlan(current, button, fromMenu));
}

// Carries out a plan from either trigger method. Both pass a temporary that lives until this call
// returns, so a refresh set off by an edit cannot change the plan halfway through.
void ObjectGroupsFloatingPanelView::runRowActionPlan(const ObjectRowActionPlan& plan)
{
    if (!m_content.selectedSlide || !plan.isEnabled())
        return;
    // The edits are computed from this copy; each one refreshes the panel. Several edits made
    // here form one undo step.
    const Slide slide = *m_content.selectedSlide;
    const QList<SlideObjectPanelItem>& rows = plan.changed;
    // Counts the chosen rows, while the edits below go over the changed ones. If two rows are
    // chosen and one needs changing, this still counts as several.
    const bool several = plan.chosen.size() > 1;
    switch (plan.action) {
    case ObjectRowAction::moveForward:
    case ObjectRowAction::moveBackward:
        // Several rows are placed by writing the complete order in a single edit. One row is moved
        // a step forward or backward instead, which needs at least one changed row in the plan.
        if (several)
            editor().perform(tr("Arrange Objects"), [&](ProjectEnvelope& envelope) {
                ProjectMutations::setCanvasObjectOrder(plan.order, slide.id, envelope);
            });
        else
            editor().moveCanvasObjectFromObjectsPanel(rows.first().reference, slide.id,
                                                      plan.action == ObjectRowAction::moveForward
                                                          ? MediaOverlayLayerMove::forward
                                                          : MediaOverlayLayerMove::backward);
        break;
    case ObjectRowAction::visibility:
        for (const SlideObjectPanelItem& row : rows)
            ObjectsPanelEdits::setObjectVisibility(editor(), plan.value, row, slide);
        break;
    case ObjectRowAction::lock:
        for (const SlideObjectPanelItem& row : rows)
            ObjectsPanelEdits::setObjectLocked(editor(), plan.value, row, slide);
        break;
    case ObjectRowAction::deleteObject:
        // Several objects share one question through the window's deletion flow; a single object
        // gets the panel's own alert, which can name it and say that it is locked.
        if (several) {
            CanvasObjectSelectionSet chosen;
            for (const SlideObjectPanelItem& row : rows)
                chosen.selections.append(row.selection);
            requestSelectionDeletion(slide, chosen);
        } else {
            requestObjectDeletion(rows.first());
        }
        break;
    }
}

void ObjectGroupsFloatingPanelView::refreshGroups()
{
    if (!m_content.selectedSlide) {
        m_groupsPage->setCurrentIndex(0);
        return;
    }
    m_groupsPage->setCurrentIndex(1);
    // A new context is made at each refresh, so the groups surface receives the current slide,
    // selection and callbacks together.
    ObjectGroupsControlSurface::Context context;
    context.slide = *m_content.selectedSlide;
    context.selection = m_context.selection;
    context.setSelection = m_context.setSelection;
    context.editor = m_context.editor;
    context.presentAlert = m_context.presentAlert;
    context.onCreateComponent = [this](const QString& id) {
        // Must come before showMode, which passes the highlighted id on to the components page.
        highlightCreatedComponent(id);
        m_context.mode = ObjectFloatingPanelMode::components;
        if (m_context.setMode)
            m_context.setMode(ObjectFloatingPanelMode::components);
        showMode();
    };
    m_groups->refresh(std::move(context));
}

// Turns a click with its modifiers into a new selection and anchor. The item is taken by value
// because reporting the selection may lead to a refresh that replaces the rows it came from.
void ObjectGroupsFloatingPanelView::selectObjectRow(SlideObjectPanelItem item,
                                                    Qt::KeyboardModifiers modifiers)
{
    if (!m_content.selectedSlide)
        return;
    const CanvasObjectSelectionSet current =
        m_context.selection.removingInvalidSelections(&*m_content.selectedSlide);
    // The leading :: is needed: the member of the same name would otherwise hide the free function
    // that holds the selection rules. On macOS Qt by default reports the Command key as
    // ControlModifier.
    const ObjectRowSelection next = ::selectObjectRow(current, m_anchor, m_content.slideObjects,
                                                      item, modifiers.testFlag(Qt::ShiftModifier),
                                                      modifiers.testFlag(Qt::ControlModifier));
    m_anchor = next.anchor;
    if (m_context.setSelection)
        m_context.setSelection(next.selection);
}

// Prepares a drag: remembers the object, makes its row the anchor and, if it is an object, the
// sole selection. The caller receives the new QMimeData and is responsible for it.
QMimeData* ObjectGroupsFloatingPanelView::beginObjectDrag(SlideObjectPanelItem item)
{
    m_anchor = item.selection;
    m_dragged = item.reference;
    if (m_context.setSelection && item.selection.isObject())
        m_context.setSelection(CanvasObjectSelectionSet{{item.selection}});
    auto* data = new QMimeData;
    data->setText(item.id);
    // The private format holds the slide id, a newline and the row id, so slide "s1" and row "r7"
    // travel as two lines. droppedReference takes them apart again; both ends must change
    // together.
    data->setData(rowMimeType(), (item.selection.slideId + QLatin1Char('\n') + item.id).toUtf8());
    return data;
}

// Forgets the object once the drag is over, so that a cancelled drag leaves nothing behind for a
// later drop.
void ObjectGroupsFloatingPanelView::endObjectDrag()
{
    m_dragged.reset();
}

// Walks up the parents of the drag's source, since the source is usually a widget inside the panel
// and not the panel itself. A null source, as Qt gives for a drag from another application, yields
// false.
bool ObjectGroupsFloatingPanelView::isOwnDrag(QObject* source) const
{
    for (QObject* object = source; object; object = object->parent()) {
        if (object == this)
            return true;
    }
    return false;
}

// Finds which object a drag carries. A drag from this panel uses the remembered reference; one
// from elsewhere is resolved through its data against the rows shown now.
std::optional<CanvasObjectReference>
ObjectGroupsFloatingPanelView::droppedReference(const QMimeData* data, QObject* source) const
{
    if (isOwnDrag(source) && m_dragged)
        return m_dragged;
    // Another panel of this application: the private type must name a row of this slide.
    if (!data || !data->hasFormat(rowMimeType()) || !m_content.selectedSlide)
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(data->data(rowMimeType())).split(QLatin1Char('\n'));
    // Exactly two parts are required: text without a newline gives one and is refused, as is data
    // with a second newline. The slide id must match too, because an order can only be changed
    // within the slide shown.
    if (parts.size() != 2 || parts[0] != m_content.selectedSlide->id)
        return std::nullopt;
    for (const SlideObjectPanelItem& row : m_content.slideObjects) {
        if (row.id == parts[1])
            return row.reference;
    }
    return std::nullopt;
}

// Answers while a drag hovers and changes nothing. Plain text must be present as well, which
// beginObjectDrag supplies; dropObject repeats the same test.
bool ObjectGroupsFloatingPanelView::acceptsDrop(const QMimeData* data, QObject* source) const
{
    return data && data->hasText() && droppedReference(data, source).has_value();
}

bool ObjectGroupsFloatingPanelView::dropObject(SlideObjectPanelItem target,
                                               ObjectPanelDropPlacement placement,
                                               const QMimeData* data, QObject* source)
{
    const std::optional<CanvasObjectReference> dragged =
        data && data->hasText() ? droppedReference(data, source) : std::nullopt;
    // Cleared after it has been read but before the early returns, so a refused drop does not
    // leave a stale reference.
    m_dragged.reset();
    if (!dragged || !m_content.selectedSlide)
        return false;
    // No order means there is nothing to apply, and the drop is reported as not handled without an
    // edit.
    const auto order =
        reorderedCanvasObjects(m_content.slideObjects, *dragged, target.reference, placement);
    if (!order)
        return false;
    editor().setCanvasObjectOrder(*order, m_content.selectedSlide->id);
    return true;
}

// Words the question for one object. With the title "Logo" and a lock the message reads "This will
// remove Logo from the slide. It is locked."; without a title it speaks of "the object".
WorkspaceAlert
ObjectGroupsFloatingPanelView::objectDeletionAlert(const std::optional<QString>& objectTitle,
                                                   bool isLocked)
{
    QString message = objectTitle ? tr("This will remove %1 from the slide.").arg(*objectTitle)
                                  : tr("This will remove the object from the slide.");
    if (isLocked)
        message += u' ' + tr("It is locked.");
    return WorkspaceAlert::confirmation(WorkspaceAlert::Icon::warning, tr("Delete Object?"),
                                        message, tr("Delete"), WorkspaceAlert::Role::destructive,
                                        false);
}

void ObjectGroupsFloatingPanelView::requestObjectDeletion(SlideObjectPanelItem item)
{
    if (!m_content.selectedSlide)
        return;
    // The request as it was made, whatever a refresh does while the alert is open.
    const QString slideId = m_content.selectedSlide->id;
    const CanvasObjectDeletionTargets targets = item.deletionTargets();
    const WorkspaceAlert alert = objectDeletionAlert(item.title, item.isLocked);
    // Without a presenter the alert's escape button counts as the answer. Answer 0 is the delete
    // button, and any other ends the request with nothing changed.
    const int answer = m_context.presentAlert ? m_context.presentAlert(alert) : alert.escapeButton;
    if (answer != 0)
        return;
    editor().deleteCanvasObjects(targets, slideId);
    pruneSelectionAfterDeletion(slideId);
}

// Like requestObjectDeletion, but for a set of objects, with the question and targets coming from
// the flow. The slide is the caller's copy, so its id can still be used after the alert closes.
void ObjectGroupsFloatingPanelView::requestSelectionDeletion(
    const Slide& slide, const CanvasObjectSelectionSet& selection)
{
    // The window's own question and deletion for a selection.
    WorkspaceObjectDeletionFlow flow;
    if (!flow.request(&slide, selection))
        return;
    const WorkspaceAlert alert = flow.alert();
    const int answer = m_context.presentAlert ? m_context.presentAlert(alert) : alert.escapeButton;
    // The pending request is checked again after the answer because the next line dereferences it.
    if (answer != 0 || !flow.pending())
        return;
    editor().deleteCanvasObjects(flow.pending()->targets, flow.pending()->slideId);
    pruneSelectionAfterDeletion(slide.id);
}

// Drops deleted objects from the selection and moves the anchor if needed. It must run after the
// edit.
void ObjectGroupsFloatingPanelView::pruneSelectionAfterDeletion(const QString& slideId)
{
    // Read anew from the editor, since m_context may still describe the slide as it was before the
    // deletion. The slide pointer below points into this local copy, which therefore has to stay
    // in scope.
    const Project project = editor().currentProject();
    const Slide* slide = nullptr;
    for (const Slide& candidate : project.slides) {
        if (candidate.id == slideId) {
            slide = &candidate;
            break;
        }
    }
    // If the slide itself is gone there is nothing left to select, so both anchor and selection
    // are emptied.
    if (!slide) {
        m_anchor.reset();
        if (m_context.setSelection)
            m_context.setSelection({});
        return;
    }
    const CanvasObjectSelectionSet remaining = m_context.selection.removingInvalidSelections(slide);
    // Uses the selection that remains, so the next Shift click does not start from an object that
    // no longer exists.
    m_anchor = repairedObjectAnchor(m_anchor, remaining, *slide);
    if (m_context.setSelection)
        m_context.setSelection(remaining);
}

// Groups the selected objects, provided at least two are still valid. The typed name is trimmed
// first and may be empty when it reaches the editor.
void ObjectGroupsFloatingPanelView::createObjectGroupFromSelection()
{
    if (!m_content.selectedSlide)
        return;
    const Slide& slide = *m_content.selectedSlide;
    const QList<CanvasObjectReference> members =
        m_context.selection.removingInvalidSelections(&slide).objectReferences(slide);
    if (members.size() < 2)
        return;
    const QString name = trimmedWhitespaceAndNewlines(m_newGroupName->text());
    // The field is cleared only on success, so a name is not lost when the group could not be
    // made.
    if (editor().createObjectGroup(name, members, slide.id))
        m_newGroupName->clear();
}

// Gives keyboard focus to the first visible list on the current page that has rows, and returns
// false when there is none.
bool ObjectGroupsFloatingPanelView::focusCurrentRow()
{
    QWidget* page = m_pages->currentWidget();
    if (!page)
        return false;
    for (IdKeyedListView* list : page->findChildren<IdKeyedListView*>()) {
        // isVisibleTo asks whether the list would show if the panel did, so this also works before
        // the panel is on screen. Lists on a hidden inner page are passed over.
        if (!list->isVisibleTo(this) || list->model()->rowCount() == 0)
            continue;
        if (!list->currentIndex().isValid()) {
            const QModelIndexList selected = list->selectionModel()->selectedIndexes();
            // A list without a current row starts at its first selected row, or at the top.
            // NoUpdate moves only the current row and leaves the selection alone.
            list->selectionModel()->setCurrentIndex(selected.isEmpty() ? list->model()->index(0, 0)
                                                                       : selected.first(),
                                                    QItemSelectionModel::NoUpdate);
        }
        list->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Sets the highlight and arranges its end; the caller still has to call showMode to make it
// appear.
void ObjectGroupsFloatingPanelView::highlightCreatedComponent(const QString& componentId)
{
    m_highlightedComponentId = componentId;
    // With the panel as context object, the timer's call is dropped if the panel is destroyed
    // first.
    QTimer::singleShot(kHighlightMilliseconds, this, [this, componentId] {
        // A newer highlight is left alone. If A is set at 0 ms and B at 1000 ms, A's timer finds B
        // at 1800 ms and returns, and B ends at 2800 ms.
        if (m_highlightedComponentId != componentId)
            return;
        m_highlightedComponentId.reset();
        // On another page clearing the id is enough, as the components page picks it up when it is
        // next shown.
        if (m_context.mode == ObjectFloatingPanelMode::components)
            showMode();
    });
}
