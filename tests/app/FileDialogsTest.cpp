#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/ProjectFileDialogs.h"
#include "tests/app/AppTestSupport.h"

TEST(ProjectFileDialogs, SavingOntoSomethingThereAsksWithCancelAsTheDefault)
{
    QTemporaryDir root;
    const QString base = root.path() + u'/';
    QDir().mkpath(base + "Trip.brelvo");
    writeFile(base + "Trip.brelvo", "project.json", "{}");
    QDir().mkpath(base + "Bare.brelvo"); // a package without its file is still a document
    QDir().mkpath(base + "Folder");
    writeFile(root.path(), "Flat.brelvo.json", "{}");

    struct Case
    {
        QString typed;
        QString path;
        bool replaces;
        bool isPackage;
    };
    for (const Case& c : {
             Case{base + "Trip", base + "Trip.brelvo", true, false},
             Case{base + "Trip.brelvo", base + "Trip.brelvo", true, true},
             Case{base + "TRIP.BRELVO", base + "TRIP.BRELVO", false, false},
             Case{base + "Bare.brelvo", base + "Bare.brelvo", true, true},
             Case{base + "Folder", base + "Folder.brelvo", false, false},
             Case{base + "New", base + "New.brelvo", false, false},
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        const ProjectFileDialogs::SaveTarget target = ProjectFileDialogs::saveTarget(c.typed);
        EXPECT_EQ(target.path, c.path);
        EXPECT_EQ(target.replacesExisting, c.replaces);
        EXPECT_EQ(ProjectFileDialogs::isPackageFolder(c.typed), c.isPackage);
    }
    // A plain folder holding a project file is one too.
    writeFile(base + "Folder", "project.json", "{}");
    EXPECT_TRUE(ProjectFileDialogs::isPackageFolder(base + "Folder"));

    const WorkspaceAlert question = ProjectFileDialogs::replaceQuestion(base + "Trip.brelvo");
    EXPECT_TRUE(question.title.contains(u"“Trip.brelvo”"));
    ASSERT_EQ(question.buttons.size(), 2);
    EXPECT_EQ(question.buttons.at(0).role, WorkspaceAlert::Role::destructive);
    EXPECT_EQ(question.buttons.at(question.defaultButton).role, WorkspaceAlert::Role::reject);
    EXPECT_EQ(question.escapeButton, question.defaultButton);
}

TEST(FileDialogSetup, StartsInAFolderThatExistsAtAUsefulSize)
{
    const auto exists = [](const QString& path) { return path == u"/docs" || path == u"/last"; };
    EXPECT_EQ(FileDialogSetup::startFolder("/last", "/docs", "/home", exists), u"/last");
    EXPECT_EQ(FileDialogSetup::startFolder("/gone", "/docs", "/home", exists), u"/docs");
    EXPECT_EQ(FileDialogSetup::startFolder("", "/nodocs", "/home", exists), u"/home");

    const QRect large(0, 0, 1920, 1080);
    EXPECT_EQ(FileDialogSetup::initialSize({}, large), QSize(900, 600));
    EXPECT_EQ(FileDialogSetup::initialSize({600, 400}, large), QSize(900, 600));
    EXPECT_EQ(FileDialogSetup::initialSize({1200, 800}, large), QSize(1200, 800));
    // A small screen wins over the minimum.
    EXPECT_EQ(FileDialogSetup::initialSize({}, QRect(0, 0, 800, 600)), QSize(784, 552));
}

// The accept button of the project save dialog reads "Save" whatever the name shows: typed or
// chosen in the list, an existing package is a document to replace, not a folder to open.
TEST(ProjectFileDialogs, TheSaveButtonKeepsItsLabelOnAnExistingPackage)
{
    QTemporaryDir root;
    writeFile(root.filePath("Trip.brelvo"), "project.json", "{}");
    QDir().mkpath(root.filePath("Folder"));
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_TRUE(buttons && field && list);
        const auto accept = [&] {
            QApplication::processEvents();
            QApplication::processEvents();
            return buttons->button(QDialogButtonBox::Save)->text();
        };
        seen << accept();
        for (const QString& typed :
             {QStringLiteral("Trip.brelvo"), QStringLiteral("Trip"), QStringLiteral("New"),
              QStringLiteral("Folder"), QStringLiteral("Trip.brelvo")}) {
            field->clear();
            QTest::keyClicks(field, typed);
            seen << accept();
        }
        // Picked in the list, by the keyboard and by a click.
        auto* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (index.data().toString() != u"Trip.brelvo")
                continue;
            list->setCurrentIndex(index);
            seen << accept();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(index).center());
            seen << accept();
        }
        dialog->reject();
    });
    ProjectFileDialogs::choosePackageDestination(nullptr, "Save Project", "", root.filePath("X"));
    // A bare folder's name saves a package of that name beside it, as the button says.
    EXPECT_EQ(seen.join(u'|'), u"Save|Save|Save|Save|Save|Save|Save|Save");
}
