/*
 * Builds a page that switches between the open project's components and the global ones, and feeds
 * both surfaces. refresh() stores a copy of the window's state, and refreshSurfaces() hands it to
 * the surface of the current scope alone, so the other keeps its old content until setScope()
 * shows it. Requests from rows and cards come back through the callbacks built in the constructor,
 * which fetch the editor and dialogs at the moment they run. The global store is resolved on first
 * use, and from then on its change signal redraws the page once inputs have arrived.
 */
#include "BrelvoMac/Components/ComponentsDestinationView.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Components/ComponentLibraryTransfer.h"
#include "BrelvoMac/Components/ComponentsControlSurface.h"
#include "BrelvoMac/Components/GlobalComponentsControlSurface.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSegmentButton.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "model/GlobalComponentLibraryStore.h"

using ComponentLibrarySurfaces::Scope;

namespace {

// Used both for the content's size hint and for the container's limit; the two must agree for the
// column to fill the bounded width.
constexpr int kMaxContentWidth = 920;

// Asks for the whole bounded width, so the leading-aligned column fills it when there is room.
class WideContent : public QWidget
{
public:
    QSize sizeHint() const override
    {
        // The height still comes from the layout: a column whose layout asks for 400 by 300
        // reports 920 by 300.
        return QSize(kMaxContentWidth, QWidget::sizeHint().height());
    }
};

} // namespace

