#include "AppFixture.h"
#include "app/MainForm.h"
#include "platform/FileNames.h"
#include "platform/TIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

// "-p NAME" on the command line: the profile is applied, the game started
// and Korvanta closed, with no one at the window.
class ProfileSwitchTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        SetEnvironmentVariableW(L"KORVANTA_STUB_QUIET", L"1");
        MakeFolder(Game() + "\\Mods\\Alpha");
        MakeFolder(Game() + "\\Warlords\\Mods\\Blood and Iron");
        WriteTextFile(Game() + "\\PublicMaps\\Continents.py", "");
        WriteTextFile(Game() + "\\Warlords\\PublicMaps\\Highlands.py", "");
        for (const std::string& exe : {BaseExe(), ExpansionExe()})
            std::filesystem::copy_file(Utf8ToWide(StubGame()), Utf8ToWide(exe));
        MakeFolder(ExtractFilePath(VanillaIniDefault()));
        MakeFolder(ExtractFilePath(WarlordsIniDefault()));
        SetInstallDir(Game());
        WriteTextFile(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\n"
                                                           "Duel=0\n"
                                                           "[Duel]\n"
                                                           "Mod=Blood and Iron\n"
                                                           "Language=3\n"
                                                           "AutoSaveMax=12\n"
                                                           "AutoSaveInterval=2\n"
                                                           "FullScreen=1\n"
                                                           "OffRus=1\n"
                                                           "Map=Highlands\n"
                                                           "WorldSize=1\n"
                                                           "Warlords=1\n"
                                                           "PathToSaves=1\n"
                                                           "PathToSavess=D:\\Duel saves\n");
    }

    std::string BaseExe() const { return Game() + "\\Civilization4.exe"; }
    std::string ExpansionExe() const { return Game() + "\\Warlords\\Civ4Warlords.exe"; }

    static bool MainWindowOpen() { return frmMain->Visible() && !Application->Terminated(); }
};

TEST_F(ProfileSwitchTest, StartsTheGameWithTheProfilesSettings) {
    Start({"-p", "Duel"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(ExpansionExe()),
              "\"" + ExpansionExe() + "\" /ALTROOT=\"D:\\Duel saves\"\r\n");
    EXPECT_FALSE(PathExists(Game() + "\\" + StubRecordName));
    EXPECT_FALSE(MainWindowOpen());
    const TIniFile written(WarlordsIniDefault(), IniEncoding::Ansi);
    EXPECT_EQ(written.ReadString("CONFIG", "Mod", "<absent>"), "Mods\\Blood and Iron");
    EXPECT_EQ(written.ReadString("CONFIG", "Language", "<absent>"), "3");
    EXPECT_EQ(written.ReadString("CONFIG", "MaxAutoSaves", "<absent>"), "12");
    EXPECT_EQ(written.ReadString("CONFIG", "AutoSaveInterval", "<absent>"), "2");
    EXPECT_EQ(written.ReadString("CONFIG", "FullScreen", "<absent>"), "1");
    EXPECT_EQ(written.ReadString("GAME", "Map", "<absent>"), "Highlands");
    EXPECT_EQ(written.ReadString("GAME", "WorldSize", "<absent>"), "WORLDSIZE_DUEL");
    EXPECT_FALSE(PathExists(VanillaIniDefault()));
}

TEST_F(ProfileSwitchTest, AnUnknownNameStartsTheBaseGameWithTheDefaults) {
    Start({"-p", "Nobody"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(BaseExe()), "\"" + BaseExe() + "\"\r\n");
    EXPECT_FALSE(MainWindowOpen());
    const TIniFile written(VanillaIniDefault(), IniEncoding::Ansi);
    EXPECT_EQ(written.ReadString("CONFIG", "Language", "<absent>"), "0");
    EXPECT_EQ(written.ReadString("CONFIG", "MaxAutoSaves", "<absent>"), "0");
    EXPECT_EQ(written.ReadString("CONFIG", "AutoSaveInterval", "<absent>"), "0");
    EXPECT_EQ(written.ReadString("CONFIG", "FullScreen", "<absent>"), "0");
    EXPECT_EQ(written.ReadString("CONFIG", "NoIntroMovie", "<absent>"), "1");
    EXPECT_EQ(written.ReadString("GAME", "WorldSize", "<absent>"), "NO_WORLDSIZE");
    EXPECT_EQ(written.ReadString("GAME", "GameSpeed", "<absent>"), "GAMESPEED_MARATHON");
    EXPECT_FALSE(PathExists(WarlordsIniDefault()));
}

TEST_F(ProfileSwitchTest, ASaveGameReachesTheGameOnlyWhenNamedBeforeTheProfile) {
    const std::string save = "C:\\My Saves\\Turn 100.CivWarlordsSave";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string tail;
    };
    const std::vector<Case> cases = {
        {"-f first", {"-f", save, "-p", "Duel"}, " /ALTROOT=\"D:\\Duel saves\" /FXSLOAD=\"" + save + "\""},
        {"-p first", {"-p", "Duel", "-f", save}, " /ALTROOT=\"D:\\Duel saves\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.args);
        EXPECT_EQ(WaitForStubRecord(ExpansionExe()), "\"" + ExpansionExe() + "\"" + c.tail + "\r\n");
        EXPECT_FALSE(MainWindowOpen());
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        TearDown();
        SetUp();
    }
}

} // namespace
