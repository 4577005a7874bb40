#include "AppFixture.h"
#include "CaseName.h"
#include "app/windows/MainForm.h"
#include "platform/FileNames.h"
#include "TIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <filesystem>

namespace {

// Korvanta's top-level windows in this process.
int FormsOfThisProcess() {
    int count = 0;
    EnumWindows(
        [](HWND hwnd, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            wchar_t name[32] = {};
            GetClassNameW(hwnd, name, 32);
            if (process == GetCurrentProcessId() && std::wstring(name) == L"KorvantaForm")
                ++*reinterpret_cast<int*>(found);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// "-p NAME" on the command line: the profile is applied, the game started
// and Korvanta closed, with no one at the window.
class ProfileSwitchTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameLayout game(Game(), {Edition::Base, Edition::Warlords});
        game.Folders = {"Mods\\Alpha", "Warlords\\Mods\\Blood and Iron"};
        game.Files = {{"PublicMaps\\Continents.py", ""}, {"Warlords\\PublicMaps\\Highlands.py", ""}};
        SetInstallDir(InstallGame(game));
        // A saves folder the game has used before, with its own settings file.
        WriteBytes(DuelSaves() + "\\CivilizationIV.ini", "[CONFIG]\r\nMod = 0\r\n");
        WriteBytes(ProgramFile("KorvantaProfiles.ini"), "[Profiles]\n"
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
                                                        "PathToSavess=" +
                                                            DuelSaves() +
                                                            "\n"
                                                            "[Orphan]\n"
                                                            "Mod=Alpha\n");
    }

    std::string DuelSaves() const { return Root() + "\\Duel saves"; }
    std::string BaseExe() const { return Game() + "\\Civilization4.exe"; }
    std::string ExpansionExe() const { return Game() + "\\Warlords\\Civ4Warlords.exe"; }

    static bool MainWindowOpen() {
        return MainWindow() && MainWindow()->Visible() && !Application->Terminated();
    }
};

TEST_F(ProfileSwitchTest, StartsTheGameWithTheProfilesSettings) {
    Start({"-p", "Duel"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // Nothing was shown, so nothing was made.
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(FormsOfThisProcess(), 0);
    EXPECT_EQ(WaitForStubRecord(ExpansionExe()),
              "\"" + ExpansionExe() + "\" /ALTROOT=\"" + DuelSaves() + "\"\r\n");
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
    EXPECT_FALSE(MainWindowOpen());
    // Into the file the game reads, in the profile's saves folder.
    EXPECT_FALSE(Exists(WarlordsIniDefault()));
    const TIniFile written(DuelSaves() + "\\CivilizationIV.ini", IniEncoding::Ansi);
    EXPECT_EQ(written.ReadString("CONFIG", "Mod", "<absent>"), "Mods\\Blood and Iron");
    EXPECT_EQ(written.ReadString("CONFIG", "Language", "<absent>"), "3");
    EXPECT_EQ(written.ReadString("CONFIG", "MaxAutoSaves", "<absent>"), "12");
    EXPECT_EQ(written.ReadString("CONFIG", "AutoSaveInterval", "<absent>"), "2");
    EXPECT_EQ(written.ReadString("CONFIG", "FullScreen", "<absent>"), "1");
    EXPECT_EQ(written.ReadString("GAME", "Map", "<absent>"), "Highlands");
    EXPECT_EQ(written.ReadString("GAME", "WorldSize", "<absent>"), "WORLDSIZE_DUEL");
    EXPECT_FALSE(Exists(VanillaIniDefault()));
}

struct UnknownCase {
    const char* what;
    std::vector<std::string> args;
    std::string named;
    bool warlords; // a Warlords save opens on its edition, which has
                   // neither the mod Alpha nor the translation
};
const std::vector<UnknownCase> UnknownCases = {
    {"unknown", {"-p", "Nobody"}, "Nobody", false},
    {"empty", {"-p", ""}, "", false},
    {"last place", {"-f", "C:\\a.CivWarlordsSave", "-p"}, "", true},
    {"the list section", {"-p", "PROFILES"}, "PROFILES", false},
    // The profile box does not show it, so it is no saved profile.
    {"a section the list does not name", {"-p", "Orphan"}, "Orphan", false},
};

void PrintTo(const UnknownCase& c, std::ostream* os) {
    *os << c.what;
}

class UnknownProfileTest : public ProfileSwitchTest, public ::testing::WithParamInterface<UnknownCase> {};

// A name that is not a saved profile (a typo, the empty name, "-p" in last
// place, the list section itself) is named in a message; no file changes, no
// game starts, and the window opens on the last settings.
TEST_P(UnknownProfileTest, ANameThatIsNoSavedProfileChangesNothing) {
    const UnknownCase& c = GetParam();
    const std::string gameIni =
        "[CONFIG]\r\nMod = Mods\\Alpha\r\nLanguage = 2\r\n[GAME]\r\nMap = Continents\r\n";
    WriteBytes(VanillaIniDefault(), gameIni);
    WriteBytes(WarlordsIniDefault(), gameIni);
    const std::string text = Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText";
    WriteBytes(text + ".xml", "stock");
    WriteBytes(text + ".wrusik", "ru");
    const std::string profiles = ReadBytes(ProgramFile("KorvantaProfiles.ini"));

    Start(c.args);

    std::string message =
        "There is no saved profile named \"%s\". Nothing was changed and the game was not started.";
    message.replace(message.find("%s"), 2, c.named);
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(MainWindow()->cbProfile.Text(), MainWindow()->LastSettingsText);
    EXPECT_EQ(MainWindow()->chbWarlords.Checked(), c.warlords);
    EXPECT_EQ(MainWindow()->cbMod.Text(), c.warlords ? "" : "Alpha");
    // Without the translation too, the file's own language stays chosen.
    EXPECT_EQ(MainWindow()->cbLanguage.ItemIndex(), 2);
    EXPECT_EQ(ReadBytes(VanillaIniDefault()), gameIni);
    EXPECT_EQ(ReadBytes(WarlordsIniDefault()), gameIni);
    EXPECT_EQ(ReadBytes(text + ".xml"), "stock");
    EXPECT_EQ(ReadBytes(text + ".wrusik"), "ru");
    EXPECT_FALSE(Exists(text + ".wrusbak"));
    EXPECT_EQ(ReadBytes(ProgramFile("KorvantaProfiles.ini")), profiles);
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
    EXPECT_FALSE(Exists(Game() + "\\Warlords\\" + StubRecordName));
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownProfileTest, ::testing::ValuesIn(UnknownCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

// The message is in the interface language in force.
TEST_F(ProfileSwitchTest, TheUnknownNameMessageFollowsTheInterfaceLanguage) {
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\nLanguage=Русский\n");
    Start({"-p", "Никто"});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "Нет сохранённого профиля с именем «Никто». Ничего не изменено, игра не запущена.");
    EXPECT_TRUE(MainWindowOpen());
}

// Once a profile has started the game, a later "-p" starts nothing more:
// the base game's ini, which the second profile would write, stays absent.
TEST_F(ProfileSwitchTest, ASecondProfileOnTheCommandLineStartsNoSecondGame) {
    std::string profiles = ReadBytes(ProgramFile("KorvantaProfiles.ini"));
    profiles.replace(profiles.find("Duel=0\n"), 7, "Duel=0\nBase=0\n");
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), profiles + "[Base]\nWarlords=0\n");

    Start({"-p", "Duel", "-p", "Base"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(ExpansionExe()),
              "\"" + ExpansionExe() + "\" /ALTROOT=\"" + DuelSaves() + "\"\r\n");
    EXPECT_FALSE(Exists(VanillaIniDefault()));
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
    EXPECT_FALSE(MainWindowOpen());
}

class SaveAndProfileOrderTest : public ProfileSwitchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveAndProfileOrderTest, ASaveGameReachesTheGameOnlyWhenNamedBeforeTheProfile) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string tail;
    };
    const bool saveFirst = GetParam();
    const std::string save = Root() + "\\My Saves\\Turn 100.CivWarlordsSave";
    WriteBytes(save, "a saved game");
    const Case c = saveFirst ? Case{"",
                                    {"-f", save, "-p", "Duel"},
                                    " /ALTROOT=\"" + DuelSaves() + "\" /FXSLOAD=\"" + save + "\""}
                             : Case{"", {"-p", "Duel", "-f", save}, " /ALTROOT=\"" + DuelSaves() + "\""};
    Start(c.args);
    EXPECT_EQ(WaitForStubRecord(ExpansionExe()), "\"" + ExpansionExe() + "\"" + c.tail + "\r\n");
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// A save of one edition with a profile of another: the save's edition is
// started, with the profile's settings written to that edition's file.
TEST_F(ProfileSwitchTest, TheSavesEditionWinsOverTheProfiles) {
    std::string profiles = ReadBytes(ProgramFile("KorvantaProfiles.ini"));
    profiles.replace(profiles.find("Duel=0\n"), 7, "Duel=0\nPlain=0\n");
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), profiles + "[Plain]\nWarlords=0\nWorldSize=2\n");
    const std::string save = Root() + "\\Turn 7.CivWarlordsSave";
    WriteBytes(save, "a saved game");

