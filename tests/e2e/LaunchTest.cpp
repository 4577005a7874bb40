// The start button of the real program: the game's ini, the translated files,
// the game's command line, and the failures a user can meet.
#include "e2e/GameContent.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class Launch : public testing::Test {
  protected:
    Launch() : install("launch") {
        AddSampleGame(install);
        install.Configure();
        launcherIni = ReadBytes(install.LauncherIni());
        filesBefore = GameFiles(install);
    }

    HWND Start(const std::vector<std::string>& arguments) {
        korvanta.Start(install.Exe(), arguments);
        HWND main = korvanta.WaitForForm("frmMain");
        // The Game tab's controls are made when it first shows.
        EXPECT_THROW(korvanta.Control(main, "cbWorldSize"), std::runtime_error);
        HWND tabs = korvanta.Control(main, "PageControl1");
        ChooseTab(tabs, 1);
        ChooseTab(tabs, 0);
        ExpectGameIniShown(main);
        return main;
    }

    // The window opens on the settings of kGameIni.
    void ExpectGameIniShown(HWND main) {
        struct Shown {
            const char* control;
            int selected;
        };
        const Shown lists[] = {{"cbMod", 0},        {"cbLanguage", 2},  {"cbSSFormat", 0},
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
// window reach the ini the game reads, the saves folder's own, every other
// byte stays, the stock texts give way to the Russian ones, and the game
// gets both switches.
TEST_F(Launch, BaseGameWithSavesFolderAndSaveGame) {
    const std::string save = install.Root() + "\\Saved Games\\Путь домой.Civ4SavedGame";
    WriteBytes(save, "a saved game");
    // Typed with a trailing backslash, which the folder loses where it is typed.
    const std::string saves = install.Root() + "\\My Saves\\";
    // The game has used it before: it holds the game's settings file.
    WriteBytes(saves + "CivilizationIV.ini", kGameIni);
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
    // The save's name is Cyrillic: where the code page lacks it, the game
    // (an ANSI program) gets the short name.
    std::string given = save;
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Widen(save).c_str(), -1, nullptr, 0, nullptr, &lossy);
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(Widen(save).c_str(), shortName, MAX_PATH);
    if (lossy && n > 0 && n < MAX_PATH)
        given = Narrow(shortName);
    EXPECT_EQ(install.StubCommandLine(false), "\"" + install.GameDir() + "\\Civilization4.exe\" /ALTROOT=\"" +
                                                  saves.substr(0, saves.size() - 1) + "\" /FXSLOAD=\"" +
                                                  given + "\"\r\n");
    EXPECT_FALSE(install.StubStarted(true));

    std::string expected = kGameIni;
    expected = WithValue(expected, "CONFIG", "Mod", "Mods\\Blue Marble");
    expected = WithValue(expected, "CONFIG", "Language", "5");
    expected = WithValue(expected, "CONFIG", "MaxAutoSaves", "12");
    expected = WithValue(expected, "CONFIG", "MemSaver", "1");
    expected = WithValue(expected, "DEBUG", "ScreenWidth", "1920");
    expected = WithValue(expected, "DEBUG", "ScreenHeight", "1080");
    expected = WithValue(expected, "GAME", "WorldSize", "WORLDSIZE_TINY");
    EXPECT_EQ(ReadBytes(saves + "CivilizationIV.ini"), expected);
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);

    Snapshot files = filesBefore;
    PutRussianInForce(files, "Assets\\XML\\Text\\CIV4DiplomacyText", ".xml");
    PutRussianInForce(files, "Assets\\res\\Fonts\\GameFont", ".tga");
    PutRussianInForce(files, "Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords", ".xml");
    EXPECT_EQ(GameFiles(install), files);
    // A typed folder is not added to the list, so closing stored nothing.
    EXPECT_EQ(ReadBytes(install.LauncherIni()), launcherIni);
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
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), expected);
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);

    Snapshot files = filesBefore;
    PutRussianInForce(files, "Warlords\\Assets\\XML\\Text\\CIV4DiplomacyText", ".xml");
    EXPECT_EQ(GameFiles(install), files);
}

