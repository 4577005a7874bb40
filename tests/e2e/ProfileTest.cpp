// "-p NAME": a profile started straight from the command line, no window to click.
#include "e2e/GameContent.h"
#include "platform/TAtomicFile.h"
#include "platform/TFileLock.h"
#include "support/StubGame.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

struct Key {
    const char* section;
    const char* key;
    const char* value;
};

using Swaps = std::vector<std::pair<const char*, const char*>>; // stem and extension put in Russian

// "$ROOT" in arguments and switches stands for the installation's folder.
struct ProfileCase {
    const char* label;
    std::vector<std::string> arguments;
    bool warlords;
    const char* switches; // after the quoted executable
    const std::vector<Key>* written;
    Swaps swapped;
};

// Fast is saved with the expansion, a Warlords mod and map, and a saves folder:
// its Mod and Map only survive when the Warlords box is set before them.
const char kProfiles[] = "[Profiles]\r\n"
                         "Fast=0\r\n"
                         "[Fast]\r\n"
                         "Mod=Omaha\r\n"
                         "Language=5\r\n"
                         "Resolution=3\r\n"
                         "FullScreen=0\r\n"
                         "AutoSaveMax=20\r\n"
                         "AutoSaveInterval=1\r\n"
                         "Intro=1\r\n"
                         "NumLock=1\r\n"
                         "OffRus=0\r\n"
                         "QuickStart=1\r\n"
                         "Map=Team_Battleground\r\n"
                         "WorldSize=6\r\n"
                         "Climate=5\r\n"
                         "SeaLevel=3\r\n"
                         "Era=7\r\n"
                         "GameSpeed=1\r\n"
                         "Warlords=1\r\n"
                         "PathToSaves=1\r\n"
                         "PathToSavess=$ROOT\\Profile Saves\r\n"
                         "FlyingCamera=0\r\n"
                         "MemSaver=1\r\n"
                         "SSFormat=2\r\n";

const std::vector<Key> kFastWritten = {{"CONFIG", "Mod", "Mods\\Omaha"},
                                       {"CONFIG", "Language", "5"},
                                       {"CONFIG", "FullScreen", "0"},
                                       {"CONFIG", "MaxAutoSaves", "20"},
                                       {"CONFIG", "AutoSaveInterval", "1"},
                                       {"CONFIG", "NoIntroMovie", "0"},
                                       {"CONFIG", "ForceNumlock", "1"},
                                       {"CONFIG", "AllowFlying", "0"},
                                       {"CONFIG", "MemSaver", "1"},
                                       {"CONFIG", "ScreenShot Format", "BMP"},
                                       {"DEBUG", "ScreenWidth", "1280"},
                                       {"DEBUG", "ScreenHeight", "768"},
                                       {"GAME", "QuickStart", "1"},
                                       {"GAME", "Map", "Team_Battleground"},
                                       {"GAME", "WorldSize", "WORLDSIZE_HUGE"},
                                       {"GAME", "Climate", "CLIMATE_COLD"},
                                       {"GAME", "SeaLevel", "SEALEVEL_HIGH"},
                                       {"GAME", "Era", "ERA_FUTURE"},
                                       {"GAME", "GameSpeed", "GAMESPEED_EPIC"}};

const Swaps kWarlordsSwaps = {{"Warlords\\Assets\\XML\\Text\\CIV4DiplomacyText", ".xml"}};

const ProfileCase kCases[] = {
    {"SavedProfile",
     {"-p", "Fast"},
     true,
     " /ALTROOT=\"$ROOT\\Profile Saves\"",
     &kFastWritten,
     kWarlordsSwaps},
    // The save game is known when -p starts the game only if -f came first.
    {"SaveGameBeforeProfile",
     {"-f", "$ROOT\\Saves\\Last Stand.CivWarlordsSave", "-p", "Fast"},
     true,
     " /ALTROOT=\"$ROOT\\Profile Saves\" /FXSLOAD=\"$ROOT\\Saves\\Last Stand.CivWarlordsSave\"",
     &kFastWritten,
     kWarlordsSwaps},
    {"SaveGameAfterProfile",
     {"-p", "Fast", "-f", "$ROOT\\Saves\\Last Stand.CivWarlordsSave"},
     true,
     " /ALTROOT=\"$ROOT\\Profile Saves\"",
     &kFastWritten,
     kWarlordsSwaps},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) {
    *out << c.label;
}

std::string Expand(std::string text, const std::string& root) {
    for (size_t at; (at = text.find("$ROOT")) != std::string::npos;)
        text.replace(at, 5, root);
    return text;
}

