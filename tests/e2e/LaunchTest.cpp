// The start button of the real program: the game's ini, the translated files,
// the game's command line, and the failures a user can meet.
#include "e2e/GameContent.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class Launch : public testing::Test {
  protected:
    Launch() : install("launch") {
        install.AddGameExecutables();
        AddModsAndMaps(install);
        AddTranslations(install);
        WriteFileBytes(install.VanillaIni(), kGameIni);
        WriteFileBytes(install.WarlordsIni(), kGameIni);
        install.Configure();
        launcherIni = ReadFileBytes(install.LauncherIni());
        filesBefore = GameFiles(install);
    }

    HWND Start(const std::vector<std::string>& arguments) {
        korvanta.Start(install.Exe(), arguments);
        HWND main = korvanta.WaitForForm("frmMain");
        ExpectGameIniShown(main);
        return main;
    }

    // The window opens on the settings of kGameIni.
    void ExpectGameIniShown(HWND main) {
        struct Shown {
            const char* control;
            int selected;
        };
        const Shown lists[] = {{"cbMod", 0},        {"cbLanguage", 0},  {"cbSSFormat", 0},
                               {"cbResolution", 6}, {"cbWorldSize", 4}, {"cbClimate", 1},
                               {"cbSeaLevel", 2},   {"cbEra", 1},       {"cbGameSpeed", 2}};
        for (const Shown& list : lists)
            EXPECT_EQ(Selected(korvanta.Control(main, list.control)), list.selected) << list.control;
        HWND maps = korvanta.Control(main, "cbMap");
        EXPECT_EQ(Selected(maps), IndexOf(Items(maps), "Continents"));
        struct Box {
            const char* control;
            bool checked;
        };
        const Box boxes[] = {{"chbFullScreen", true},   {"chbIntro", false},    {"chbNumLock", false},
                             {"chbFlyingCamera", true}, {"chbMemSaver", false}, {"chbQuickStart", false},
                             {"chbOffRus", false}};
        for (const Box& box : boxes)
            EXPECT_EQ(Checked(korvanta.Control(main, box.control)), box.checked) << box.control;
        EXPECT_EQ(Text(korvanta.Control(main, "seAutoSaveMax")), "5");
        EXPECT_EQ(Text(korvanta.Control(main, "seAutoSaveInterval")), "4");
    }

    void ChooseText(HWND combo, const std::string& text) {
        int index = IndexOf(Items(combo), text);
        ASSERT_GE(index, 0) << text;
        Choose(combo, index);
    }

    HWND Control(HWND main, const char* name) { return korvanta.Control(main, name); }

    Installation install;
    Korvanta korvanta;
    std::string launcherIni;
    Snapshot filesBefore;
};

// Base game, a saves folder and a save game: the settings changed in the
// window reach the base game's ini, every other byte stays, the stock texts
// give way to the Russian ones, and the game gets both switches.
TEST_F(Launch, BaseGameWithSavesFolderAndSaveGame) {
    const std::string save = install.Root() + "\\Saved Games\\Путь домой.Civ4SavedGame";
    // A trailing backslash goes in as it stands.
    const std::string saves = install.Root() + "\\My Saves\\";
    HWND main = Start({"-f", save});

    ChooseText(Control(main, "cbMod"), "Blue Marble");
    Choose(Control(main, "cbLanguage"), 5);
    Type(Control(main, "seAutoSaveMax"), "12");
    Click(Control(main, "chbMemSaver"));
    Choose(Control(main, "cbResolution"), 11);
    Choose(Control(main, "cbWorldSize"), 2);
    Click(Control(main, "chbPathToSaves"));
    Type(Control(main, "cbPathToSaves"), saves);
    Click(Control(main, "sbStart"));

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    EXPECT_EQ(install.StubCommandLine(false), "\"" + install.GameDir() + "\\Civilization4.exe\" /ALTROOT=\"" +
                                                  saves + "\" /FXSLOAD=\"" + save + "\"\r\n");
    EXPECT_FALSE(install.StubStarted(true));

    std::string expected = kGameIni;
    expected = WithValue(expected, "CONFIG", "Mod", "Mods\\Blue Marble");
    expected = WithValue(expected, "CONFIG", "Language", "5");
    expected = WithValue(expected, "CONFIG", "MaxAutoSaves", "12");
    expected = WithValue(expected, "CONFIG", "MemSaver", "1");
    expected = WithValue(expected, "DEBUG", "ScreenWidth", "1920");
    expected = WithValue(expected, "DEBUG", "ScreenHeight", "1080");
    expected = WithValue(expected, "GAME", "WorldSize", "WORLDSIZE_TINY");
    EXPECT_EQ(ReadFileBytes(install.VanillaIni()), expected);
    EXPECT_EQ(ReadFileBytes(install.WarlordsIni()), kGameIni);

    Snapshot files = filesBefore;
    PutRussianInForce(files, "Assets\\XML\\Text\\CIV4DiplomacyText", ".xml");
    PutRussianInForce(files, "Assets\\res\\Fonts\\GameFont", ".tga");
    PutRussianInForce(files, "Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords", ".xml");
    EXPECT_EQ(GameFiles(install), files);
    // A typed folder is not added to the list, so closing stored nothing.
    EXPECT_EQ(ReadFileBytes(install.LauncherIni()), launcherIni);
}

