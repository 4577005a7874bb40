// The Modding tab in the main window: made on first show, its boxes kept as
// the window's data, stored by profiles, written by a start.
#include "AppFixture.h"
#include "TIniFile.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

// The lines of the game's file that hold one of the modding boxes' keys, as they are.
std::vector<std::string> ModdingLines(const std::string& text) {
    static const char* const keys[] = {"LoggingEnabled", "MessageLog", "HidePythonExceptions",
                                       "DisableCaching", "CheatCode",  "HideMinSpecWarning"};
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        for (const char* key : keys)
            if (line.rfind(key, 0) == 0)
                lines.push_back(line);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class ModdingTabTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout game;
        game.Folders = {"Mods\\Alpha"};
        Configure(InstallGame(game));
        WriteBytes(VanillaIniDefault(), GameIni);
    }

    std::string Exe() const { return Game() + "\\Civilization4.exe"; }
    std::string Cache() const { return LocalAppData() + "\\My Games\\Sid Meier's Civilization 4\\cache"; }

    static void Click(TControl& control) { SendMessageW(control.Handle(), BM_CLICK, 0, 0); }

    // Starts the game from the window and gives back the game's ini as the start left it.
    std::string StartFromWindow() {
        Dispatch(MainWindow()->sbStart.OnClick, &MainWindow()->sbStart);
        EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
        Application->Forget();
        std::filesystem::remove(Utf8ToWide(Game() + "\\" + StubRecordName));
        return ReadBytes(VanillaIniDefault());
    }

    // The game's own file keeps some of these keys, each box's keys in a state of its own.
    static constexpr const char* GameIni = "[CONFIG]\r\nMod = 0\r\nHidePythonExceptions = 1\r\n"
                                           "DisableCaching=0\r\nHideMinSpecWarning = 1\r\n"
                                           "[GAME]\r\nCheatCode = 0\r\n"
                                           "[DEBUG]\r\nLoggingEnabled = 0\r\nMessageLog = 1\r\n";
};

// Whether the tab was never shown, shown and left alone, or shown and a box
// ticked and unticked again, a start leaves every modding key's bytes.
TEST_F(ModdingTabTest, ATabLeftAloneChangesNothing) {
    enum class Visit { Never, Looked, TickedAndBack };
    std::vector<std::string> written;
    for (const Visit visit : {Visit::Never, Visit::Looked, Visit::TickedAndBack}) {
        SCOPED_TRACE(static_cast<int>(visit));
        WriteBytes(VanillaIniDefault(), GameIni);
        Start();
        TfrmMain& f = *MainWindow();
        EXPECT_FALSE(f.ModdingPageMade());
        if (visit != Visit::Never) {
            ShowTab(2);
            ASSERT_TRUE(f.ModdingPageMade());
            TModdingPage& page = f.Modding();
            EXPECT_TRUE(IsWindowVisible(page.chbWriteLogs.Handle()));
            // The boxes as the file has them.
            EXPECT_FALSE(page.chbWriteLogs.Checked());
            EXPECT_FALSE(page.chbShowPythonErrors.Checked());
            EXPECT_FALSE(page.chbNoCache.Checked());
            EXPECT_FALSE(page.chbCheatConsole.Checked());
            EXPECT_TRUE(page.chbNoMinSpecWarning.Checked());
            if (visit == Visit::TickedAndBack)
                for (ModdingBox box : ModdingBoxes) {
                    Click(page.BoxOf(box));
                    Click(page.BoxOf(box));
                }
        }
        written.push_back(StartFromWindow());
        EXPECT_EQ(ModdingLines(written.back()), ModdingLines(GameIni)) << written.back();
    }
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[0]);
}

