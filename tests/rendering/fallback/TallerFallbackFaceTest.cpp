#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>

#include <algorithm>
#include <gtest/gtest.h>

#include "rendering/AttributedTextLayout.h"
#include "rendering/SlideTextDrawing.h"
#include "rendering/TextScriptCoverage.h"
#include "tests/rendering/CoverTitleFixtures.h"

// Run under a font configuration that adds Noto Sans beside the setup's fonts, as most desktops
// have it: it holds the direction marks that Inter lacks, and stands taller (ascent 1.07 em
// against 0.97), so a fallback to it for an invisible mark would lower a whole line.
namespace {

constexpr double kTitleSize = 0.072 * 1080;

struct Ascents
{
    double title = 0;
    double marks = 0; // 0 where the title's own face draws the marks
};

// The ascents of the title's face and of a face that draws a direction mark for it.
Ascents ascents(const QFont& titleFont)
{
    TextAttributes attributes;
    attributes.font = titleFont;
    const AttributedTextLayout layout(AttributedString(QStringLiteral("\u200EWeekend"), attributes),
                                      1000);
    Ascents found;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        double& ascent = face.familyName() == titleFont.family() ? found.title : found.marks;
        ascent = std::max(ascent, face.ascent());
    }
    return found;
}

struct ScriptCase
{
    const char* script;
    const char* title;
    QChar::Script letters; // a font for it must be installed to compare anything
};

const ScriptCase kScripts[] = {
    {"Latin", "Weekend Trip", QChar::Script_Latin},
    {"Cyrillic", "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440",
     QChar::Script_Cyrillic},
    {"Greek", "\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1", QChar::Script_Greek},
    {"Hebrew", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", QChar::Script_Hebrew},
    {"Arabic", "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
     QChar::Script_Arabic},
    {"CJK", "\u4F60\u597D\uFF0C\u4E16\u754C", QChar::Script_Han},
    {"emoji", "Nice \U0001F44D\U0001F3FD work", QChar::Script_Latin},
};

TEST(TallerFallbackFace, ACoverTitleLineSitsWhereATextBlockOfItsTextSits)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans")))
        GTEST_SKIP() << "Noto Sans is not installed (scripts/setup installs fonts-noto-core; "
                        "configure again after installing it)";
    const QFont titleFont = SlideTextDrawing::font(std::nullopt, kTitleSize, TextFontWeight::bold);
    const Ascents faces = ascents(titleFont);
    if (faces.marks <= faces.title + 1)
        GTEST_SKIP() << "no face taller than the title's draws its direction marks here";

    int compared = 0;
    for (const ScriptCase& c : kScripts) {
        SCOPED_TRACE(c.script);
        if (!TextScriptCoverage::systemHasFont(c.letters))
            continue;
        CoverTitleFixtures::expectTheSameText(
            CoverTitleFixtures::coverTitleBesideTextBlock(QString::fromUtf8(c.title)));
        ++compared;
    }
    EXPECT_GE(compared, 6); // all but CJK, which no font of the setup draws
}

} // namespace
