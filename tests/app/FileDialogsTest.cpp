#include <QDir>
#include <QTemporaryDir>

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
