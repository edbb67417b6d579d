#include "model/ComponentTransferTexts.h"

#include <gtest/gtest.h>

using namespace ComponentTransferTexts;

TEST(ComponentTransferTexts, ExportFileNamesAreOneSafeComponent)
{
    const struct
    {
        QString suggested;
        QString expected;
    } cases[] = {
        {"Logo: Main/Dark", "Logo- Main-Dark.brelvokit"},
        {"   \n", "Components.brelvokit"},
        {"///", "---.brelvokit"},
        {"a?b%c*d|e\"f<g>h\\i", "a-b-c-d-e-f-g-h-i.brelvokit"},
        {"Tab\there\x01", "Tab-here-.brelvokit"},
        {"..hidden", "hidden.brelvokit"},
        {" . ", "Components.brelvokit"},
        {"Project Components", "Project Components.brelvokit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested.toStdString());
        EXPECT_EQ(exportFileName(c.suggested), c.expected);
    }

    // Cut to 255 bytes, never inside a character.
    const QString name = exportFileName(QString(200, QChar(0x00E9)));
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".brelvokit"));
    EXPECT_EQ(name.toUtf8().size(), 122 * 2 + 10);
    const QString emoji = exportFileName(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(80));
    EXPECT_LE(emoji.toUtf8().size(), 255);
    EXPECT_FALSE(emoji.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(emoji.size() % 2, (QStringLiteral(".brelvokit").size()) % 2);
}

TEST(ComponentTransferTexts, ConflictQuestion)
{
    QStringList seven{"A", "B", "C", "D", "E", "F", "G"};
    EXPECT_EQ(conflictMessage(10, seven, projectLibrary()),
              "10 components already match saved components in the current project library by "
              "name or template content.\n"
              "Matches: A, B, C, D, E, and 2 more.\n"
              "Skip Matches imports only new components.\n"
              "Replace Saved updates the saved templates and keeps existing slide instances "
              "unchanged.\n"
              "Keep Both imports matching components as renamed copies.");
    EXPECT_EQ(conflictMessage(1, {}, globalLibrary()).section('\n', 0, 1),
              "1 component already matches a saved component in the global component library by "
              "name or template content.\n"
              "Skip Matches leaves the global library unchanged.");
    EXPECT_EQ(conflictNameSummary({"A", "B"}), "Matches: A, B.");
    EXPECT_EQ(conflictNameSummary({}), std::nullopt);
    // Names are the user's own text: placeholders in them stay as typed.
    EXPECT_EQ(conflictNameSummary({"Sale %1", "%2 off", "C", "D", "E", "F"}),
              "Matches: Sale %1, %2 off, C, D, E, and 1 more.");
}

TEST(ComponentTransferTexts, ResultTitlesAndLines)
{
    const struct
    {
        CanvasComponentImportResult result;
        QString title;
        QString message;
    } cases[] = {
        {{{}, 3, 0, 0},
         "Components Already Imported",
         "Skipped 3 components that already match the current project library."},
        {{{"a", "b"}, 0, 0, 1},
         "Components Imported",
         "Imported 2 components from the package into the current project library.\n"
         "Kept 1 matching component as a separate copy."},
        {{{}, 0, 1, 0},
         "Component Replaced",
         "Replaced 1 saved component template with the package version."},
        {{{}, 0, 2, 0},
         "Components Replaced",
         "Replaced 2 saved component templates with the package versions."},
        {{}, "Components Imported", "No components were imported."},
        {{{"a"}, 1, 0, 0},
         "Component Imported",
         "Imported 1 component from the package into the current project library.\n"
         "Skipped 1 component that already matches the current project library."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(importResultTitle(c.result), c.title);
        EXPECT_EQ(importResultMessage(c.result, "package"), c.message);
    }

    const struct
    {
        CanvasComponentImportResult result;
        QString title;
        QString message;
    } global[] = {
        {{{"g"}, 0, 0, 0},
         "Saved to Global Library",
         "Saved 1 component to the global component library."},
        {{{"g"}, 0, 0, 1},
         "Saved to Global Library",
         "Saved 1 component to the global component library."},
        {{{}, 1, 0, 0},
         "Global Component Already Saved",
         "The selected component already matches the global component library."},
        {{{}, 0, 1, 0},
         "Global Component Replaced",
         "Replaced 1 global component template. Existing project components and slide objects "
         "were not changed."},
    };
    for (const auto& c : global) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(globalSaveTitle(c.result), c.title);
        EXPECT_EQ(globalSaveMessage(c.result), c.message);
    }
}

TEST(ComponentTransferTexts, ErrorMessageJoinsThePartsPresent)
{
    EXPECT_EQ(errorMessage("Failed.", std::nullopt, std::nullopt), "Failed.");
    EXPECT_EQ(errorMessage("Failed.", QString(), "Try again."), "Failed.\n\nTry again.");
    EXPECT_EQ(errorMessage("Failed.", "Because.", "Try again."),
              "Failed.\n\nBecause.\n\nTry again.");
}
