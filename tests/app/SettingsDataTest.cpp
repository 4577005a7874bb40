// The settings as data: each file's keys loaded into and saved from plain
// structs, and the mapping between file values and list positions; no windows.
#include "AppFixture.h"
#include "app/game/GameConfig.h"
#include "app/settings/LauncherConfig.h"
#include "app/settings/Profiles.h"
#include "platform/TMemIniFile.h"
#include <cctype>
#include <climits>

namespace {

class SettingsDataTest : public AppFixture {
  protected:
    // Each test's own settings file lives under the fixture's Root() folder, so the tests that
    // write to it and read it back share a single path.
    std::string File() const { return Root() + "\\settings.ini"; }

    // A document of the given bytes, written to disk and read back once.
    TMemIniFile Document(const std::string& bytes, IniEncoding encoding = IniEncoding::Own) {
        WriteBytes(File(), bytes);
        return TMemIniFile(File(), encoding);
    }
};

TEST_F(SettingsDataTest, GameSettingsReadTheirValueFormsAndDefaults) {
    GameSettings missing;
    // The file does not exist. The expectations below show which defaults apply: text values read
    // as "0", and numbers and flags read as 0 or false.
    missing.Load(TMemIniFile(Root() + "\\none.ini", IniEncoding::Ansi));
    EXPECT_EQ(missing.Mod, "0");
    EXPECT_EQ(missing.Language, 0);
    EXPECT_FALSE(missing.FullScreen);
    EXPECT_EQ(missing.MaxAutoSaves, 0);
    EXPECT_FALSE(missing.NoIntroMovie);
    EXPECT_EQ(missing.ScreenShotFormat, "0");
    EXPECT_EQ(missing.Screen, (std::pair<int, int>{0, 0}));
    EXPECT_EQ(missing.Map, "0");
    // Every list-backed game name has the same "0" default. So "0" here means "not in the file",
    // not a position.
    for (GameList list : GameLists)
        EXPECT_EQ(NameOf(missing, list), "0");

    GameSettings read;
    // The document shows the forms the parser accepts. The section name "[config]" and the key
    // "MOD" do not match the saved case, spaces surround "=", the key "ScreenShot Format" contains
    // a space, and its value is quoted. The width comes from the separate DEBUG section.
    read.Load(
        Document("[config]\r\nMOD = Mods\\MyMod\r\nLanguage=5\r\nFullScreen=yes\r\nMaxAutoSaves=0x10\r\n"
                 "AutoSaveInterval=-3\r\nNoIntroMovie=-1\r\nForceNumlock=2\r\nAllowFlying=true\r\n"
                 "ScreenShot Format = \"BMP\"\r\n"
                 "[DEBUG]\r\nScreenWidth=1360\r\n"
                 "[GAME]\r\nQuickStart=1\r\nMap=\r\nWorldSize=worldsize_duel\r\nEra=ERA_FUTURE\r\n",
                 IniEncoding::Ansi));
    EXPECT_EQ(read.Mod, "Mods\\MyMod");
    EXPECT_EQ(read.Language, 5);
    EXPECT_FALSE(read.FullScreen) << "not an integer";
    // A "0x" prefix is read as hexadecimal, so 0x10 gives 16.
    EXPECT_EQ(read.MaxAutoSaves, 16);
    EXPECT_EQ(read.AutoSaveInterval, -3);
    // A flag is true for any nonzero integer. So -1 and 2 both read as true, while "yes" and
    // "true" are not integers and read as false.
    EXPECT_TRUE(read.NoIntroMovie);
    EXPECT_TRUE(read.ForceNumlock);
    EXPECT_FALSE(read.AllowFlying);
    EXPECT_EQ(read.ScreenShotFormat, "BMP");
    EXPECT_EQ(read.Screen, (std::pair<int, int>{1360, 0})) << "a missing height reads as 0";
    EXPECT_TRUE(read.QuickStart);
    EXPECT_EQ(read.Map, "") << "present but empty is not the default";
    EXPECT_EQ(read.WorldSize, "worldsize_duel");
    // Climate has no key in [GAME], so it keeps the "0" default even though the other GAME keys
    // were read.
    EXPECT_EQ(read.Climate, "0");
    EXPECT_EQ(read.Era, "ERA_FUTURE");
}

TEST_F(SettingsDataTest, GameSettingsWriteOnlyThePresentValuesInTheirOrder) {
    GameSettings s;
    s.Mod = "Mods\\Alpha";
    s.Language = -1;
    s.FullScreen = true;
    s.MaxAutoSaves = 70000;
    s.NoIntroMovie = true;
    // An empty string is still a present value and is written as "ScreenShot Format=". Only reset
    // optionals are left out.
    s.ScreenShotFormat = "";
    // With Screen reset, no DEBUG section appears in the output below. Likewise, the reset
    // Climate, SeaLevel and Era produce no keys.
    s.Screen.reset();
    s.Map = "Fractal";
    s.WorldSize = "WORLDSIZE_HUGE";
    s.Climate.reset();
    s.SeaLevel.reset();
    s.Era.reset();
    s.GameSpeed = "GAMESPEED_QUICK";
    TMemIniFile ini(File(), IniEncoding::Ansi);
    s.Save(ini);
    // Save only changes the in-memory document. UpdateFile is what puts the bytes on disk for
    // ReadBytes.
    ini.UpdateFile();
    // Fields the test never touched, such as AutoSaveInterval and MemSaver, are still written as
    // 0. The CONFIG section is written in upper case.
    EXPECT_EQ(
        ReadBytes(File()),
        "[CONFIG]\r\nMod=Mods\\Alpha\r\nLanguage=-1\r\nFullScreen=1\r\nMaxAutoSaves=70000\r\n"
        "AutoSaveInterval=0\r\nNoIntroMovie=1\r\nForceNumlock=0\r\nAllowFlying=0\r\nMemSaver=0\r\n"
        "ScreenShot Format=\r\n"
        "[GAME]\r\nQuickStart=0\r\nMap=Fractal\r\nWorldSize=WORLDSIZE_HUGE\r\nGameSpeed=GAMESPEED_QUICK\r\n");

    GameSettings back;
    back.Load(TMemIniFile(File(), IniEncoding::Ansi));
    EXPECT_EQ(back.Mod, s.Mod);
    EXPECT_EQ(back.MaxAutoSaves, 70000);
    EXPECT_EQ(back.Screen, (std::pair<int, int>{0, 0})) << "not written, so the default";
    EXPECT_EQ(back.GameSpeed, s.GameSpeed);
}

// With the Ansi encoding, Cyrillic text cannot be stored. Save throws an IniEncodingError that
// carries both the value and the file's name.
TEST_F(SettingsDataTest, AValueTheGamesCodePageCannotHoldIsRefusedNamingIt) {
    GameSettings s;
    s.Map = "Карта";
    TMemIniFile ini(File(), IniEncoding::Ansi);
    try {
        s.Save(ini);
        FAIL() << "no refusal";
    } catch (const IniEncodingError& e) {
        EXPECT_EQ(e.Value(), "Карта");
        EXPECT_EQ(e.FileName(), File());
    }
    // The exception comes out of Save before UpdateFile could run, so nothing reaches the disk.
    EXPECT_FALSE(Exists(File()));
}

TEST_F(SettingsDataTest, TheModValueDropsAndAddsItsFolderPrefix) {
    const std::pair<const char*, const char*> folders[] = {
        {"Mods\\MyMod", "MyMod"}, {"mods\\mymod", "mymod"}, {"0", ""},
        {"Mods\\", ""},           {"Моды\\Мой", "Мой"},     {"Mods\\Sub\\Deep", "Sub\\Deep"},
    };
    // Everything up to the first backslash is dropped, whatever its text or case. So "Моды\\Мой"
    // gives "Мой", "Mods\\Sub\\Deep" keeps "Sub\\Deep", and "0" or a bare "Mods\\" gives an empty
    // folder.
    for (const auto& [value, folder] : folders)
        EXPECT_EQ(ModFolderOf(value), folder) << value;
    // The reverse prefixes "Mods\\". Only an exact match with the no-mod label gives "0".
    EXPECT_EQ(ModValueOf("MyMod", "[No mod]"), "Mods\\MyMod");
    EXPECT_EQ(ModValueOf("[No mod]", "[No mod]"), "0");
    EXPECT_EQ(ModValueOf("", "[No mod]"), "Mods\\") << "no selection";
    EXPECT_EQ(ModValueOf("[no mod]", "[No mod]"), "Mods\\[no mod]") << "compared exactly";
}

TEST_F(SettingsDataTest, ResolutionRowsAndPairsMapBothWays) {
    ASSERT_EQ(ResolutionRows(), 19);
    // The round trip from each row to its pair and back must give the same row, so no two rows can
    // share a pair.
    for (int row = 0; row < ResolutionRows(); ++row) {
        const std::optional<std::pair<int, int>> pair = ResolutionOfRow(row);
        ASSERT_TRUE(pair) << row;
        EXPECT_EQ(ResolutionRowOf(*pair), row);
    }
    EXPECT_EQ(ResolutionOfRow(0), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(ResolutionOfRow(7), (std::pair<int, int>{1360, 768}));
    EXPECT_EQ(ResolutionOfRow(13), (std::pair<int, int>{1920, 1440}));
    // Today's screens come after the rows of old, which keep their numbers.
    const std::pair<int, int> added[] = {{1366, 768}, {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ResolutionOfRow(14 + i), added[i]);
    // Rows outside 0..18 have no pair.
    EXPECT_EQ(ResolutionOfRow(-1), std::nullopt);
    EXPECT_EQ(ResolutionOfRow(19), std::nullopt);
    EXPECT_EQ(ResolutionRowOf({800, 600}), std::nullopt);
    // Pairs are matched as width then height. The swapped 1360x768 is not found, and neither is
    // 800x600, which no row holds.
    EXPECT_EQ(ResolutionRowOf({768, 1360}), std::nullopt);
}

TEST_F(SettingsDataTest, NewGameNamesMapToPositionsExactly) {
    const struct {
        GameList List;
        int Count;
        const char* First;
        const char* Last;
    } tables[] = {
        {GameList::WorldSize, 7, "NO_WORLDSIZE", "WORLDSIZE_HUGE"},
        {GameList::Climate, 6, "NO_CLIMATE", "CLIMATE_COLD"},
        {GameList::SeaLevel, 4, "NO_SEALEVEL", "SEALEVEL_HIGH"},
        {GameList::Era, 8, "NO_ERA", "ERA_FUTURE"},
        {GameList::GameSpeed, 4, "GAMESPEED_MARATHON", "GAMESPEED_QUICK"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.First);
        EXPECT_EQ(NameAtPosition(t.List, 0), t.First);
        EXPECT_EQ(NameAtPosition(t.List, t.Count - 1), t.Last);
        // Position Count is one past the end and gives nullopt, as does -1.
        EXPECT_EQ(NameAtPosition(t.List, t.Count), std::nullopt);
        EXPECT_EQ(NameAtPosition(t.List, -1), std::nullopt);
        for (int i = 0; i < t.Count; ++i)
            EXPECT_EQ(PositionOfName(t.List, *NameAtPosition(t.List, i)), i);
        // The last name in lower case is not found, so name lookup is case-sensitive.
        std::string lower = t.Last;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(PositionOfName(t.List, lower), std::nullopt);
        // The "0" default of a missing key is not a name in any list.
        EXPECT_EQ(PositionOfName(t.List, "0"), std::nullopt);
    }
}

// SetMaxFrameRate is read and written like the game's other numbers; the
// list offers the usual caps and the file's own value as it is.
TEST_F(SettingsDataTest, TheFrameCapIsReadAndWrittenAsFramesPerSecond) {
    const struct {
        const char* Line;
        std::optional<int> Read;
    } cases[] = {{"", std::nullopt},
                 {"SetMaxFrameRate = 60\r\n", 60},
                 {"SetMaxFrameRate = 100\r\n", 100},
                 {"SetMaxFrameRate = fast\r\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TMemIniFile ini = Document(std::string("[CONFIG]\r\nMod = 0\r\n") + c.Line, IniEncoding::Ansi);
        GameSettings s;
        s.Load(ini);
        EXPECT_EQ(s.MaxFrameRate, c.Read);
        // Whatever was read, a set value replaces the key. The check re-opens the file so that it
        // sees the bytes on disk.
        s.MaxFrameRate = 144;
        s.Save(ini);
        ini.UpdateFile();
        EXPECT_EQ(TMemIniFile(File(), IniEncoding::Ansi).ReadString("CONFIG", "SetMaxFrameRate", ""), "144");
    }
    // None leaves the file's own value.
    TMemIniFile ini = Document("[CONFIG]\r\nSetMaxFrameRate = 75\r\n", IniEncoding::Ansi);
    GameSettings none;
    // A reset MaxFrameRate writes nothing, so the file's 75 survives the Save.
    none.MaxFrameRate.reset();
    none.Save(ini);
    ini.UpdateFile();
    EXPECT_EQ(TMemIniFile(File(), IniEncoding::Ansi).ReadString("CONFIG", "SetMaxFrameRate", ""), "75");

    EXPECT_EQ(FrameCapRow(0), 0);
    EXPECT_EQ(FrameCapRow(60), 2);
    EXPECT_EQ(FrameCapRow(144), 5);
    // 100 is not one of the listed caps, so it has no row. The caps 0, 60 and 144 sit at rows 0, 2
    // and 5.
    EXPECT_EQ(FrameCapRow(100), std::nullopt);
}

TEST_F(SettingsDataTest, AutoSaveValuesAreKeptInsideTheSpinRange) {
    const std::pair<int, int> cases[] = {{-5, 0},        {0, 0},           {12, 12},    {65536, 65536},
                                         {65537, 65536}, {INT_MAX, 65536}, {INT_MIN, 0}};
    for (const auto& [value, kept] : cases)
        EXPECT_EQ(ClampAutoSave(value), kept) << value;
}

TEST_F(SettingsDataTest, AProfileReadsItsDefaultsAndSavesItsListEntryAndKeys) {
    const TMemIniFile file = Document("[Profiles]\r\nMine=0\r\n[Mine]\r\nFullScreen=7\r\nAutoSaveMax=abc\r\n"
                                      "SSFormat=0x2\r\nPathToSavess=\r\n");
    ProfileSettings mine;
    // The name "mine" finds the [Mine] section, so profile sections match regardless of case.
    // FullScreen=7 reads as true, "abc" reads as 0, and 0x2 reads as 2.
    mine.Load(file, "mine");
    EXPECT_TRUE(mine.FullScreen);
    EXPECT_EQ(mine.AutoSaveMax, 0);
    EXPECT_EQ(mine.SSFormat, 2);
    EXPECT_EQ(mine.PathToSavess, "");
    EXPECT_EQ(mine.Mod, "0");
    EXPECT_EQ(mine.Map, "0");
    // The list entry is returned as written in [Profiles], "Mine", not as the case passed to Load.
    EXPECT_EQ(ProfileNames(file), std::vector<std::string>{"Mine"});

    ProfileSettings never;
    // A profile with no section gets all defaults, including "0" for PathToSavess. The empty value
    // above differs from this because that key is present.
    never.Load(file, "Never saved");
    EXPECT_EQ(never.Mod, "0");
    EXPECT_EQ(never.PathToSavess, "0");
    EXPECT_EQ(never.Language, 0);
    EXPECT_FALSE(never.Warlords);

    TMemIniFile ini(File());
    mine.Warlords = true;
    mine.Language = -1;
    // Saving as "MINE" reuses the existing [Mine] section and its list entry. Its four existing
    // keys keep their places, and the other keys follow in save order.
    mine.Save(ini, "MINE");
    ProfileSettings other;
    // A new profile adds an "Other=0" entry to [Profiles] and a fresh section written entirely in
    // save order, which ends with SSFormat.
    other.Save(ini, "Other");
    ini.UpdateFile();
    EXPECT_EQ(
        PlainText(File()),
        "[Profiles]\nMine=0\nOther=0\n[Mine]\nFullScreen=1\nAutoSaveMax=0\nSSFormat=2\nPathToSavess=\n"
        "Mod=0\nLanguage=-1\nResolution=0\nAutoSaveInterval=0\nIntro=0\nNumLock=0\nOffRus=0\n"
        "QuickStart=0\nMap=0\nWorldSize=0\nClimate=0\nSeaLevel=0\nEra=0\nGameSpeed=0\nWarlords=1\n"
        "PathToSaves=0\nFlyingCamera=0\nMemSaver=0\n"
        "[Other]\nMod=0\nLanguage=0\nResolution=0\nFullScreen=0\nAutoSaveMax=0\nAutoSaveInterval=0\n"
        "Intro=0\nNumLock=0\nOffRus=0\nQuickStart=0\nMap=0\nWorldSize=0\nClimate=0\nSeaLevel=0\nEra=0\n"
        "GameSpeed=0\nWarlords=0\nPathToSaves=0\nPathToSavess=0\nFlyingCamera=0\nMemSaver=0\nSSFormat=0\n");
}

TEST_F(SettingsDataTest, LauncherGeneralKeepsTheCallersValueForAMissingKey) {
    struct Case {
        const char* what;
        std::string file;
        LauncherGeneral expected;
    };
    // The fields, in aggregate order, are CivDir, VIni, WIni, Associated, Language, BIni, Edition.
    // BIni and Edition start empty.
    const LauncherGeneral defaults{"C:\\Registry", "C:\\V.ini", "C:\\W.ini", false, "English", {}, {}};
    const std::vector<Case> cases = {
        {"no section", "", defaults},
        {"empty values",
         "[General]\r\nCivDir=\r\nLanguage=\r\nBIni=\r\n",
         {"", "C:\\V.ini", "C:\\W.ini", false, "", "", {}}},
        {"all keys",
         "[general]\r\ncivdir=D:\\Civ4\r\nVIni=D:\\v\r\nWIni=D:\\w\r\nAssociated=2\r\nLanguage=Русский\r\n"
         "bini=D:\\b\r\nEdition=Warlords\r\n",
         {"D:\\Civ4", "D:\\v", "D:\\w", true, "Русский", "D:\\b", "Warlords"}},
        {"not a number", "[General]\r\nAssociated=yes\r\n", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of defaults, because Load only overwrites fields
        // whose keys exist.
        LauncherGeneral general = defaults;
        general.Load(Document(c.file));
        EXPECT_EQ(general.CivDir, c.expected.CivDir);
        EXPECT_EQ(general.VIni, c.expected.VIni);
        EXPECT_EQ(general.WIni, c.expected.WIni);
        EXPECT_EQ(general.Associated, c.expected.Associated);
        EXPECT_EQ(general.BIni, c.expected.BIni);
        EXPECT_EQ(general.Edition, c.expected.Edition);
        EXPECT_EQ(general.Language, c.expected.Language);
    }
}

TEST_F(SettingsDataTest, SavePathsAddNewFoldersAndKeepTheLinesOfKnownOnes) {
    TMemIniFile ini =
        Document("[SavePaths]\r\nC:\\A=\r\nC:\\B=old value\r\n[General]\r\nCivDir=C:\\Civ4\r\n");
    SavePathList saves;
    saves.Load(ini);
    // The folder names are the keys of [SavePaths], read in file order. The values are ignored.
    EXPECT_EQ(saves.Folders, (std::vector<std::string>{"C:\\A", "C:\\B"}));
    // "c:\\b" matches the existing "C:\\B" without regard to case. The new list also drops
    // "C:\\A", so the next lines show whether Save removes anything.
    saves.Folders = {"c:\\b", "D:\\New", "D:\\Сохранения"};
    saves.Save(ini);
    ini.UpdateFile();
    // Known folders keep their original spelling and value, and "C:\\A" stays even though it was
    // left out. New folders are appended with empty values, and [General] is untouched.
    EXPECT_EQ(ReadBytes(File()), "[SavePaths]\r\nC:\\A=\r\nC:\\B=old value\r\nD:\\New=\r\nD:\\Сохранения=\r\n"
                                 "[General]\r\nCivDir=C:\\Civ4\r\n");
}

} // namespace
