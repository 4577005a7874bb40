// The saves folder as the game takes it: the game's whole user root, whose
// settings file a start writes, seeded before the game first sees it, as
// the game moves My Games into a folder without one.
#include "AppFixture.h"
#include "TIniFile.h"
#include "app/game/GameRoot.h"
#include "app/game/Launch.h"
#include "app/game/Modding.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <algorithm>

namespace {

using testfiles::Snapshot;
using testfiles::TakeSnapshot;

class SavesRootTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout game;
        game.Folders = {"Mods\\Alpha"};
        // The Russian version in force, so that a start's swap shows.
        game.Files = {{"Assets\\XML\\Text\\CIV4DiplomacyText.xml", "ru"},
                      {"Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak", "stock"}};
        Configure(InstallGame(game));
        WriteBytes(VanillaIniDefault(), GameIni);
        WriteBytes(MyGames() + "\\Saves\\single\\Turn 10.Civ4SavedGame", "a save");
        WriteBytes(MyGames() + "\\Saves\\single\\auto\\AutoSave_Turn_9.Civ4SavedGame", "an autosave");
        WriteBytes(MyGames() + "\\Logs\\xml.log", "a log");
        myGamesBefore_ = TakeSnapshot(MyGames());
        gameBefore_ = TakeSnapshot(Game());
    }

    std::string MyGames() const { return Documents() + "\\My Games\\Sid Meier's Civilization 4"; }
    std::string Exe() const { return Game() + "\\Civilization4.exe"; }
    std::string LauncherIni() const { return ProgramFile("Korvanta.ini"); }

    // The saves folder ticked in the window, with the Russian texts to be switched off and 1280 x 1024.
    static void ChooseFolder(const std::string& folder) {
        TfrmMain& f = *MainWindow();
        f.chbPathToSaves.SetChecked(true);
        f.cbPathToSaves.SetText(folder);
        f.chbOffRus.SetChecked(true);
        f.cbResolution.SetItemIndex(6);
    }

    static void Click() { Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart); }

    std::string Notice(const std::string& folder) const {
        return folder +
               " is now the game's own folder for Civilization IV: its settings (CivilizationIV.ini), "
               "saves, logs and screenshots live there. The saves in " +
               MyGames() +
               " stay where they are, and the game does not see them while \"Saves folder\" is ticked.";
    }

    // The folder holds the edition's file with the window's settings, which the game read, and the usual
    // folders.
    void ExpectSeeded(const std::string& folder) {
        const std::string ini = folder + "\\CivilizationIV.ini";
        const std::string written = ReadBytes(ini);
        EXPECT_EQ(written.rfind("[CONFIG]\r\n; the player's own line\r\nMod = 0\r\n", 0), 0u) << written;
        const TIniFile settings(ini, IniEncoding::Ansi);
        EXPECT_EQ(settings.ReadString("DEBUG", "ScreenWidth", ""), "1280");
        EXPECT_EQ(settings.ReadString("DEBUG", "ScreenHeight", ""), "1024");
        EXPECT_EQ(settings.ReadString("DEBUG", "Kept", ""), "yes");
        for (const char* sub : RootFolders)
            EXPECT_TRUE(DirectoryExists(folder + "\\" + sub)) << sub;
        const testgame::StubIniRead read = testgame::StubIniRecord(Exe());
        EXPECT_EQ(read.Path, ini);
        EXPECT_EQ(read.Bytes, written);
    }

    static constexpr const char* GameIni =
        "[CONFIG]\r\n; the player's own line\r\nMod = 0\r\n"
        "[DEBUG]\r\nScreenWidth = 1024\r\nScreenHeight = 768\r\nKept = yes\r\n";
    Snapshot myGamesBefore_;
    Snapshot gameBefore_;
};

