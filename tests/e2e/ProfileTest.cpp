// "-p NAME": a profile started straight from the command line, no window to click.
#include "e2e/GameContent.h"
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

// A name never saved: every key takes its default; no mod and no map match "0".
const std::vector<Key> kDefaultsWritten = {{"CONFIG", "Mod", "Mods\\"},
                                           {"CONFIG", "Language", "0"},
                                           {"CONFIG", "FullScreen", "0"},
                                           {"CONFIG", "MaxAutoSaves", "0"},
                                           {"CONFIG", "AutoSaveInterval", "0"},
                                           {"CONFIG", "NoIntroMovie", "1"},
                                           {"CONFIG", "ForceNumlock", "0"},
                                           {"CONFIG", "AllowFlying", "0"},
                                           {"CONFIG", "MemSaver", "0"},
                                           {"CONFIG", "ScreenShot Format", "JPG"},
                                           {"DEBUG", "ScreenWidth", "0"},
                                           {"DEBUG", "ScreenHeight", "0"},
                                           {"GAME", "QuickStart", "0"},
                                           {"GAME", "Map", ""},
                                           {"GAME", "WorldSize", "NO_WORLDSIZE"},
                                           {"GAME", "Climate", "NO_CLIMATE"},
                                           {"GAME", "SeaLevel", "NO_SEALEVEL"},
                                           {"GAME", "Era", "NO_ERA"},
                                           {"GAME", "GameSpeed", "GAMESPEED_MARATHON"}};

const Swaps kWarlordsSwaps = {{"Warlords\\Assets\\XML\\Text\\CIV4DiplomacyText", ".xml"}};

const ProfileCase kCases[] = {
    {"SavedProfile",
     {"-p", "Fast"},
     true,
     " /ALTROOT=\"$ROOT\\Profile Saves\"",
     &kFastWritten,
     kWarlordsSwaps},
    {"UnknownNameGivesDefaults",
     {"-p", "Nobody"},
     false,
     "",
     &kDefaultsWritten,
     {{"Assets\\XML\\Text\\CIV4DiplomacyText", ".xml"},
      {"Assets\\res\\Fonts\\GameFont", ".tga"},
      {"Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords", ".xml"}}},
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

class StartProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(StartProfile, WritesItsSettingsAndStartsTheGameUnattended) {
    const ProfileCase& c = GetParam();
    Installation install("profile");
    install.AddGameExecutables();
    AddModsAndMaps(install);
    AddTranslations(install);
    WriteFileBytes(install.VanillaIni(), kGameIni);
    WriteFileBytes(install.WarlordsIni(), kGameIni);
    install.Configure();
    WriteFileBytes(install.ProfilesIni(), Expand(kProfiles, install.Root()));
    const std::string profilesBefore = ReadFileBytes(install.ProfilesIni());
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

    std::string expected = kGameIni;
    for (const Key& key : *c.written)
        expected = WithValue(expected, key.section, key.key, key.value);
    EXPECT_EQ(ReadFileBytes(c.warlords ? install.WarlordsIni() : install.VanillaIni()), expected);
    EXPECT_EQ(ReadFileBytes(c.warlords ? install.VanillaIni() : install.WarlordsIni()), kGameIni);

    for (const auto& [stem, extension] : c.swapped)
        PutRussianInForce(files, stem, extension);
    EXPECT_EQ(GameFiles(install), files);
    EXPECT_EQ(ReadFileBytes(install.ProfilesIni()), profilesBefore);
}

INSTANTIATE_TEST_SUITE_P(Profiles, StartProfile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return info.param.label; });

} // namespace