    Start({"-f", save, "-p", "Plain"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(ExpansionExe()), "\"" + ExpansionExe() + "\" /FXSLOAD=\"" + save + "\"\r\n");
    EXPECT_FALSE(Exists(Game() + "\\" + StubRecordName));
    EXPECT_FALSE(Exists(VanillaIniDefault()));
    EXPECT_EQ(TIniFile(WarlordsIniDefault(), IniEncoding::Ansi).ReadString("GAME", "WorldSize", "<absent>"),
              "WORLDSIZE_TINY");
}

// A profile saved while the window spoke Russian names the no-mod entry in
// Russian; started from an English window it still means no mod.
TEST_F(ProfileSwitchTest, ANoModEntryInAnotherLanguageStartsWithNoMod) {
    std::string profiles = ReadBytes(ProgramFile("KorvantaProfiles.ini"));
    profiles.replace(profiles.find("Duel=0\n"), 7, "Duel=0\nRu=0\n");
    WriteBytes(ProgramFile("KorvantaProfiles.ini"), profiles + "[Ru]\nMod=[Без мода]\nWarlords=1\n");

    Start({"-p", "Ru"});

    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(WaitForStubRecord(ExpansionExe()), "\"" + ExpansionExe() + "\"\r\n");
    EXPECT_EQ(TIniFile(WarlordsIniDefault(), IniEncoding::Ansi).ReadString("CONFIG", "Mod", "<absent>"), "0");
}

INSTANTIATE_TEST_SUITE_P(Orders, SaveAndProfileOrderTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "SaveFirst" : "ProfileFirst");
});

} // namespace
