#include "core/workspace.h"

#include <gtest/gtest.h>

using namespace triptona;

TEST(Workspace, PathsBesideTheExecutable) {
    const QString appDir = QString::fromUtf8("/opt/mein Programm/Fossilien äöü/");
    EXPECT_EQ(slotFile(appDir, Slot::Left), appDir + "temp/links.jpg");
    EXPECT_EQ(slotFile(appDir, Slot::Middle), appDir + "temp/mitte.jpg");
    EXPECT_EQ(slotFile(appDir, Slot::Right), appDir + "temp/rechts.jpg");
    EXPECT_EQ(combinedFile(appDir), appDir + "temp/komplett.jpg");
    EXPECT_EQ(settingsFile(appDir), appDir + "kombi.ini");
    // A doubled delimiter counts once.
    EXPECT_EQ(workspacePath("/x//", "a.jpg"), "/x/temp/a.jpg");
}

TEST(Workspace, StatusTexts) {
    EXPECT_EQ(sizeText(Panel::Size, 4000, 3000), QString::fromUtf8("Bildgröße : 4000x3000 Pixel"));
    EXPECT_EQ(sizeText(Panel::Selection, 120, -80),
              QString::fromUtf8("Ausschnittgröße : 120x-80 Pixel"));
    EXPECT_EQ(noValueText(Panel::Size), QString::fromUtf8("Bildgröße : ---"));
    EXPECT_EQ(noValueText(Panel::Selection), QString::fromUtf8("Ausschnittgröße : ---"));
    EXPECT_EQ(noValueText(Panel::SelectionRelative),
              QString::fromUtf8("Ausschnittgröße (relativ) : ---"));
}

TEST(Workspace, DirectoryDelimiter) {
    EXPECT_EQ(withTrailingDelimiter("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingDelimiter("/a/b/"), "/a/b/");
    EXPECT_EQ(withTrailingDelimiter(""), "");
    EXPECT_EQ(withoutTrailingDelimiter("/a/b/"), "/a/b");
}

TEST(Workspace, EmptyOrRelativeDirectoryTextsNameNoDirectory) {
    const struct {
        const char* text;
        bool noDirectory;
    } cases[] = {
        {"", true},
        {"Fotos", true},
        {"Fotos/", true},
        {"./Fotos/", true},
        {"../Fotos", true},
        {"/", false},
        {"/home/mia/", false},
        {"/nowhere/at/all", false}, // existence is checked elsewhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNoDirectory(QString::fromUtf8(c.text)), c.noDirectory) << c.text;
}