// Ticked on the tab, the boxes reach the game's file with the start, and
// the cache is cleared first when asked.
TEST_F(ModdingTabTest, TickedBoxesAndTheCacheGoWithTheStart) {
    WriteBytes(Cache() + "\\a.dat", "12345");
    WriteBytes(Cache() + "\\b.dat", "678");
    Start();
    ShowTab(2);
    TModdingPage& page = MainWindow()->Modding();
    Click(page.chbWriteLogs);
    Click(page.chbShowPythonErrors);
    Click(page.chbNoMinSpecWarning);
    Click(page.chbClearCacheOnStart);
    // The choices are the window's: a profile saved now stores them.
    MainWindow()->cbProfile.SetText("Debug");
    Dispatch(MainWindow()->sbSaveProfile.OnClick, &MainWindow()->sbSaveProfile);
    const TIniFile profiles(ProgramFile("KorvantaProfiles.ini"));
    EXPECT_EQ(profiles.ReadString("Debug", "WriteLogs", "missing"), "1");
    EXPECT_EQ(profiles.ReadString("Debug", "ShowPythonErrors", "missing"), "1");
    EXPECT_EQ(profiles.ReadString("Debug", "NoMinSpecWarning", "missing"), "0");
    EXPECT_EQ(profiles.ReadString("Debug", "NoCache", "missing"), "0");

    const std::string written = StartFromWindow();
    const TIniFile ini(VanillaIniDefault());
    EXPECT_EQ(ini.ReadString("DEBUG", "LoggingEnabled", ""), "1");
    EXPECT_EQ(ini.ReadString("DEBUG", "MessageLog", ""), "1");
    EXPECT_EQ(ini.ReadString("CONFIG", "HidePythonExceptions", ""), "0");
    EXPECT_EQ(ini.ReadString("CONFIG", "HideMinSpecWarning", ""), "0");
    EXPECT_EQ(ini.ReadString("CONFIG", "DisableCaching", ""), "0");
    EXPECT_NE(written.find("DisableCaching=0\r\n"), std::string::npos) << written;
    EXPECT_FALSE(Exists(Cache() + "\\a.dat"));
    EXPECT_FALSE(Exists(Cache() + "\\b.dat"));
    EXPECT_TRUE(Exists(Cache()));
}

// A tab never shown clears no cache, whatever its box would have said.
TEST_F(ModdingTabTest, ATabNeverShownClearsNoCache) {
    WriteBytes(Cache() + "\\a.dat", "12345");
    Start();
    StartFromWindow();
    EXPECT_TRUE(Exists(Cache() + "\\a.dat"));
}

// A profile with the keys starts the game that way, chosen in the window with
// the tab never shown, with it shown, and by "-p"; one without them leaves the
// file's keys, and [Last settings] brings the file's state back.
TEST_F(ModdingTabTest, AProfileWithTheKeysStartsTheGameThatWay) {
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\r\nDebug=0\r\nPlay=1\r\n[Debug]\r\nWriteLogs=1\r\nShowPythonErrors=1\r\n"
               "NoCache=1\r\nCheatConsole=1\r\nNoMinSpecWarning=0\r\n[Play]\r\nFullScreen=1\r\n");
    std::vector<std::string> started;
    for (const bool show : {false, true}) {
        WriteBytes(VanillaIniDefault(), GameIni);
        Start();
        if (show)
            ShowTab(2);
        MainWindow()->cbProfile.SetText("Debug");
        Dispatch(MainWindow()->cbProfile.OnSelect, &MainWindow()->cbProfile);
        if (show) {
            TModdingPage& page = MainWindow()->Modding();
            for (ModdingBox box : {ModdingBox::WriteLogs, ModdingBox::ShowPythonErrors, ModdingBox::NoCache,
                                   ModdingBox::CheatConsole})
                EXPECT_TRUE(page.BoxOf(box).Checked());
            EXPECT_FALSE(page.chbNoMinSpecWarning.Checked());
        }
        started.push_back(StartFromWindow());
    }
    WriteBytes(VanillaIniDefault(), GameIni);
    Start({"-p", "Debug"});
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(WaitForStubRecord(Exe()).empty());
    std::filesystem::remove(Utf8ToWide(Game() + "\\" + StubRecordName));
    started.push_back(ReadBytes(VanillaIniDefault()));
    EXPECT_EQ(started[0], started[1]);
    EXPECT_EQ(started[2], started[1]);
    const TIniFile ini(VanillaIniDefault());
    EXPECT_EQ(ini.ReadString("DEBUG", "LoggingEnabled", ""), "1");
    EXPECT_EQ(ini.ReadString("CONFIG", "HidePythonExceptions", ""), "0");
    EXPECT_EQ(ini.ReadString("CONFIG", "DisableCaching", ""), "1");
    EXPECT_EQ(ini.ReadString("GAME", "CheatCode", ""), "chipotle");
    EXPECT_EQ(ini.ReadString("CONFIG", "HideMinSpecWarning", ""), "0");

    // Debug, then Play, which holds none of the keys: Debug's choices stay on
    // show; [Last settings] puts the file's back, and the start changes none.
    WriteBytes(VanillaIniDefault(), GameIni);
    Start();
    ShowTab(2);
    TfrmMain& f = *MainWindow();
    for (const char* name : {"Debug", "Play"}) {
        f.cbProfile.SetText(name);
        Dispatch(f.cbProfile.OnSelect, &f.cbProfile);
    }
    EXPECT_TRUE(f.Modding().chbCheatConsole.Checked());
    f.cbProfile.SetText(f.LastSettingsText);
    Dispatch(f.cbProfile.OnSelect, &f.cbProfile);
    EXPECT_FALSE(f.Modding().chbCheatConsole.Checked());
    EXPECT_TRUE(f.Modding().chbNoMinSpecWarning.Checked());
    EXPECT_EQ(ModdingLines(StartFromWindow()), ModdingLines(GameIni));
}