ComponentsDestinationView::ComponentsDestinationView(EditorSource editor, DialogsSource dialogs,
                                                     StoreSource storeSource, QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
    , m_dialogs(std::move(dialogs))
    , m_storeSource(std::move(storeSource))
{
    auto* content = new WideContent;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // A segmented control: two exclusive buttons side by side.
    auto* picker = new QWidget(content);
    picker->setAccessibleName(tr("Component Library"));
    auto* pickerLayout = new QHBoxLayout(picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(0);
    m_scopeButtons = new QButtonGroup(this);
    m_scopeButtons->setExclusive(true);
    // The scope's integer value doubles as the button id, which lets the click handler turn the id
    // back into a Scope.
    for (Scope scope : {Scope::project, Scope::global}) {
        auto* button = new InspectorSegmentButton(ComponentLibrarySurfaces::title(scope), picker);
        button->setCheckable(true);
        button->setChecked(scope == m_scope);
        button->setMinimumWidth(96);
        m_scopeButtons->addButton(button, int(scope));
        pickerLayout->addWidget(button);
    }
    pickerLayout->addStretch();
    // The chosen segment is filled in a tint that stands out in either appearance.
    InspectorControlPalette::keepCheckedSegmentsTinted(m_scopeButtons, picker);
    // idClicked follows clicks and not setChecked(), so setScope() can check a button without
    // calling itself again.
    connect(m_scopeButtons, &QButtonGroup::idClicked, this,
            [this](int id) { setScope(Scope(id)); });
    column->addWidget(picker);

    // Asks the source on each call instead of keeping one set of dialogs; without a source the
    // transfers get a default-constructed set.
    const auto dialogsNow = [this] { return m_dialogs ? m_dialogs() : ComponentTransferDialogs{}; };
    ComponentsControlSurface::Actions projectActions;
    projectActions.importComponents = [this, dialogsNow] {
        ComponentLibraryTransfer::importComponents(m_editor(), dialogsNow());
    };
    // Reads m_project when it runs, so it exports what the last refresh or add stored. A project
    // titled Atlas passes the untranslated name "Atlas Components"; the leading space in the
    // literal separates the words.
    projectActions.exportComponents = [this, dialogsNow] {
        ComponentLibraryTransfer::exportComponents(
            m_project.componentLibrary.components,
            m_project.title +
                QCoreApplication::translate("ComponentsDestinationView", " Components"),
            dialogsNow());
    };
    projectActions.exportComponent = [dialogsNow](const CanvasComponent& component) {
        ComponentLibraryTransfer::exportComponents({component}, component.name, dialogsNow());
    };
    projectActions.saveToGlobal = [this, dialogsNow](const CanvasComponent& component) {
        ComponentLibraryTransfer::saveComponentToGlobalLibrary(component, this->store(),
                                                               dialogsNow());
    };
    projectActions.selectObjects = [this](const QList<CanvasSelection>& selection) {
        emit objectSelectionChanged(selection);
    };

    GlobalComponentsControlSurface::Actions globalActions;
    globalActions.addToProject = [this](const CanvasComponent& component) {
        addToProject(component);
    };
    // This copy has to be taken before projectActions is moved into the project surface below.
    globalActions.exportComponent = projectActions.exportComponent;
    globalActions.deleteComponent = [this, dialogsNow](const CanvasComponent& component) {
        ComponentLibraryTransfer::deleteGlobalComponent(component, this->store(), dialogsNow());
    };

    m_stack = new QStackedWidget(content);
    m_projectSurface =
        new ComponentsControlSurface(m_editor, false, std::move(projectActions), m_stack);
    m_globalSurface = new GlobalComponentsControlSurface(false, std::move(globalActions), m_stack);
    const auto alerts = [dialogsNow] { return dialogsNow().alerts; };
    m_projectSurface->setAlertPresenter(alerts);
    m_globalSurface->setAlertPresenter(alerts);
    // The order of these two calls fixes the indexes used elsewhere: 0 is the project surface, 1
    // the global one.
    m_stack->addWidget(m_projectSurface);
    m_stack->addWidget(m_globalSurface);
    column->addWidget(m_stack);
    column->addStretch();

    m_container = new SidebarDestinationContainer(tr("Components"), {}, content, this);
    m_container->setMaxContentWidth(kMaxContentWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
}

// Resolves the store once and keeps its address, so the object the source returns must stay alive
// while this page uses it. Connecting inside the same branch keeps a change from being handled
// twice.
GlobalComponentLibraryStore& ComponentsDestinationView::store()
{
    if (!m_store) {
        m_store = &m_storeSource();
        connect(m_store, &GlobalComponentLibraryStore::documentChanged, this, [this] {
            // Before the first refresh() there is no project to draw, so early changes are left
            // for that call to pick up.
            if (m_hasInputs)
                refreshSurfaces();
        });
    }
    return *m_store;
}

QToolButton* ComponentsDestinationView::scopeButton(Scope scope) const
{
    return qobject_cast<QToolButton*>(m_scopeButtons->button(int(scope)));
}

// Serves segment clicks, callers, showEvent() and addToProject(). Before the first refresh() it
// records the scope and switches the button and page, and the surfaces get their data later.
void ComponentsDestinationView::setScope(Scope scope)
{
    m_scope = scope;
    if (QAbstractButton* button = m_scopeButtons->button(int(scope)))
        button->setChecked(true);
    m_stack->setCurrentIndex(scope == Scope::project ? 0 : 1);
    if (!m_hasInputs)
        return;
    // A library fixed or removed since it last failed to load is taken up here.
    if (scope == Scope::global)
        store().reload();
    // Runs whether or not reload() reported a change, because the newly shown surface may hold old
    // inputs.
    refreshSurfaces();
}

// Showing the page in global scope goes through setScope() again for its reload; the project scope
// needs no such step.
void ComponentsDestinationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_scope == Scope::global)
        setScope(m_scope);
}

QString ComponentsDestinationView::subtitle() const
{
    return m_container->subtitle();
}

void ComponentsDestinationView::refresh(const Project& project,
                                        const std::optional<Slide>& selectedSlide,
                                        const ManagedFileMap& managedFiles,
                                        const CanvasObjectSelectionSet& selection)
{
    // Copies are kept so that a scope switch or a store change can redraw without the caller.
    m_project = project;
    m_selectedSlide = selectedSlide;
    m_managedFiles = managedFiles;
    m_selection = selection;
    m_hasInputs = true;
    refreshSurfaces();
}

void ComponentsDestinationView::refreshSurfaces()
{
    // Needed in project scope too, since the subtitle counts both libraries; the first refresh
    // therefore resolves the store in either scope.
    const QList<CanvasComponent>& global = store().document().components;
    m_container->setSubtitle(ComponentLibrarySurfaces::subtitle(
        m_project.componentLibrary.components.size(), global.size()));
    m_stack->setCurrentIndex(m_scope == Scope::project ? 0 : 1);
    if (m_scope == Scope::project)
        m_projectSurface->refresh({m_project, m_selectedSlide, m_managedFiles, m_selection,
                                   m_highlightedProjectComponentId});
    else
        m_globalSurface->refresh(m_project, global, m_managedFiles, globalLoadFailure());
}

std::optional<ComponentLibrarySurfaces::LoadFailureNotice>
ComponentsDestinationView::globalLoadFailure()
{
    // An empty result makes the global surface hide its notice.
    const std::optional<QString>& failure = store().loadErrorDescription();
    if (!failure)
        return std::nullopt;
    return ComponentLibrarySurfaces::globalLoadFailureNotice(*failure, store().filePath());
}

void ComponentsDestinationView::addToProject(const CanvasComponent& component)
{
    const auto result = ComponentLibraryTransfer::addGlobalComponentToProject(
        component, m_editor(), m_dialogs ? m_dialogs() : ComponentTransferDialogs{});
    // Without a result the scope, the highlight and the stored project stay as they were.
    if (!result)
        return;
    // Handed to the project surface by the setScope() call below. constFirst() needs a list that
    // is not empty, so a result must carry at least one id.
    m_highlightedProjectComponentId = result->importedIds.constFirst();
    // The stored copy predates the add; without this the project surface would be drawn without
    // the new component.
    m_project = m_editor().currentProject();
    setScope(Scope::project);
}