std::string ProfileSavesIni(const Installation& install) {
    return install.Root() + "\\Profile Saves\\CivilizationIV.ini";
}

// The sample game, configured, with the sample profiles; Fast's saves
// folder has been the game's before, and holds its settings file.
void AddProfiledGame(Installation& install) {
    AddSampleGame(install);
    install.Configure();
    WriteBytes(install.ProfilesIni(), Expand(kProfiles, install.Root()));
    WriteBytes(ProfileSavesIni(install), kGameIni);
}

class StartProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(StartProfile, WritesItsSettingsAndStartsTheGameUnattended) {
    const ProfileCase& c = GetParam();
    Installation install("profile");
    AddProfiledGame(install);
    const std::string profilesBefore = ReadBytes(install.ProfilesIni());
    WriteBytes(install.Root() + "\\Saves\\Last Stand.CivWarlordsSave", "a saved game");
    Snapshot files = GameFiles(install);

    Korvanta korvanta;
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(Expand(argument, install.Root()));
    korvanta.Start(install.Exe(), arguments);
    ASSERT_TRUE(korvanta.WaitForExit()) << "Korvanta waited for the user";
    EXPECT_EQ(korvanta.ExitCode(), 0u);

    const std::string exe = c.warlords ? "\\Warlords\\Civ4Warlords.exe" : "\\Civilization4.exe";
    EXPECT_EQ(install.StubCommandLine(c.warlords),
              "\"" + install.GameDir() + exe + "\"" + Expand(c.switches, install.Root()) + "\r\n");
    EXPECT_FALSE(install.StubStarted(!c.warlords));

    // Into the file the game reads: the one in the profile's saves folder.
    std::string expected = kGameIni;
    for (const Key& key : *c.written)
        expected = WithValue(expected, key.section, key.key, key.value);
    EXPECT_EQ(ReadBytes(ProfileSavesIni(install)), expected);
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);

    for (const auto& [stem, extension] : c.swapped)
        PutRussianInForce(files, stem, extension);
    EXPECT_EQ(GameFiles(install), files);
    EXPECT_EQ(ReadBytes(install.ProfilesIni()), profilesBefore);
}

INSTANTIATE_TEST_SUITE_P(Profiles, StartProfile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return info.param.label; });

// "-p" with a name that is no saved profile (a typo in a shortcut, the empty
// name, "-p" in last place): a message names it, no file changes, no game
// starts, and the window opens on the game's current settings.
struct UnknownCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* named;
    bool warlords; // a Warlords save opens on its edition
};

const UnknownCase kUnknownCases[] = {
    {"Typo", {"-p", "Fats"}, "Fats", false},
    {"EmptyName", {"-p", ""}, "", false},
    {"LastPlace", {"-f", "$ROOT\\Saves\\Last Stand.CivWarlordsSave", "-p"}, "", true},
};

void PrintTo(const UnknownCase& c, std::ostream* out) {
    *out << c.label;
}

class UnknownProfile : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownProfile, ChangesNoFileAndStartsNothing) {
    const UnknownCase& c = GetParam();
    Installation install("profile-unknown");
    AddProfiledGame(install);
    const std::string profilesBefore = ReadBytes(install.ProfilesIni());
    const std::string launcherBefore = ReadBytes(install.LauncherIni());
    const Snapshot files = GameFiles(install);

    Korvanta korvanta;
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(Expand(argument, install.Root()));
    korvanta.Start(install.Exe(), arguments);
    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_EQ(box.Text, std::string("There is no saved profile named \"") + c.named +
                            "\". Nothing was changed and the game was not started.");
    korvanta.Answer(box);

    HWND main = korvanta.WaitForForm("frmMain");
    HWND profile = korvanta.Control(main, "cbProfile");
    EXPECT_EQ(Text(profile), "[Last settings]");
    EXPECT_EQ(Checked(korvanta.Control(main, "chbWarlords")), c.warlords);
    EXPECT_EQ(Selected(korvanta.Control(main, "cbResolution")), 6); // as the game's ini says
    EXPECT_EQ(ReadBytes(install.VanillaIni()), kGameIni);
    EXPECT_EQ(ReadBytes(install.WarlordsIni()), kGameIni);
    EXPECT_EQ(GameFiles(install), files);
    EXPECT_EQ(ReadBytes(install.ProfilesIni()), profilesBefore);
    EXPECT_FALSE(install.StubStarted(false));
    EXPECT_FALSE(install.StubStarted(true));