// Warlords ticked: the expansion's executable in the expansion's folder, its
// ini written, the lists and the translated files taken from its folder.
TEST_F(Launch, WarlordsWithoutSwitches) {
    HWND main = Start({});
    Click(Control(main, "chbWarlords"));
    ChooseText(Control(main, "cbMod"), "Omaha");
    ChooseText(Control(main, "cbMap"), "Hub");
    Choose(Control(main, "cbGameSpeed"), 3);
    Click(Control(main, "chbQuickStart"));
    Click(Control(main, "sbStart"));

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    EXPECT_EQ(install.StubCommandLine(true), "\"" + install.GameDir() + "\\Warlords\\Civ4Warlords.exe\"\r\n");
    EXPECT_FALSE(install.StubStarted(false));

    std::string expected = kGameIni;
    expected = WithValue(expected, "CONFIG", "Mod", "Mods\\Omaha");
    expected = WithValue(expected, "GAME", "QuickStart", "1");
    expected = WithValue(expected, "GAME", "Map", "Hub");
    expected = WithValue(expected, "GAME", "GameSpeed", "GAMESPEED_QUICK");
    EXPECT_EQ(ReadFileBytes(install.WarlordsIni()), expected);
    EXPECT_EQ(ReadFileBytes(install.VanillaIni()), kGameIni);

    Snapshot files = filesBefore;
    PutRussianInForce(files, "Warlords\\Assets\\XML\\Text\\CIV4DiplomacyText", ".xml");
    EXPECT_EQ(GameFiles(install), files);
}

// A read-only game ini: the error names the file, the game does not start,
// the window stays open, and the text switch made before it stays made.
TEST_F(Launch, ReadOnlyGameIniStopsBeforeTheGame) {
    ASSERT_TRUE(SetFileAttributesW(Widen(install.VanillaIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    HWND main = Start({});
    Click(Control(main, "sbStart"));

    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_NE(box.Text.find("Unable to write to " + install.VanillaIni()), std::string::npos) << box.Text;
    EXPECT_FALSE(install.StubStarted(false));
    korvanta.Answer(box);

    EXPECT_TRUE(korvanta.Running());
    EXPECT_TRUE(Visible(main));
    EXPECT_EQ(ReadFileBytes(install.VanillaIni()), kGameIni);
    Snapshot files = filesBefore;
    PutRussianInForce(files, "Assets\\XML\\Text\\CIV4DiplomacyText", ".xml");
    PutRussianInForce(files, "Assets\\res\\Fonts\\GameFont", ".tga");
    PutRussianInForce(files, "Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords", ".xml");
    EXPECT_EQ(GameFiles(install), files);
    EXPECT_FALSE(install.StubStarted(false));

    Click(Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
}

// No game executable: the failure is reported with the executable's path,
// and Korvanta stays open for the user to mend the folder.
TEST_F(Launch, MissingExecutableIsReportedAndKorvantaStaysOpen) {
    const std::string exe = install.GameDir() + "\\Civilization4.exe";
    ASSERT_TRUE(DeleteFileW(Widen(exe).c_str()));
    HWND main = Start({});
    Click(Control(main, "sbStart"));

    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_NE(box.Text.find(exe), std::string::npos) << box.Text;
    korvanta.Answer(box);
    EXPECT_TRUE(korvanta.Running());
    EXPECT_TRUE(Visible(main));
    EXPECT_TRUE(Enabled(main));

    Click(Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
}

} // namespace