// The mod list's tip says what the chosen mod is, read from its ini only
// when asked; the no-mod entry has none.
TEST_F(ModdingTabTest, TheModListsTipTellsWhatTheChosenModIs) {
    MakeFolders(Game() + "\\Mods\\Beta");
    MakeFolders(Game() + "\\Mods\\Gamma");
    WriteBytes(Game() + "\\Mods\\Alpha\\Alpha.ini",
               "[CONFIG]\r\nName = Alpha Centauri\r\nDescription = Space race to the end\r\n");
    WriteBytes(Game() + "\\Mods\\Beta\\Beta.ini",
               "[CONFIG]\r\nName = TXT_KEY_MOD_BETA\r\nDescription = TXT_KEY_MOD_BETA_PEDIA\r\n");
    Start();
    TfrmMain& f = *MainWindow();
    const std::pair<const char*, const char*> cases[] = {
        {"Alpha", "Alpha Centauri \xE2\x80\x94 Space race to the end"}, {"Beta", "Beta"}, {"Gamma", "Gamma"}};
    for (const auto& [mod, tip] : cases) {
        f.cbMod.SetItemIndex(f.cbMod.Items().IndexOf(mod));
        EXPECT_EQ(f.tipMod.TextOf(f.cbMod), tip);
    }
    // Read when shown: a description changed since is what the tip says.
    WriteBytes(Game() + "\\Mods\\Gamma\\Gamma.ini", "[CONFIG]\r\nName = Gamma Ray\r\n");
    EXPECT_EQ(f.tipMod.TextOf(f.cbMod), "Gamma Ray");
    f.cbMod.SetItemIndex(0);
    EXPECT_EQ(f.tipMod.TextOf(f.cbMod), "");
}

// The tab's caption and page follow the interface language; Open logs follows
// the edition, each having its own logs folder.
TEST_F(ModdingTabTest, TheTabFollowsTheLanguageAndTheEdition) {
    PutStubGame(EditionExecutable(Game(), Edition::Warlords));
    MakeFolders(ExtractFilePath(WarlordsIniDefault()) + "Logs");
    Start();
    TfrmMain& f = *MainWindow();
    EXPECT_EQ(f.TabSheet3.TabCaption(), "Modding");
    ShowTab(2);
    TModdingPage& page = f.Modding();
    EXPECT_FALSE(page.btOpenLogs.Enabled());
    EXPECT_NE(page.lbModdingReason.Caption(), "");
    Click(f.chbWarlords);
    EXPECT_TRUE(page.btOpenLogs.Enabled());
    EXPECT_EQ(page.lbModdingReason.Caption(), "");

    const TIniFile shipped(ProgramFile("KorvantaLanguages.ini"));
    f.ApplyLanguage("Deutsch");
    EXPECT_EQ(f.TabSheet3.TabCaption(), shipped.ReadString("Deutsch", "TabModding", "missing"));
    EXPECT_EQ(page.chbWriteLogs.Caption(), shipped.ReadString("Deutsch", "WriteLogs", "missing"));
}

} // namespace