// A new folder, under a parent that is not there either, with the edition's
// own file read-only: that file is only copied, and My Games keeps every
// save, log and byte, since the game finds a folder it leaves alone.
TEST_F(SavesRootTest, ANewFolderIsSeededAndMyGamesStaysAsItWas) {
    const std::string folder = Root() + "\\Roots\\Duel";
    ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(VanillaIniDefault()).c_str(), FILE_ATTRIBUTE_READONLY));
    Start();
    ChooseFolder(folder);

    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{Notice(folder)});
    EXPECT_EQ(WaitForStubRecord(Exe()), "\"" + Exe() + "\" /ALTROOT=\"" + folder + "\"\r\n");
    ExpectSeeded(folder);
    SetFileAttributesW(Utf8ToWide(VanillaIniDefault()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(TakeSnapshot(MyGames()), myGamesBefore_);
    EXPECT_EQ(TIniFile(LauncherIni()).ReadString("SeededFolders", "Folder1", ""), folder);
}

// A folder with saves and logs but no settings file (the game's own, say,
// from before): it is seeded around them, overwriting nothing.
TEST_F(SavesRootTest, WhatTheFolderHoldsStays) {
    const std::string folder = Root() + "\\Old root";
    WriteBytes(folder + "\\Saves\\single\\Mine.Civ4SavedGame", "my save");
    WriteBytes(folder + "\\Logs\\old.log", "an old log");
    WriteBytes(folder + "\\Screenshots", "a file where a folder would go");
    const Snapshot before = TakeSnapshot(folder);
    ASSERT_EQ(before.size(), 3u);
    Start();
    // Typed with a backslash at its end, which the folder loses where it is typed.
    ChooseFolder(folder + "\\");
    // A file of a usual folder's name cannot be a folder: nothing is made or written.
    Click();
    ASSERT_EQ(Messages().size(), 1u);
    const std::string refused = "Unable to make the folder " + folder + "\\Screenshots: ";
    EXPECT_EQ(Messages()[0].substr(0, refused.size()), refused);
    EXPECT_EQ(TakeSnapshot(folder), before);
    EXPECT_FALSE(DirectoryExists(folder + "\\Saves\\multi"));

    ASSERT_TRUE(DeleteFileW(Utf8ToWide(folder + "\\Screenshots").c_str()));
    ClearMessages();
    Click();

    EXPECT_EQ(Messages(), std::vector<std::string>{Notice(folder)});
    EXPECT_EQ(WaitForStubRecord(Exe()), "\"" + Exe() + "\" /ALTROOT=\"" + folder + "\"\r\n");
    ExpectSeeded(folder);
    Snapshot after = TakeSnapshot(folder);
    after.erase("CivilizationIV.ini");
    EXPECT_EQ(after,
              (Snapshot{{"Saves\\single\\Mine.Civ4SavedGame", "my save"}, {"Logs\\old.log", "an old log"}}));
}

// The notice comes once per folder, letter case aside, even when the folder
// is seeded again; another folder gets its own.
TEST_F(SavesRootTest, ThePlayerIsToldOncePerFolder) {
    const std::string first = Root() + "\\First";
    const std::string second = Root() + "\\Second";
    struct Round {
        std::string Folder;
        bool Told;
    };
    const Round rounds[] = {{first, true}, {Root() + "\\FIRST", false}, {second, true}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.Folder);
        // The player took the settings file away: the folder is seeded again.
        RemoveFile(first + "\\CivilizationIV.ini");
        ClearMessages();
        Start();
        ChooseFolder(round.Folder);
        Click();
        EXPECT_EQ(Messages(),
                  round.Told ? std::vector<std::string>{Notice(round.Folder)} : std::vector<std::string>{});
        ASSERT_NE(WaitForStubRecord(Exe()), "");
        EXPECT_TRUE(FileExists(round.Folder + "\\CivilizationIV.ini"));
        Application->Forget();
        ASSERT_TRUE(RemoveFile(Game() + "\\" + StubRecordName));
    }
    const TIniFile launcher(LauncherIni());
    EXPECT_EQ(launcher.ReadSection("SeededFolders"), (std::vector<std::string>{"Folder1", "Folder2"}));
    EXPECT_EQ(launcher.ReadString("SeededFolders", "Folder1", ""), first);
    EXPECT_EQ(launcher.ReadString("SeededFolders", "Folder2", ""), second);
}