    Click(korvanta.Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    EXPECT_EQ(ReadBytes(install.LauncherIni()), launcherBefore);
    EXPECT_FALSE(install.StubStarted(false));
    EXPECT_FALSE(install.StubStarted(true));
}

INSTANTIATE_TEST_SUITE_P(Profiles, UnknownProfile, testing::ValuesIn(kUnknownCases),
                         [](const testing::TestParamInfo<UnknownCase>& info) { return info.param.label; });

} // namespace

namespace {

// Profiles saved in the window start with "-p", also where a list had
// nothing chosen: a screenshot format the game's file does not name, and the
// first resolution row after saving the options re-captioned it.
TEST(ProfileSavedInTheWindow, StartsWithTheProfileSwitch) {
    Installation install("profile-saved");
    AddSampleGame(install);
    install.Configure();
    std::string ini = kGameIni;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"ScreenShot Format = JPG\r\n", ""},
                                   {"ScreenWidth = 1280", "ScreenWidth = 0"},
                                   {"ScreenHeight = 1024", "ScreenHeight = 0"}})
        ini.replace(ini.find(from), from.size(), to);
    WriteBytes(install.VanillaIni(), ini);

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    HWND profiles = korvanta.Control(main, "cbProfile");
    auto saveProfile = [&](const std::string& name) {
        Type(profiles, name);
        Click(korvanta.Control(main, "sbSaveProfile"));
        korvanta.Sync(main);
    };
    saveProfile("Fresh");
    Click(korvanta.Control(main, "SpeedButton1"));
    Click(korvanta.Control(korvanta.WaitForForm("frmOptions"), "btnSave"));
    korvanta.Sync(main);
    saveProfile("After options");
    Click(korvanta.Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    const std::string saved = ReadBytes(install.ProfilesIni());
    EXPECT_EQ(IniValue(saved, "Fresh", "SSFormat"), "-1");
    EXPECT_EQ(IniValue(saved, "After options", "Resolution"), "-1");

    const std::string exe = install.GameDir() + "\\Civilization4.exe";
    for (const char* name : {"Fresh", "After options"}) {
        SCOPED_TRACE(name);
        WriteBytes(install.VanillaIni(), ini);
        Korvanta started;
        started.Start(install.Exe(), {"-p", name});
        ASSERT_TRUE(started.WaitForExit());
        EXPECT_EQ(install.StubCommandLine(false), "\"" + exe + "\"\r\n");
        // Nothing chosen: the game keeps its own values.
        const std::string written = ReadBytes(install.VanillaIni());
        EXPECT_EQ(IniValue(written, "CONFIG", "ScreenShot Format"), "");
        EXPECT_EQ(IniValue(written, "DEBUG", "ScreenWidth"), "0");
        DeleteFileW(Widen(testgame::StubRecord(exe)).c_str());
    }
}

// A copy whose "-p" name is unknown waits at its message box with no file of
// Korvanta's held: a second copy's "-p" starts its profile at once, not after
// the first one's lock gives up.
TEST(ProfileBesideAWaitingCopy, StartsWithoutWaitingForTheOther) {
    Installation install("profile-beside");
    install.AddGameExecutables();
    AddModsAndMaps(install);
    WriteBytes(install.VanillaIni(), kGameIni);
    WriteBytes(install.WarlordsIni(), kGameIni);
    install.Configure();
    WriteBytes(install.ProfilesIni(), Expand(kProfiles, install.Root()));
    WriteBytes(ProfileSavesIni(install), kGameIni);

    Korvanta waiting;
    waiting.Start(install.Exe(), {"-p", "Nope"});
    MessageBoxInfo box;
    ASSERT_TRUE(waiting.WaitForMessageBox(box));

    // Neither of Korvanta's files is locked while the box waits: the lock is
    // free for the taking here, where a held one would be refused after its wait.
    for (const std::string& file : {install.ProfilesIni(), install.LauncherIni()}) {
        const TFileLock lock(TAtomicFile(file).Target());
        EXPECT_TRUE(lock.Owned()) << file;
    }

    Korvanta second;
    second.Start(install.Exe(), {"-p", "Fast"});
    EXPECT_TRUE(second.WaitForExit());
    EXPECT_NE(install.StubCommandLine(true), "");

    waiting.Answer(box);
    HWND main = waiting.WaitForForm("frmMain");
    Click(waiting.Control(main, "sbCancel"));
    EXPECT_TRUE(waiting.WaitForExit());
}

} // namespace
