#include "BrelvoMac/DocumentController.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ProjectOpenCommand.h"
#include "model/ProjectCodec.h"
#include "tests/app/AppTestSupport.h"

namespace {

class DocumentControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo")).clear();
    }

    QString path(const QString& name) const { return QDir(m_root.path()).filePath(name); }

    QString writeFlatProject(const QString& name, const ProjectEnvelope& envelope) const
    {
        return writeFile(m_root.path(), name, *ProjectCodec().encode(envelope));
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(DocumentControllerTest, FlatFileSavesAsPackageAndReopensUnchanged)
{
    ProjectEnvelope original = envelopeWithSlides(2);
    original.state.project.title = QStringLiteral("Launch week");
    const QString flat = writeFlatProject("launch.json", original);

    DocumentController controller;
    auto opened = controller.openDocument(flat, false);
    ASSERT_TRUE(opened.hasValue()) << opened.error().description().toStdString();
    NativeWorkspaceView* window = *opened;
    window->setInteractive(false);
    EXPECT_TRUE(window->document().isFlatFile());
    EXPECT_EQ(window->document().envelope(), original);
    EXPECT_EQ(controller.recentDocuments(), QStringList{flat});

    window->editor().setSlideTitle(QStringLiteral("Teaser"), QStringLiteral("slide-2"));
    EXPECT_TRUE(window->document().isModified());
    const ProjectEnvelope edited = window->document().envelope();

    const QString package = path("Launch.brelvo");
    ASSERT_TRUE(window->document().saveTo(package).hasValue());
    EXPECT_FALSE(window->document().isModified());
    EXPECT_FALSE(window->document().isFlatFile());
    EXPECT_EQ(window->document().filePath(), package);
    EXPECT_EQ(window->document().contents().sourcePackagePath, package);
    // The flat file the user opened is left as it was.
    EXPECT_EQ(ProjectCodec().decode(readFile(flat)).value(), original);

    DocumentController other;
    auto reopened = other.openDocument(package, false);
    ASSERT_TRUE(reopened.hasValue());
    EXPECT_EQ((*reopened)->document().envelope(), edited);
    EXPECT_FALSE((*reopened)->document().isFlatFile());
}

TEST_F(DocumentControllerTest, OpeningTracksWindowsAndRecentDocuments)
{
    const QString package = path("Trip.brelvo");
    {
        CarouselProjectDocument document;
        ASSERT_TRUE(document.saveTo(package).hasValue());
    }
    const QString flat = writeFlatProject("flat.json", envelopeWithSlides(1));

    DocumentController controller;
    NativeWorkspaceView* first = controller.openDocument(package, false).value();
    // The project.json inside the package is the package.
    const QString inner = ProjectOpenCommand::normalizedProjectURL(package + "/project.json");
    EXPECT_EQ(controller.openDocument(inner, false).value(), first);
    EXPECT_EQ(controller.windows().size(), 1);

    controller.openDocument(flat, false).value();
    EXPECT_EQ(controller.windows().size(), 2);
    EXPECT_EQ(controller.recentDocuments(), (QStringList{flat, package}));

    controller.clearRecentDocuments();
    EXPECT_TRUE(controller.recentDocuments().isEmpty());
}

TEST_F(DocumentControllerTest, FailedOpenLeavesNoWindowAndNoRecentEntry)
{
    const QString broken = writeFile(m_root.path(), "broken.json", "{ not json");
    const QString foreign =
        writeFile(m_root.path(), "foreign.json",
                  R"({"app": "other", "schemaVersion": 2, "state": {"schemaVersion": 2,
                      "project": {"slides": []}}})");
    DocumentController controller;
    for (const QString& file : {broken, foreign, path("missing.brelvo")}) {
        SCOPED_TRACE(file.toStdString());
        const auto opened = controller.openDocument(file, false);
        ASSERT_FALSE(opened.hasValue());
        EXPECT_FALSE(opened.error().description().isEmpty());
    }
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_TRUE(controller.recentDocuments().isEmpty());
}

TEST_F(DocumentControllerTest, AMissingProjectSaysSoAndLeavesTheRecentList)
{
    const QString kept = writeFile(m_root.path(), "kept.json", "{ not json");
    // A folder without its project file exists but cannot be read as a project.
    const QString locked = path("Empty.brelvo");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString moved = path("Moved.brelvo");
    const QString stale = path("gone/flat.json");
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"))
        .setValue(DocumentController::kRecentDocumentsKey, QStringList{moved, kept, stale, locked});

    struct Case
    {
        QString path;
        bool missing;
    };
    DocumentController controller;
    for (const Case& c :
         {Case{moved, true}, Case{kept, false}, Case{stale, true}, Case{locked, false}}) {
        SCOPED_TRACE(c.path.toStdString());
        const auto opened = controller.openDocument(c.path, false);
        ASSERT_FALSE(opened.hasValue());
        const QString message = opened.error().description();
        EXPECT_EQ(message.contains(QStringLiteral("doesn’t exist")), c.missing);
        EXPECT_EQ(message.contains(c.path), c.missing);
        EXPECT_EQ(DocumentController::forgetsRecentDocumentAfter(opened.error()), c.missing);
    }
    // Files that exist but cannot be read stay listed so the user can fix them.
    EXPECT_EQ(controller.recentDocuments(), (QStringList{kept, locked}));
}

// Saving writes a sibling and swaps it in: a save that fails keeps the package that was there.
TEST_F(DocumentControllerTest, FailedSaveKeepsWhatWasAtTheDestination)
{
    const QString package = path("Keep.brelvo");
    CarouselProjectDocument saved;
    ASSERT_TRUE(saved.saveTo(package).hasValue());
    const QByteArray before = readFile(package + "/project.json");

    CarouselProjectDocument invalid;
    ProjectEnvelope envelope = invalid.envelope();
    envelope.state.project.slides.clear(); // a project without slides does not validate
    invalid.setEnvelope(envelope);
    const auto result = invalid.saveTo(package);
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(invalid.isModified());
    EXPECT_TRUE(invalid.isUntitled());
    EXPECT_EQ(readFile(package + "/project.json"), before);
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Keep.brelvo"});
}

// Choosing a slide is no edit, so the envelope keeps the slide it was opened with; the file must
// still reopen where the user left.
TEST_F(DocumentControllerTest, SavingRecordsTheSlideTheWindowShows)
{
    const QString package = path("Three.brelvo");
    {
        CarouselProjectDocument document(ProjectDocumentContents{envelopeWithSlides(3)}, QString(),
                                         false);
        ASSERT_TRUE(document.saveTo(package).hasValue());
    }
    DocumentController controller;
    NativeWorkspaceView* window = controller.openDocument(package, false).value();
    window->setInteractive(false);
    ASSERT_EQ(window->document().envelope().state.selectedSlideId, QStringLiteral("slide-1"));

    window->editState()->selectSlide(QStringLiteral("slide-3"));
    EXPECT_FALSE(window->document().isModified());
    ASSERT_TRUE(controller.saveDocument(*window));
    EXPECT_FALSE(window->document().isModified());

    DocumentController other;
    NativeWorkspaceView* reopened = other.openDocument(package, false).value();
    EXPECT_EQ(reopened->document().envelope().state.selectedSlideId, QStringLiteral("slide-3"));
    EXPECT_EQ(reopened->state().resolvedSelectedSlideId(), QStringLiteral("slide-3"));
}
