#include "BrelvoMac/Overview/ProjectOverviewDestinationView.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../AppTestSupport.h"
#include "BrelvoMac/Overview/OverviewSections.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "model/DocumentUndoCoordinator.h"
#include "model/ProjectDocumentEditor.h"
#include "model/UndoManager.h"

namespace {

QPushButton* buttonNamed(QWidget* root, const QString& text)
{
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

// The page wired as the window wires it: roles go through the editor, every change refreshes.
struct Page
{
    ProjectEnvelope document = envelopeWithSlides(3);
    DocumentUndoCoordinator coordinator;
    UndoManager undo;
    QStringList selected;
    ProjectOverviewDestinationView* view = nullptr;

    ProjectDocumentEditor editor()
    {
        return ProjectDocumentEditor(ProjectDocumentBinding{[this] { return document; },
                                                            [this](ProjectEnvelope e) {
                                                                document = std::move(e);
                                                                view->setProject(
                                                                    document.state.project);
                                                            }},
                                     coordinator, &undo);
    }

    Page()
    {
        view = new ProjectOverviewDestinationView(
            [this](const QString& id) { selected << id; },
            [this](const QString& id, std::optional<SlideRole> role) {
                editor().setSlideRole(role, id);
            });
        view->resize(1400, 900);
        view->setProject(document.state.project);
        view->show();
    }
    ~Page() { delete view; }
};

} // namespace

TEST(ProjectOverviewDestinationView, RoleAuditRevealsOnRequestAndRolesGoThroughTheEditor)
{
    Page page;
    EXPECT_EQ(page.view->container()->subtitle(), "Test");
    ASSERT_TRUE(page.view->planSection()->showsNotice());
    EXPECT_EQ(page.view->planSection()->rolePicker("slide-2"), nullptr);

    buttonNamed(page.view, "Show Role Audit")->click();
    QApplication::processEvents();
    ASSERT_FALSE(page.view->planSection()->showsNotice());
    ASSERT_NE(buttonNamed(page.view, "Hide Role Audit"), nullptr);

    QComboBox* picker = page.view->planSection()->rolePicker("slide-2");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), "No role");
    picker->setCurrentIndex(1);
    emit picker->activated(1); // Hook
    page.undo.endEvent();
    QApplication::processEvents();

    EXPECT_EQ(page.document.state.project.slides[1].role, SlideRole::hook);
    EXPECT_EQ(page.undo.undoActionName(), "Change Slide Role");
    EXPECT_EQ(page.view->planSection()->subtitle(),
              "Audit structure and editorial readiness before design and export.");
    EXPECT_EQ(buttonNamed(page.view, "Hide Role Audit"), nullptr);
    EXPECT_EQ(page.view->planSection()->rolePicker("slide-2")->currentText(), "Hook");

    // Clearing the last role returns to the audit on request, as asked before.
    QComboBox* again = page.view->planSection()->rolePicker("slide-2");
    emit again->activated(0);
    page.undo.endEvent();
    QApplication::processEvents();
    EXPECT_FALSE(page.document.state.project.slides[1].role.has_value());
    EXPECT_FALSE(page.view->planSection()->showsNotice());
    page.view->resetRoleAudit();
    EXPECT_TRUE(page.view->planSection()->showsNotice());
}

TEST(ProjectOverviewDestinationView, MetricsAndNarrowOrder)
{
    Page page;
    const ProjectOverviewContent& content = page.view->content();
    EXPECT_EQ(content.metricTiles[0].value, "3");
    EXPECT_TRUE(page.view->isWide());
    EXPECT_EQ(page.view->sectionOrder(),
              QStringList({"Carousel Plan", "Video Export", "Project Setup", "Instagram Targets",
                           "Hints"}));
    page.view->resize(700, 900);
    QApplication::processEvents();
    EXPECT_FALSE(page.view->isWide());
    EXPECT_EQ(page.view->sectionOrder(),
              QStringList({"Carousel Plan", "Video Export", "Instagram Targets", "Hints",
                           "Project Setup"}));
    page.view->setProject(Project{});
    EXPECT_EQ(page.view->content().metricTiles[0].value, "0");
    EXPECT_EQ(page.view->content().metricTiles[2].value, "0:00");
    EXPECT_FALSE(page.view->planSection()->showsNotice());
}

TEST(ProjectOverviewDestinationView, ASlideTitleWithAmpersandsShowsAsTyped)
{
    Page page;
    page.document.state.project.slides[1].title = QStringLiteral("Tips & Q&A");
    page.view->setProject(page.document.state.project);
    buttonNamed(page.view, "Show Role Audit")->click();
    QApplication::processEvents();
    QPushButton* title = nullptr;
    for (QPushButton* button : page.view->findChildren<QPushButton*>()) {
        if (button->property("overviewSlideId").toString() == "slide-2")
            title = button;
    }
    ASSERT_NE(title, nullptr);
    // Doubled, a button draws each "&" and takes no Alt shortcut from it.
    EXPECT_TRUE(title->text().startsWith("Tips && Q&&A")) << title->text().toStdString();
    EXPECT_TRUE(QKeySequence::mnemonic(title->text()).isEmpty());
    title->click();
    EXPECT_EQ(page.selected, QStringList{"slide-2"});
}