// A start refused before it seeds, or after: no folder is left made, no
// file written or renamed, nothing told is recorded, and the game is not
// started. Only the system's refusal of the start itself comes after the
// notice, and then the message says the folder was taken back.
enum class Refusal {
    MissingExecutable,
    FolderCannotBeMade,
    FileCannotBeWritten,
    ValueTheFileCannotHold,
    CacheCannotBeCleared,
    CacheFileHeld,
    SystemRefusesTheStart
};

struct RefusalCase {
    const char* Name;
    Refusal Cause;
    bool ToldFirst;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.Name;
}

class RefusedSeedingTest : public SavesRootTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedSeedingTest, LeavesNoFolderAndNoChange) {
    const RefusalCase& c = GetParam();
    std::string folder = Root() + "\\Roots\\Duel";
    std::string refused, cacheFile;
    switch (c.Cause) {
    case Refusal::MissingExecutable:
        ASSERT_TRUE(RemoveFile(Exe()));
        refused = "Unable to start the game " + Exe() + ": ";
        break;
    case Refusal::FolderCannotBeMade:
        WriteBytes(Root() + "\\Roots", "a file where the parent would go");
        refused = "Unable to make the folder " + Root() + "\\Roots: ";
        break;
    case Refusal::FileCannotBeWritten:
        MakeFolders(folder + "\\CivilizationIV.ini");
        refused = "Unable to write to " + folder + "\\CivilizationIV.ini: ";
        break;
    case Refusal::ValueTheFileCannotHold: {
        BOOL lossy = FALSE;
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"Мой мод", -1, nullptr, 0, nullptr, &lossy);
        if (!lossy)
            GTEST_SKIP() << "this system's code page holds Cyrillic";
        // With the Assets folder a mod has, so that the start asks nothing first.
        MakeFolders(Game() + "\\Mods\\Мой мод\\Assets");
        refused = "\"Mods\\Мой мод\" cannot be written to " + folder + "\\CivilizationIV.ini: ";
        break;
    }
    case Refusal::CacheCannotBeCleared:
        // A folder in the cache: someone else's, so nothing is removed.
        MakeFolders(LocalAppData() + "\\My Games\\Sid Meier's Civilization 4\\cache\\not the game's");
        refused = LocalAppData() + "\\My Games\\Sid Meier's Civilization 4\\cache was not cleared: ";
        break;
    case Refusal::CacheFileHeld:
        cacheFile = LocalAppData() + "\\My Games\\Sid Meier's Civilization 4\\cache\\held.dat";
        WriteBytes(cacheFile, "held by the running game");
        refused = "Unable to remove " + cacheFile + " from the game's cache: ";
        break;
    case Refusal::SystemRefusesTheStart:
        WriteBytes(Exe(), "not a program");
        refused = "Unable to start the game " + Exe() + ": ";
        break;
    }
    const Snapshot gameBefore = TakeSnapshot(Game());
    Start();
    ChooseFolder(folder);
    if (c.Cause == Refusal::ValueTheFileCannotHold)
        MainWindow()->cbMod.SetItemIndex(MainWindow()->cbMod.Items().IndexOf("Мой мод"));
    if (c.Cause == Refusal::CacheCannotBeCleared || c.Cause == Refusal::CacheFileHeld) {
        ShowTab(2);
        MainWindow()->Modding().chbClearCacheOnStart.SetChecked(true);
    }
    // Open as the running game keeps it: no one may remove it meanwhile.
    HANDLE held = cacheFile.empty() ? INVALID_HANDLE_VALUE
                                    : CreateFileW(Utf8ToWide(cacheFile).c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_EQ(held == INVALID_HANDLE_VALUE, cacheFile.empty());

    Click();

    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    ASSERT_EQ(Messages().size(), c.ToldFirst ? 2u : 1u) << testing::PrintToString(Messages());
    if (c.ToldFirst) {
        EXPECT_EQ(Messages()[0], Notice(folder));
    }
    const std::string& message = Messages().back();
    EXPECT_EQ(message.substr(0, refused.size()), refused);
    // The system's own words name what they are about, with nothing left to fill in.
    EXPECT_EQ(message.find('%'), std::string::npos) << message;
    if (c.Cause == Refusal::SystemRefusesTheStart) {
        EXPECT_NE(message.find(Exe(), refused.size()), std::string::npos) << message;
        const std::string takenBack = " The folder " + folder +
                                      " was taken back: it is as it was before the start, and not the game's "
                                      "own folder.";
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), takenBack.size())), takenBack);
    }
    EXPECT_FALSE(Exists(Root() + "\\Roots.korvanta-seed"));
    EXPECT_TRUE(MainWindow()->Visible() && !Application->Terminated());
    if (c.Cause == Refusal::FileCannotBeWritten)
        EXPECT_EQ(testfiles::List(folder), std::vector<std::string>{"CivilizationIV.ini"});
    else
        EXPECT_FALSE(Exists(Root() + "\\Roots\\Duel"));
    EXPECT_EQ(TakeSnapshot(MyGames()), myGamesBefore_);
    EXPECT_EQ(TakeSnapshot(Game()), gameBefore);
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
    EXPECT_EQ(TIniFile(LauncherIni()).ReadSection("SeededFolders"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RefusedSeedingTest,
    ::testing::Values(RefusalCase{"MissingExecutable", Refusal::MissingExecutable, false},
                      RefusalCase{"FolderCannotBeMade", Refusal::FolderCannotBeMade, false},
                      RefusalCase{"FileCannotBeWritten", Refusal::FileCannotBeWritten, false},
                      RefusalCase{"ValueTheFileCannotHold", Refusal::ValueTheFileCannotHold, false},
                      RefusalCase{"CacheCannotBeCleared", Refusal::CacheCannotBeCleared, false},
                      RefusalCase{"CacheFileHeld", Refusal::CacheFileHeld, false},
                      RefusalCase{"SystemRefusesTheStart", Refusal::SystemRefusesTheStart, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A seeded folder whose settings file is held when the start fails cannot
// be taken back: the error says so after the system's refusal.
TEST_F(SavesRootTest, AFolderThatCannotBeTakenBackIsNamedInTheError) {
    const std::string folder = Root() + "\\Roots\\Duel";
    WriteBytes(Exe(), "not a program");
    Start();
    ChooseFolder(folder);
    // Told the folder is the game's, another program opens its settings file.
    std::vector<std::string> shown;
    HANDLE held = INVALID_HANDLE_VALUE;
    Application->MessageHook = [&](const std::string& text) {
        shown.push_back(text);
        if (held == INVALID_HANDLE_VALUE)
            held = CreateFileW(Utf8ToWide(folder + "\\CivilizationIV.ini").c_str(), GENERIC_READ,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    Click();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CloseHandle(held);

    ASSERT_EQ(shown.size(), 2u) << testing::PrintToString(shown);
    EXPECT_EQ(shown[0], Notice(folder));
    const std::string refused = "Unable to start the game " + Exe() + ": ";
    const std::string left = " The folder " + folder +
                             " could not be taken back whole: what this start made in it stays, and with its "
                             "CivilizationIV.ini the game takes it as its own folder. Close any program that "
                             "holds a file in it, and delete that file if the game is not to use the folder.";
    EXPECT_EQ(shown[1].substr(0, refused.size()), refused) << shown[1];
    ASSERT_GE(shown[1].size(), left.size());
    EXPECT_EQ(shown[1].substr(shown[1].size() - left.size()), left);
    EXPECT_TRUE(Exists(folder + "\\CivilizationIV.ini"));
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

// The notice is where a start waits on the player, and so where a kill is
// likeliest: by then the new folder is whole, settings file and folders, and
// nothing is left beside it. A start stopped there takes it all back.
TEST_F(SavesRootTest, WhenThePlayerIsToldTheFolderIsWhole) {
    const std::string folder = Root() + "\\Roots\\Duel";
    LaunchPlan plan;
    plan.InstallDir = Game();
    plan.GameIniPath = VanillaIniDefault();
    plan.Settings.Load(TMemIniFile(VanillaIniDefault(), IniEncoding::Ansi, IniAccess::ReadOnly));
    plan.SaveFolder = folder;
    std::vector<std::string> seen;
    bool stop = true;
    plan.Seeding = [&](const std::string& told) {
        EXPECT_EQ(told, folder);
        seen = testfiles::List(folder);
        std::sort(seen.begin(), seen.end());
        EXPECT_TRUE(FileExists(folder + "\\CivilizationIV.ini"));
        for (const char* sub : RootFolders)
            EXPECT_TRUE(DirectoryExists(folder + "\\" + sub)) << sub;
        EXPECT_FALSE(Exists(Root() + "\\Roots.korvanta-seed"));
        if (stop)
            throw Exception("stopped");
    };

    EXPECT_THROW(LaunchGame(plan), Exception);
    EXPECT_EQ(seen, (std::vector<std::string>{"CivilizationIV.ini", "Logs", "Saves", "Screenshots"}));
    EXPECT_FALSE(Exists(Root() + "\\Roots"));
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));

    stop = false;
    seen.clear();
    LaunchGame(plan);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_NE(WaitForStubRecord(Exe()), "");
    EXPECT_EQ(TakeSnapshot(MyGames()), myGamesBefore_);
}

// A start killed while it seeded, at each point where it can be: what it
// left is no folder the game would take, and the next start completes the
// folder or takes back what was built beside it. A folder an older start
// left with the usual folders and no settings file is completed too.
enum class CutShort { WhileBuilt, WithItsFileBuilt, OldHalfMade };

TEST_F(SavesRootTest, AStartCutShortIsTakenBackOrCompleted) {
    const struct {
        const char* Name;
        CutShort Point;
    } points[] = {{"Built", CutShort::WhileBuilt},
                  {"FileBuilt", CutShort::WithItsFileBuilt},
                  {"HalfMade", CutShort::OldHalfMade}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.Name);
        const std::string top = Root() + "\\" + point.Name;
        const std::string folder = top + "\\Duel";
        if (point.Point == CutShort::OldHalfMade) {
            for (const char* sub : RootFolders)
                MakeFolders(folder + "\\" + sub);
        } else {
            // Killed: nothing after this point runs, no undo either.
            RootSeeding seeding(folder);
            seeding.Prepare();
            if (point.Point == CutShort::WithItsFileBuilt) {
                WriteBytes(seeding.IniPath(), "[CONFIG]\r\nMod = 0\r\n");
                WriteBytes(seeding.IniPath() + ".korvanta.tmp", "[CONF");
            }
            EXPECT_FALSE(Exists(top));
            ASSERT_TRUE(DirectoryExists(top + ".korvanta-seed\\Duel\\Saves\\single"));
        }
        ClearMessages();
        Start();
        ChooseFolder(folder);
        Click();

        EXPECT_EQ(Messages(), std::vector<std::string>{Notice(folder)});
        EXPECT_NE(WaitForStubRecord(Exe()), "");
        ExpectSeeded(folder);
        EXPECT_FALSE(Exists(top + ".korvanta-seed"));
        std::vector<std::string> made = testfiles::List(folder);
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<std::string>{"CivilizationIV.ini", "Logs", "Saves", "Screenshots"}));
        EXPECT_EQ(TakeSnapshot(MyGames()), myGamesBefore_);
        Application->Forget();
        ASSERT_TRUE(RemoveFile(Game() + "\\" + StubRecordName));
    }
}

// Only what Korvanta makes is taken back: a leftover beside that holds
// anything else stays with it, and the start names the leftover.
TEST_F(SavesRootTest, ALeftoverHoldingOtherFilesStays) {
    const std::string leftover = Root() + "\\Roots.korvanta-seed";
    WriteBytes(leftover + "\\Duel\\Saves\\single\\Mine.Civ4SavedGame", "my save");
    MakeFolders(leftover + "\\Duel\\Logs");
    Start();
    ChooseFolder(Root() + "\\Roots\\Duel");
    Click();

    ASSERT_EQ(Messages().size(), 1u);
    const std::string refused = "Unable to make the folder " + leftover + ": ";
    EXPECT_EQ(Messages()[0].substr(0, refused.size()), refused);
    EXPECT_EQ(TakeSnapshot(leftover), (Snapshot{{"Duel\\Saves\\single\\Mine.Civ4SavedGame", "my save"}}));
    EXPECT_FALSE(Exists(leftover + "\\Duel\\Logs"));
    EXPECT_FALSE(Exists(Root() + "\\Roots"));
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
}

// "-p" with a profile whose saves folder is new: seeded and told the same
// way, with no window.
TEST_F(SavesRootTest, AProfileSeedsItsFolderToo) {
    const std::string folder = Root() + "\\Profile root";
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\r\nDuel=0\r\n[Duel]\r\nResolution=6\r\nOffRus=1\r\n"
               "PathToSaves=1\r\nPathToSavess=" +
                   folder + "\r\n");
    Start({"-p", "Duel"});

    EXPECT_EQ(Messages(), std::vector<std::string>{Notice(folder)});
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(WaitForStubRecord(Exe()), "\"" + Exe() + "\" /ALTROOT=\"" + folder + "\"\r\n");
    ExpectSeeded(folder);
    EXPECT_EQ(TakeSnapshot(MyGames()), myGamesBefore_);
    EXPECT_EQ(TIniFile(LauncherIni()).ReadString("SeededFolders", "Folder1", ""), folder);
}

// [Last settings] shows the file the next start writes: the folder's own
// while the box is ticked and the folder has one, else the edition's.
TEST_F(SavesRootTest, LastSettingsShowTheFileTheStartWrites) {
    const std::string own = Root() + "\\Own";
    WriteBytes(own + "\\CivilizationIV.ini", "[DEBUG]\r\nScreenWidth = 1920\r\nScreenHeight = 1080\r\n");
    struct Case {
        bool Ticked;
        std::string Folder;
        int Resolution;
    };
    const Case cases[] = {{true, own, 11}, {true, Root() + "\\New", 1}, {false, own, 1}};
    Start();
    TfrmMain& f = *MainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Folder + (c.Ticked ? " ticked" : ""));
        f.cbResolution.SetItemIndex(3);
        f.chbPathToSaves.SetChecked(c.Ticked);
        f.cbPathToSaves.SetText(c.Folder);
        f.cbProfile.SetText(f.LastSettingsText);
        Dispatch(f.cbProfile.OnSelect, &f.cbProfile);
        EXPECT_EQ(f.cbResolution.ItemIndex(), c.Resolution);
    }
    EXPECT_EQ(StartIniPath(VanillaIniDefault(), own + "\\"), own + "\\CivilizationIV.ini");
    EXPECT_EQ(StartIniPath(VanillaIniDefault(), ""), VanillaIniDefault());
}