// A read-only game ini that the start must change: the error names the
// file, the game does not start, the window stays open, and no translated
// file is renamed.
TEST_F(Launch, ReadOnlyGameIniStopsBeforeTheGame) {
    ASSERT_TRUE(SetFileAttributesW(Widen(install.VanillaIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    HWND main = Start({});
    Choose(Control(main, "cbGameSpeed"), 3);
    Click(Control(main, "sbStart"));

    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_NE(box.Text.find("Unable to write to " + install.VanillaIni()), std::string::npos) << box.Text;
    EXPECT_FALSE(install.StubStarted(false));
    korvanta.Answer(box);

    EXPECT_TRUE(korvanta.Running());
    EXPECT_TRUE(Visible(main));
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
    // Checked before the first rename: the translation stays as it was.
    EXPECT_EQ(GameFiles(install), filesBefore);
    EXPECT_FALSE(install.StubStarted(false));

    Click(Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
}

// No game executable: the failure is reported with the executable's path
// and the system's reason before anything changes: no text file moves, the
// game's ini keeps its bytes, and Korvanta stays open for the user to mend the folder.
TEST_F(Launch, MissingExecutableIsReportedAndKorvantaStaysOpen) {
    const std::string exe = install.GameDir() + "\\Civilization4.exe";
    // Gone after start-up, which would otherwise open on the installed expansion.
    HWND main = Start({});
    ASSERT_TRUE(DeleteFileW(Widen(exe).c_str()));
    Choose(Control(main, "cbLanguage"), 5);
    Click(Control(main, "sbStart"));

    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    const std::string named = "Unable to start the game " + exe + ": ";
    EXPECT_EQ(box.Text.substr(0, named.size()), named);
    EXPECT_GT(box.Text.size(), named.size()) << "the system's reason is missing";
    korvanta.Answer(box);
    EXPECT_TRUE(korvanta.Running());
    EXPECT_TRUE(Visible(main));
    EXPECT_TRUE(Enabled(main));
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);
    EXPECT_EQ(GameFiles(install), filesBefore);

    Click(Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(ReadBytes(install.LauncherIni()), launcherIni);
}

// The game has started when the close finds Korvanta.ini read-only: the
// error is shown with no question, and Korvanta ends once it is read, so
// no second game can be started from its window.
TEST_F(Launch, AFailedCloseAfterTheStartEndsKorvanta) {
    WriteBytes(install.LauncherIni(), launcherIni + "[SavePaths]\r\nD:\\Saves\\One=\r\n");
    HWND main = Start({});
    // Meanwhile the file lost the listed folder, so that the close has it to add.
    const std::string before = launcherIni;
    WriteBytes(install.LauncherIni(), before);
    ASSERT_TRUE(SetFileAttributesW(Widen(install.LauncherIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    Choose(Control(main, "cbGameSpeed"), 3);
    Click(Control(main, "sbStart"));

    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_EQ(box.Text, "Unable to write to " + install.LauncherIni());
    korvanta.Answer(box);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    EXPECT_EQ(install.StubCommandLine(false), "\"" + install.GameDir() + "\\Civilization4.exe\"\r\n");
    EXPECT_EQ(ReadBytes(install.VanillaIni()), WithValue(kGameIni, "GAME", "GameSpeed", "GAMESPEED_QUICK"));
    SetFileAttributesW(Widen(install.LauncherIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(install.LauncherIni()), before);
}

// A swap cut short between its two renames (killed, or a hand rename) leaves
// the file missing and both partners present. The next start brings back the
// version the box asks for under the file's name; the other partner stays.
class Repair : public Launch, public testing::WithParamInterface<bool> {};

TEST_P(Repair, ABrokenSwapGetsTheWantedVersionBack) {
    const bool offRus = GetParam();
    // The Russian help was in force; the switch-off moved it aside and was
    // killed before the stock version took its name.
    const std::string help = install.GameDir() + "\\Assets\\XML\\Text\\CIV4GameText_Help";
    ASSERT_TRUE(MoveFileW(Widen(help + ".xml").c_str(), Widen(help + ".wrusik").c_str()));
    Snapshot files = GameFiles(install);

    HWND main = Start({});
    if (offRus)
        Click(Control(main, "chbOffRus"));
    Click(Control(main, "sbStart"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    EXPECT_EQ(install.StubCommandLine(false), "\"" + install.GameDir() + "\\Civilization4.exe\"\r\n");

    const std::string stem = "Assets\\XML\\Text\\CIV4GameText_Help";
    const std::string wanted = offRus ? ".wrusbak" : ".wrusik";
    files[stem + ".xml"] = files.at(stem + wanted);
    files.erase(stem + wanted);
    if (!offRus) {
        PutRussianInForce(files, "Assets\\XML\\Text\\CIV4DiplomacyText", ".xml");
        PutRussianInForce(files, "Assets\\res\\Fonts\\GameFont", ".tga");
        PutRussianInForce(files, "Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords", ".xml");
    }
    EXPECT_EQ(GameFiles(install), files);
}

INSTANTIATE_TEST_SUITE_P(Launch, Repair, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "StockWanted" : "RussianWanted";
});

} // namespace

namespace {

// Beyond the Sword installed: its box shows beside Warlords and clears it;
// the start runs its executable from its folder with the usual switches and
// writes its ini; the next start opens on it, and so does its saved game.
TEST(BeyondTheSword, StartsFromItsOwnFolderAndIsRememberedForTheNextStart) {
    Installation install("bts");
    install.AddGameExecutables();
    install.AddBeyondTheSword();
    AddModsAndMaps(install);
    install.AddGameFile("Beyond the Sword\\Mods\\Rhye's and Fall\\Assets\\readme.txt");
    install.AddGameFile("Beyond the Sword\\PublicMaps\\Earth.py");
    WriteBytes(install.VanillaIni(), kGameIni);
    WriteBytes(install.WarlordsIni(), kGameIni);
    WriteBytes(install.BeyondTheSwordIni(), kGameIni);
    // A saves folder the game has used before, with its own settings file.
    const std::string saves = install.Root() + "\\Saves";
    WriteBytes(saves + "\\CivilizationIV.ini", kGameIni);
    install.Configure("BIni=" + install.BeyondTheSwordIni() + "\r\n[SavePaths]\r\n" + saves + "=\r\n");
    const std::string launcherIni = ReadBytes(install.LauncherIni());
    std::string withEdition = launcherIni;
    withEdition.insert(withEdition.find("[SavePaths]"), "Edition=BeyondTheSword\r\n");

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    HWND bts = korvanta.Control(main, "chbBeyondTheSword");
    HWND warlords = korvanta.Control(main, "chbWarlords");
    ASSERT_TRUE(Visible(bts));
    EXPECT_EQ(Text(bts), "Beyond the Sword");
    EXPECT_FALSE(Checked(bts));
    Click(warlords);
    Click(bts);
    korvanta.Sync(main);
    EXPECT_TRUE(Checked(bts));
    EXPECT_FALSE(Checked(warlords));
    HWND mods = korvanta.Control(main, "cbMod");
    EXPECT_EQ(Items(mods).size(), 2u);
    EXPECT_EQ(Items(mods).at(1), "Rhye's and Fall");
    Choose(mods, 1);
    Click(korvanta.Control(main, "chbPathToSaves"));
    Choose(korvanta.Control(main, "cbPathToSaves"), 0);
    Click(korvanta.Control(main, "sbStart"));

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(install.StubCommandLineIn("Beyond the Sword"),
              "\"" + install.GameDir() + "\\Beyond the Sword\\Civ4BeyondSword.exe\" /ALTROOT=\"" + saves +
                  "\"\r\n");
    EXPECT_FALSE(install.StubStarted(false));
    EXPECT_FALSE(install.StubStarted(true));
    EXPECT_EQ(IniValue(ReadBytes(saves + "\\CivilizationIV.ini"), "CONFIG", "Mod"), "Mods\\Rhye's and Fall");
    EXPECT_EQ(ReadBytes(install.BeyondTheSwordIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.LauncherIni()), withEdition);

    // A Warlords save opens on Warlords, whatever was started last.
    Korvanta again;
    again.Start(install.Exe(), {"-f", install.Root() + "\\Turn 5.CivWarlordsSave"});
    main = again.WaitForForm("frmMain");
    EXPECT_TRUE(Checked(again.Control(main, "chbWarlords")));
    EXPECT_FALSE(Checked(again.Control(main, "chbBeyondTheSword")));
    Click(again.Control(main, "sbCancel"));
    ASSERT_TRUE(again.WaitForExit());

    Korvanta third;
    third.Start(install.Exe(), {});
    main = third.WaitForForm("frmMain");
    EXPECT_TRUE(Checked(third.Control(main, "chbBeyondTheSword")));
    EXPECT_FALSE(Checked(third.Control(main, "chbWarlords")));
    Click(third.Control(main, "sbCancel"));
    ASSERT_TRUE(third.WaitForExit());
    EXPECT_EQ(ReadBytes(install.LauncherIni()), withEdition);
}

} // namespace
