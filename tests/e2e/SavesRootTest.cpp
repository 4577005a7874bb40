// The saves folder end to end: a player's My Games full of saves, a new
// empty folder given to the game, and a start from the window or from a
// profile. The stub game moves My Games into a folder without a settings
// file, as the game does; Korvanta seeds the folder first, so nothing moves.
#include "e2e/GameContent.h"
#include "support/StubGame.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class SavesRoot : public testing::Test {
  protected:
    SavesRoot() : install("saves-root") {
        AddSampleGame(install);
        install.Configure();
        WriteBytes(MyGames() + "\\Saves\\single\\Turn 120.Civ4SavedGame", "a save");
        WriteBytes(MyGames() + "\\Saves\\single\\auto\\AutoSave_Turn_119.Civ4SavedGame", "an autosave");
        WriteBytes(MyGames() + "\\Saves\\multi\\Duel.Civ4SavedGame", "a multiplayer save");
        WriteBytes(MyGames() + "\\Logs\\PythonErr.log", "a log");
        WriteBytes(MyGames() + "\\Screenshots\\Civ4ScreenShot0001.JPG", "a picture");
        myGames = TakeSnapshot(MyGames());
        MakeFolders(folder);
    }

    std::string MyGames() const { return install.DocumentsDir() + "\\My Games\\Sid Meier's Civilization 4"; }
    std::string Exe() const { return install.GameDir() + "\\Civilization4.exe"; }

    // The notice, once, before the game starts.
    void AnswerTheNotice(Korvanta& korvanta) {
        MessageBoxInfo box;
        ASSERT_TRUE(korvanta.WaitForMessageBox(box));
        EXPECT_EQ(box.Title, "Korvanta");
        EXPECT_EQ(box.Text.rfind(folder + " is now the game's own folder for Civilization IV: ", 0), 0u)
            << box.Text;
        EXPECT_NE(box.Text.find("The saves in " + MyGames() + " stay where they are"), std::string::npos)
            << box.Text;
        EXPECT_FALSE(install.StubStarted(false));
        korvanta.Answer(box);
    }

    // Every save still in My Games, the edition's file copied into the folder
    // with 1920 x 1080, the usual folders there, and that file the one the game read.
    void ExpectSeededAndNothingMoved() {
        EXPECT_EQ(install.StubCommandLine(false), "\"" + Exe() + "\" /ALTROOT=\"" + folder + "\"\r\n");
        EXPECT_EQ(TakeSnapshot(MyGames()), myGames);
        const std::string ini = folder + "\\CivilizationIV.ini";
        const std::string seeded = ReadBytes(ini);
        EXPECT_EQ(seeded, WithValue(WithValue(kGameIni, "DEBUG", "ScreenWidth", "1920"), "DEBUG",
                                    "ScreenHeight", "1080"));
        const testgame::StubIniRead read = testgame::StubIniRecord(Exe());
        EXPECT_EQ(read.Path, ini);
        EXPECT_EQ(read.Bytes, seeded);
        for (const char* sub :
             {"Saves\\single", "Saves\\multi", "Saves\\hotseat", "Saves\\pbem", "Logs", "Screenshots"}) {
            const DWORD attributes = GetFileAttributesW(Widen(folder + "\\" + sub).c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << sub;
        }
        EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
        EXPECT_EQ(IniValue(ReadBytes(install.LauncherIni()), "SeededFolders", "Folder1"), folder);
    }

    Installation install;
    const std::string folder = install.Root() + "\\New root";
    Snapshot myGames;
};

TEST_F(SavesRoot, AStartFromTheWindowSeedsTheNewFolderAndMovesNothing) {
    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    Choose(korvanta.Control(main, "cbResolution"), 11);
    Click(korvanta.Control(main, "chbPathToSaves"));
    Type(korvanta.Control(main, "cbPathToSaves"), folder);
    Click(korvanta.Control(main, "sbStart"));

    AnswerTheNotice(korvanta);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    ExpectSeededAndNothingMoved();
}

// A profile that keeps the game's values for its lists, with its own
// resolution and saves folder.
TEST_F(SavesRoot, AProfileStartSeedsItsFolderAndMovesNothing) {
    WriteBytes(install.ProfilesIni(),
               "[Profiles]\r\nRooted=0\r\n[Rooted]\r\nMod=\r\nLanguage=-1\r\nResolution=11\r\n"
               "FullScreen=1\r\nAutoSaveMax=5\r\nAutoSaveInterval=4\r\nIntro=0\r\nNumLock=0\r\n"
               "OffRus=1\r\nQuickStart=0\r\nMap=\r\nWorldSize=-1\r\nClimate=-1\r\n"
               "SeaLevel=-1\r\nEra=-1\r\nGameSpeed=-1\r\nWarlords=0\r\nPathToSaves=1\r\n"
               "PathToSavess=" +
                   folder + "\r\nFlyingCamera=1\r\nMemSaver=0\r\nSSFormat=-1\r\n");
    Korvanta korvanta;
    korvanta.Start(install.Exe(), {"-p", "Rooted"});

    AnswerTheNotice(korvanta);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    ExpectSeededAndNothingMoved();
}

// Tick the box and type a folder that holds a save: Continue follows the
// typing once it pauses, and loads that folder's save from that folder.
TEST_F(SavesRoot, ContinueFollowsATypedFolder) {
    const std::string typed = install.Root() + "\\NR";
    WriteBytes(typed + "\\CivilizationIV.ini", kGameIni);
    const std::string save = typed + "\\Saves\\single\\Theirs.Civ4SavedGame";
    WriteBytes(save, "their save");
    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    Click(korvanta.Control(main, "chbPathToSaves"));
    HWND edit = FindWindowExW(korvanta.Control(main, "cbPathToSaves"), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    for (wchar_t c : Widen(typed))
        SendMessageW(edit, WM_CHAR, c, 0);
    // Ticked with no folder yet, Continue waits for one; then it names the typed folder's save.
    HWND button = korvanta.Control(main, "sbContinue");
    HWND line = korvanta.Control(main, "lbContinue");
    for (int i = 0; i < 1000 && Text(line).rfind("Theirs, saved ", 0) != 0; ++i)
        Sleep(20);
    ASSERT_EQ(Text(line).rfind("Theirs, saved ", 0), 0u) << Text(line);
    ASSERT_TRUE(Enabled(button));
    Click(button);

    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(install.StubCommandLine(false),
              "\"" + Exe() + "\" /ALTROOT=\"" + typed + "\" /FXSLOAD=\"" + save + "\"\r\n");
    EXPECT_EQ(TakeSnapshot(MyGames()), myGames);
}

} // namespace