// Open logs opens the root's Logs, and follows the box.
TEST_F(SavesRootTest, TheLogsFolderFollowsTheRoot) {
    const std::string withLogs = Root() + "\\With logs";
    MakeFolders(withLogs + "\\Logs");
    const ModdingPlaces usual = ModdingPlacesOf(VanillaIniDefault(), Edition::Base);
    const ModdingPlaces rooted = ModdingPlacesOf(VanillaIniDefault(), Edition::Base, withLogs + "\\");
    EXPECT_EQ(usual.LogsFolder, MyGames() + "\\Logs");
    EXPECT_EQ(rooted.LogsFolder, withLogs + "\\Logs");
    // The game's cache is where it always is.
    EXPECT_EQ(rooted.CacheFolders, usual.CacheFolders);

    Start();
    TfrmMain& f = *MainWindow();
    ShowTab(2);
    TModdingPage& page = f.Modding();
    EXPECT_TRUE(page.btOpenLogs.Enabled());
    f.cbPathToSaves.SetText(Root() + "\\No logs");
    f.chbPathToSaves.SetChecked(true);
    EXPECT_FALSE(page.btOpenLogs.Enabled());
    f.cbPathToSaves.Items().Add(withLogs);
    SendMessageW(f.cbPathToSaves.Handle(), CB_SETCURSEL, 0, 0);
    f.cbPathToSaves.Command(CBN_SELCHANGE);
    EXPECT_TRUE(page.btOpenLogs.Enabled());
    f.cbPathToSaves.SetText(Root() + "\\No logs");
    f.chbPathToSaves.SetChecked(false);
    EXPECT_TRUE(page.btOpenLogs.Enabled());
}

} // namespace
