#include "BrelvoMac/ProjectOpenCommand.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

// The four forms a project lies on disk in, and the near misses.
TEST(ProjectOpenCommand, NormalisesEachFormToWhatTheDocumentReads)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    writeFile(base, "Trip.brelvo/project.json", "{}");
    QDir(base).mkpath("Trip.brelvo/Assets");
    writeFile(base, "Loose/project.json", "{}");
    writeFile(base, "Broken.brelvo/Assets/a.png", "x");
    QDir(base).mkpath("Plain");
    writeFile(base, "export.JSON", "{}");
    writeFile(base, "notes.txt", "x");

    struct Case
    {
        const char* chosen;
        const char* normalized;
        bool supported;
    };
    const Case cases[] = {
        {"Trip.brelvo", "Trip.brelvo", true},
        {"Trip.brelvo/project.json", "Trip.brelvo", true},
        {"Loose", "Loose", true},
        {"Loose/project.json", "Loose/project.json", true},
        {"Broken.brelvo", "Broken.brelvo", false},
        {"Plain", "Plain", false},
        {"export.JSON", "export.JSON", true},
        {"missing.brelvo", "missing.brelvo", true},
        {"notes.txt", "notes.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString chosen = QDir(base).filePath(c.chosen);
        const QString normalized = ProjectOpenCommand::normalizedProjectURL(chosen);
        EXPECT_EQ(QDir::cleanPath(normalized), QDir::cleanPath(QDir(base).filePath(c.normalized)));
        EXPECT_EQ(ProjectOpenCommand::isSupportedProjectSelection(normalized), c.supported);
    }
}
