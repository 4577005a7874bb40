/*
 * Tests how the main window reads the game's settings file into its controls and writes them back.
 * Snapshot, SetBusy and Busy give one known state whose every value differs from start-up, so a
 * result shows whether a control was set or left alone. Install builds an installation with two
 * mods and three maps and starts the window; each test then drives ReadGameIni and WriteGameIni
 * through tables of cases in one loop, with SCOPED_TRACE naming the failing case. Other tests
 * cover byte-for-byte round trips, refused writes that leave the file as it was, GameIniWrite's
 * undo, and values kept exactly as read until the player changes them.
 */
#include "AppFixture.h"
#include "app/windows/MainForm.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "SampleGameIni.h"
#include "StartupState.h"
#include "TIniFile.h"
#include <functional>
#include <map>
#include <optional>

namespace {

using State = std::map<std::string, int>;

// Every control the game's file feeds: combo boxes by selected position,
// check boxes as 1/0, spin edits by value.
State Snapshot() {
    TfrmMain& f = *MainWindow();
    // Keys are control names, so a failed comparison of two States names the control that differs;
    // check boxes turn their bool into 1 or 0 here.
    return {
        {"cbMod", f.cbMod.ItemIndex()},
        {"cbLanguage", f.cbLanguage.ItemIndex()},
        {"chbFullScreen", f.chbFullScreen.Checked()},
        {"seAutoSaveMax", f.seAutoSaveMax.Value()},
        {"seAutoSaveInterval", f.seAutoSaveInterval.Value()},
        {"chbIntro", f.chbIntro.Checked()},
        {"chbNumLock", f.chbNumLock.Checked()},
        {"chbFlyingCamera", f.chbFlyingCamera.Checked()},
        {"chbMemSaver", f.chbMemSaver.Checked()},
        {"cbSSFormat", f.cbSSFormat.ItemIndex()},
        {"cbResolution", f.cbResolution.ItemIndex()},
        {"chbQuickStart", f.Game().chbQuickStart.Checked()},
        {"cbMap", f.Game().cbMap.ItemIndex()},
        {"cbWorldSize", f.Game().cbWorldSize.ItemIndex()},
        {"cbClimate", f.Game().cbClimate.ItemIndex()},
        {"cbSeaLevel", f.Game().cbSeaLevel.ItemIndex()},
        {"cbEra", f.Game().cbEra.ItemIndex()},
        {"cbGameSpeed", f.Game().cbGameSpeed.ItemIndex()},
    };
}

// A state in which every control differs from what a missing file gives,
// so both "default" and "left as it was" show in the result.
void SetBusy() {
    TfrmMain& f = *MainWindow();
    // Each value here differs from kStartupState and, for the combo boxes, from position 0, which
    // WriteThenReadRestoresEverySelection relies on when it scrambles everything to 0 or
    // unchecked.
    f.cbMod.SetItemIndex(2);
    f.cbLanguage.SetItemIndex(3);
    f.chbFullScreen.SetChecked(true);
    f.seAutoSaveMax.SetValue(7);
    f.seAutoSaveInterval.SetValue(9);
    f.chbIntro.SetChecked(false);
    f.chbNumLock.SetChecked(true);
    f.chbFlyingCamera.SetChecked(true);
    f.chbMemSaver.SetChecked(true);
    f.cbSSFormat.SetItemIndex(2);
    f.cbResolution.SetItemIndex(5);
    f.Game().chbQuickStart.SetChecked(true);
    f.Game().cbMap.SetItemIndex(2);
    f.Game().cbWorldSize.SetItemIndex(3);
    f.Game().cbClimate.SetItemIndex(2);
    f.Game().cbSeaLevel.SetItemIndex(1);
    f.Game().cbEra.SetItemIndex(5);
    f.Game().cbGameSpeed.SetItemIndex(1);
}

// Busy must match SetBusy entry for entry: several tests compare Snapshot() against it after
// SetBusy, so changing one without the other breaks them.
const State Busy = {
    {"cbMod", 2},
    {"cbLanguage", 3},
    {"chbFullScreen", 1},
    {"seAutoSaveMax", 7},
    {"seAutoSaveInterval", 9},
    {"chbIntro", 0},
    {"chbNumLock", 1},
    {"chbFlyingCamera", 1},
    {"chbMemSaver", 1},
    {"cbSSFormat", 2},
    {"cbResolution", 5},
    {"chbQuickStart", 1},
    {"cbMap", 2},
    {"cbWorldSize", 3},
    {"cbClimate", 2},
    {"cbSeaLevel", 1},
    {"cbEra", 5},
    {"cbGameSpeed", 1},
};

// Value() passes this as ReadString's default, so a key missing from the file reads back as this
// text and stays distinct from a key with an empty value.
const char Absent[] = "<absent>";

class GameConfigTest : public AppFixture {
  protected:
    // Mods: [No mod], MyMod, Other. Maps: Continents, Fractal, Pangaea.
    // The translation marker keeps "Русский" in the language list.
    void Install() {
        GameLayout game(Game(), {});
        game.Folders = {"Mods\\MyMod", "Mods\\Other"};
        game.Files = {{"PublicMaps\\Pangaea.py", ""},
                      {"PublicMaps\\Continents.py", ""},
                      {"PublicMaps\\Fractal.py", ""},
                      {"Assets\\XML\\Text\\CIV4DiplomacyText.wrusik", "ru"}};
        // The maps are created Pangaea first, yet the assertion below expects Continents, Fractal,
        // Pangaea, so the window lists maps in sorted order rather than creation order.
        SetInstallDir(InstallGame(game));
        // The game makes its folder on its first run.
        MakeFolders(ExtractFilePath(VanillaIniDefault()));
        // Start reads the game's file at start-up; none exists yet, so the window begins from its
        // start-up state, which ReadAtStartupWithNoFileGivesTheDefaults checks.
        Start();
        ASSERT_EQ(MainWindow()->cbMod.Items().ToVector(),
                  (std::vector<std::string>{"[No mod]", "MyMod", "Other"}));
        ASSERT_EQ(MainWindow()->Game().cbMap.Items().ToVector(),
                  (std::vector<std::string>{"Continents", "Fractal", "Pangaea"}));
        // Six languages, with "Русский" at position 5, as LanguageRussian's Language=5 reading
        // back as position 5 shows.
        ASSERT_EQ(MainWindow()->cbLanguage.Items().Count(), 6);
        // Tests write through Ini() and the window reads GameIniPath(); this check ties both to
        // the default vanilla file.
        ASSERT_EQ(MainWindow()->GameIniPath(), VanillaIniDefault());
    }

    // Taken from the window each time, so a test that changes the edition's ini path, as
    // MissingFolderIsRefusedOnTheFirstKey does, redirects every later read and write.
    std::string Ini() const { return MainWindow()->GameIniPath(); }

    // The state start-up leaves when the game has no file yet.
    void ResetToStartup() {
        TfrmMain& f = *MainWindow();
        // Nothing below sets the mod or map selection, so refilling the lists is what gives them
        // back their start-up position and drops an item a case added, such as "[NO MOD]".
        MainWindow()->FillModAndMapLists();
        f.cbLanguage.SetItemIndex(0);
        for (TCheckBox* box :
             {&f.chbFullScreen, &f.chbNumLock, &f.chbFlyingCamera, &f.chbMemSaver, &f.Game().chbQuickStart})
            box->SetChecked(false);
        f.chbIntro.SetChecked(true);
        f.seAutoSaveMax.SetValue(0);
        f.seAutoSaveInterval.SetValue(0);
        // Start-up with no file selects no screenshot format, so -1 rather than 0.
        f.cbSSFormat.SetItemIndex(-1);
        for (TComboBox* box : {&f.cbResolution, &f.Game().cbWorldSize, &f.Game().cbClimate,
                               &f.Game().cbSeaLevel, &f.Game().cbEra, &f.Game().cbGameSpeed})
            box->SetItemIndex(0);
    }

    std::string Value(const std::string& section, const std::string& key) const {
        // Read as ANSI, the encoding the game's own file uses, with Absent for a missing key.
        return TIniFile(Ini(), IniEncoding::Ansi).ReadString(section, key, Absent);
    }
};

struct ReadCase {
    const char* Name;
    const char* File; // nullptr: no file at all
    // Set on chbOffRus before the read, so the language list is built with or without the Russian
    // entry.
    bool RussianOff;
    // Only the listed controls are checked; any other control in the case is not compared.
    std::vector<std::pair<std::string, int>> Expected;
};

// A missing file gives every control its start-up value except the new-game
// lists, which keep what they showed (Busy).
std::vector<std::pair<std::string, int>> MissingFileState() {
    // Start-up values, except that a missing file leaves the five new-game lists as they were, so
    // those take Busy's positions: cbEra, for instance, expects 5 instead of its start-up
    // position.
    std::vector<std::pair<std::string, int>> state(kStartupState.begin(), kStartupState.end());
    for (auto& [control, value] : state)
        for (const char* kept : {"cbWorldSize", "cbClimate", "cbSeaLevel", "cbEra", "cbGameSpeed"})
            if (control == kept)
                value = Busy.at(control);
    return state;
}

// Each case starts from SetBusy, so an expected value equal to Busy's means the read left that
// control alone. Worked values: FullScreen=yes reads as 0 and FullScreen=2 as 1;
// MaxAutoSaves=70000 is held at 65536 and AutoSaveInterval=-3 at 0; Language=9 is appended after
// the six entries at position 6; an unmatched resolution pair goes to 19, one past the last of
// rows 0 to 18. Game names match only in the table's letter case: "worldsize_duel" is appended at
// 7 instead of matching row 1, while "0" or an empty value leaves Busy's position.
const ReadCase ReadCases[] = {
    {"MissingFile", nullptr, false, MissingFileState()},
    {"SectionsWithoutKeys",
     "[CONFIG]\r\n[DEBUG]\r\n[GAME]\r\n",
     false,
     {{"cbMod", 0}, {"chbIntro", 1}, {"cbSSFormat", -1}, {"cbResolution", 0}, {"cbMap", 0}, {"cbEra", 5}}},
    {"ModFolderListed", "[CONFIG]\nMod=Mods\\MyMod\n", false, {{"cbMod", 1}}},
    {"ModOtherLetterCase", "[CONFIG]\nMod=mods\\mymod\n", false, {{"cbMod", 1}}},
    {"ModZero", "[CONFIG]\nMod=0\n", false, {{"cbMod", 0}}},
    {"ModPrefixAlone", "[CONFIG]\nMod=Mods\\\n", false, {{"cbMod", 0}}},
    {"ModShorterThanPrefix", "[CONFIG]\nMod=Mod\n", false, {{"cbMod", 0}}},
    {"ModNotListed", "[CONFIG]\nMod=Mods\\Gone\n", false, {{"cbMod", -1}}},
    {"ModWithBlanksAround", "[CONFIG]\nMod =  Mods\\MyMod  \n", false, {{"cbMod", 1}}},
    {"FullScreenYes", "[CONFIG]\nFullScreen=yes\n", false, {{"chbFullScreen", 0}}},
    {"FullScreenTrue", "[CONFIG]\nFullScreen=true\n", false, {{"chbFullScreen", 0}}},
    {"FullScreenTwo", "[CONFIG]\nFullScreen=2\n", false, {{"chbFullScreen", 1}}},
    {"FullScreenMinusOne", "[CONFIG]\nFullScreen=-1\n", false, {{"chbFullScreen", 1}}},
    {"NoIntroMovieSet", "[CONFIG]\nNoIntroMovie=1\n", false, {{"chbIntro", 0}}},
    {"NoIntroMovieCleared", "[CONFIG]\nNoIntroMovie=0\n", false, {{"chbIntro", 1}}},
    {"FlagsSet",
     "[CONFIG]\nForceNumlock=1\nAllowFlying=1\nMemSaver=1\n[GAME]\nQuickStart=1\n",
     false,
     {{"chbNumLock", 1}, {"chbFlyingCamera", 1}, {"chbMemSaver", 1}, {"chbQuickStart", 1}}},
    {"FlagsCleared",
     "[CONFIG]\nForceNumlock=0\nAllowFlying=0\nMemSaver=0\n[GAME]\nQuickStart=0\n",
     false,
     {{"chbNumLock", 0}, {"chbFlyingCamera", 0}, {"chbMemSaver", 0}, {"chbQuickStart", 0}}},
    {"LanguageRussian", "[CONFIG]\nLanguage=5\n", false, {{"cbLanguage", 5}}},
    // A number the list does not offer is shown after its entries, as it is.
    {"LanguageRussianRemoved", "[CONFIG]\nLanguage=5\n", true, {{"cbLanguage", 5}}},
    {"LanguageOutOfList", "[CONFIG]\nLanguage=9\n", false, {{"cbLanguage", 6}}},
    {"LanguageNotANumber", "[CONFIG]\nLanguage=German\n", false, {{"cbLanguage", 0}}},
    {"AutoSaves",
     "[CONFIG]\nMaxAutoSaves=12\nAutoSaveInterval=30\n",
     false,
     {{"seAutoSaveMax", 12}, {"seAutoSaveInterval", 30}}},
    {"AutoSavesOutOfRange",
     "[CONFIG]\nMaxAutoSaves=70000\nAutoSaveInterval=-3\n",
     false,
     {{"seAutoSaveMax", 65536}, {"seAutoSaveInterval", 0}}},
    {"ScreenShotFormat", "[CONFIG]\nScreenShot Format=TGA\n", false, {{"cbSSFormat", 1}}},
    {"ScreenShotFormatOtherCase", "[CONFIG]\nScreenShot Format=bmp\n", false, {{"cbSSFormat", 2}}},
    {"ScreenShotFormatUnknown", "[CONFIG]\nScreenShot Format=PNG\n", false, {{"cbSSFormat", 3}}},
    {"ResolutionInTable", "[DEBUG]\nScreenWidth=1360\nScreenHeight=768\n", false, {{"cbResolution", 7}}},
    {"ResolutionLastRow", "[DEBUG]\nScreenWidth=1920\nScreenHeight=1440\n", false, {{"cbResolution", 13}}},
    {"ResolutionNotInTable", "[DEBUG]\nScreenWidth=800\nScreenHeight=600\n", false, {{"cbResolution", 19}}},
    {"ResolutionHalfAPair", "[DEBUG]\nScreenWidth=1024\n", false, {{"cbResolution", 19}}},
    {"ResolutionSwapped", "[DEBUG]\nScreenWidth=768\nScreenHeight=1024\n", false, {{"cbResolution", 19}}},
    {"MapListed", "[GAME]\nMap=Pangaea\n", false, {{"cbMap", 2}}},
    {"MapOtherLetterCase", "[GAME]\nMap=fractal\n", false, {{"cbMap", 1}}},
    {"MapNotListed", "[GAME]\nMap=Gone\n", false, {{"cbMap", 0}}},
    {"Names",
     "[GAME]\nWorldSize=WORLDSIZE_HUGE\nClimate=CLIMATE_COLD\nSeaLevel=SEALEVEL_HIGH\nEra=ERA_FUTURE\n"
     "GameSpeed=GAMESPEED_QUICK\n",
     false,
     {{"cbWorldSize", 6}, {"cbClimate", 5}, {"cbSeaLevel", 3}, {"cbEra", 7}, {"cbGameSpeed", 3}}},
    {"RandomNames",
     "[GAME]\nWorldSize=NO_WORLDSIZE\nClimate=NO_CLIMATE\nSeaLevel=NO_SEALEVEL\nEra=NO_ERA\n",
     false,
     {{"cbWorldSize", 0}, {"cbClimate", 0}, {"cbSeaLevel", 0}, {"cbEra", 0}}},
    {"NamesOtherLetterCase",
     "[GAME]\nWorldSize=worldsize_duel\nClimate=Climate_Arid\nSeaLevel=sealevel_low\nEra=era_modern\n"
     "GameSpeed=gamespeed_marathon\n",
     false,
     {{"cbWorldSize", 7}, {"cbClimate", 6}, {"cbSeaLevel", 4}, {"cbEra", 8}, {"cbGameSpeed", 4}}},
    {"NamesUnknownOrZero",
     "[GAME]\nWorldSize=0\nClimate=CLIMATE_WET\nSeaLevel=\nEra=NO_ERA_\nGameSpeed=NO_GAMESPEED\n",
     false,
     {{"cbWorldSize", 3}, {"cbClimate", 6}, {"cbSeaLevel", 1}, {"cbEra", 8}, {"cbGameSpeed", 4}}},
    {"NamesFromAnotherSection", "[CONFIG]\nWorldSize=WORLDSIZE_HUGE\n[GAME]\n", false, {{"cbWorldSize", 3}}},
};

// All cases share one window, so a case's result can depend on what earlier cases left in the
// lists; SetBusy resets selections but not added items.
TEST_F(GameConfigTest, ReadSetsEachControlByItsRule) {
    Install();
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.Name);
        MainWindow()->chbOffRus.SetChecked(c.RussianOff);
        SetBusy();
        if (c.File)
            WriteBytes(Ini(), c.File);
        else
            DeleteFileW(Utf8ToWide(Ini()).c_str());
        MainWindow()->ReadGameIni();
        const State state = Snapshot();
        for (const auto& [control, value] : c.Expected)
            EXPECT_EQ(state.at(control), value) << control;
    }
}

TEST_F(GameConfigTest, ReadAtStartupWithNoFileGivesTheDefaults) {
    Install();
    const State state = Snapshot();
    const State expected = kStartupState;
    EXPECT_EQ(state, expected);
    // A read of a missing file must not leave an empty file behind, or the next start would read
    // it as present.
    EXPECT_FALSE(Exists(Ini())) << "reading must not create the game's file";
}

struct KeyValue {
    const char* Section;
    const char* Key;
    const char* Value; // Absent: the key must not be in the file
};

// Nineteen keys whose order is the order of each WriteCase's Values; WriteGivesEachKeyItsValue
// asserts the counts match before comparing.
const KeyValue Keys[] = {
    {"CONFIG", "Mod", nullptr},
    {"CONFIG", "Language", nullptr},
    {"CONFIG", "FullScreen", nullptr},
    {"CONFIG", "MaxAutoSaves", nullptr},
    {"CONFIG", "AutoSaveInterval", nullptr},
    {"CONFIG", "NoIntroMovie", nullptr},
    {"CONFIG", "ForceNumlock", nullptr},
    {"CONFIG", "AllowFlying", nullptr},
    {"CONFIG", "MemSaver", nullptr},
    {"CONFIG", "ScreenShot Format", nullptr},
    {"DEBUG", "ScreenWidth", nullptr},
    {"DEBUG", "ScreenHeight", nullptr},
    {"GAME", "QuickStart", nullptr},
    {"GAME", "Map", nullptr},
    {"GAME", "WorldSize", nullptr},
    {"GAME", "Climate", nullptr},
    {"GAME", "SeaLevel", nullptr},
    {"GAME", "Era", nullptr},
    {"GAME", "GameSpeed", nullptr},
};

struct WriteCase {
    const char* Name;
    std::function<void(TfrmMain&)> Setup;
    std::vector<const char*> Values; // one per key of Keys, in that order; Absent: not in the file
};

// Every combo box at -1, to show that a list with no selection writes no key at all.
void NoSelection(TfrmMain& f) {
    for (TComboBox* box :
         {&f.cbMod, &f.cbLanguage, &f.cbSSFormat, &f.cbResolution, &f.Game().cbMap, &f.Game().cbWorldSize,
          &f.Game().cbClimate, &f.Game().cbSeaLevel, &f.Game().cbEra, &f.Game().cbGameSpeed})
        box->SetItemIndex(-1);
}

// Worked values: with SetBusy, cbMod 2 writes "Mods\Other", cbResolution 5 writes 1280 and 960,
// cbSSFormat 2 writes BMP, and chbIntro unchecked writes NoIntroMovie=1, the inverse of the box.
// At start-up no screenshot format is selected, so that key is absent, and resolution row 0 writes
// 0 for both sides.
const WriteCase WriteCases[] = {
    {"StartupState",
     [](TfrmMain&) {},
     {"0", "0", "0", "0", "0", "0", "0", "0", "0", Absent, "0", "0", "0", "Continents", "NO_WORLDSIZE",
      "NO_CLIMATE", "NO_SEALEVEL", "NO_ERA", "GAMESPEED_MARATHON"}},
    {"EveryControlChanged",
     [](TfrmMain&) { SetBusy(); },
     {"Mods\\Other", "3", "1", "7", "9", "1", "1", "1", "1", "BMP", "1280", "960", "1", "Pangaea",
      "WORLDSIZE_SMALL", "CLIMATE_TROPICAL", "SEALEVEL_LOW", "ERA_INDUSTRIAL", "GAMESPEED_EPIC"}},
    {"NothingSelected",
     NoSelection,
     // A list with no selection writes nothing: the game keeps its value.
     {Absent, Absent, "0", "0", "0", "0", "0", "0", "0", Absent, Absent, Absent, "0", Absent, Absent, Absent,
      Absent, Absent, Absent}},
    {"ModCalledLikeTheNoModEntry",
     [](TfrmMain& f) { f.cbMod.SetItemIndex(f.cbMod.Items().Add("[NO MOD]")); },
     {"Mods\\[NO MOD]", "0", "0", "0", "0", "0", "0", "0", "0", Absent, "0", "0", "0", "Continents",
      "NO_WORLDSIZE", "NO_CLIMATE", "NO_SEALEVEL", "NO_ERA", "GAMESPEED_MARATHON"}},
    {"SpinTextsTyped",
     [](TfrmMain& f) {
         // A caption that is not a number writes 0, while "70000" typed into the interval is
         // written as typed, though a read holds the auto-save count to 65536.
         f.seAutoSaveMax.SetCaption("abc");
         f.seAutoSaveInterval.SetCaption("70000");
     },
     {"0", "0", "0", "0", "70000", "0", "0", "0", "0", Absent, "0", "0", "0", "Continents", "NO_WORLDSIZE",
      "NO_CLIMATE", "NO_SEALEVEL", "NO_ERA", "GAMESPEED_MARATHON"}},
    {"RussianAndTopRows",
     [](TfrmMain& f) {
         f.cbLanguage.SetItemIndex(5);
         // Row 13 writes 1920 and 1440, the last of the rows that ResolutionLastRow reads back.
         f.cbResolution.SetItemIndex(13);
         f.cbMod.SetItemIndex(1);
         f.chbIntro.SetChecked(true);
     },
     {"Mods\\MyMod", "5", "0", "0", "0", "0", "0", "0", "0", Absent, "1920", "1440", "0", "Continents",
      "NO_WORLDSIZE", "NO_CLIMATE", "NO_SEALEVEL", "NO_ERA", "GAMESPEED_MARATHON"}},
};

TEST_F(GameConfigTest, WriteGivesEachKeyItsValue) {
    Install();
    const State startup = Snapshot();
    for (const WriteCase& c : WriteCases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Values.size(), std::size(Keys));
        // Deleted first, so every key found afterwards came from this write and not from an
        // earlier case.
        DeleteFileW(Utf8ToWide(Ini()).c_str());
        c.Setup(*MainWindow());
        WriteGameIni();
        for (size_t i = 0; i < std::size(Keys); ++i)
            EXPECT_EQ(Value(Keys[i].Section, Keys[i].Key), c.Values[i]) << Keys[i].Key;
        // Undoes the case's Setup; the assertion stops the test if anything leaked, instead of
        // letting later cases fail for the wrong reason.
        ResetToStartup();
        ASSERT_EQ(Snapshot(), startup);
    }
}

struct PositionTable {
    // A pointer to a TGamePage member, applied to MainWindow()->Game() so one loop can walk all
    // five new-game lists.
    TComboBox TGamePage::*Box;
    const char* Key;
    std::vector<const char*> Names; // by list position
};

// The names the game knows, by the position of the box's items.
const PositionTable PositionTables[] = {
    {&TGamePage::cbWorldSize,
     "WorldSize",
     {"NO_WORLDSIZE", "WORLDSIZE_DUEL", "WORLDSIZE_TINY", "WORLDSIZE_SMALL", "WORLDSIZE_STANDARD",
      "WORLDSIZE_LARGE", "WORLDSIZE_HUGE"}},
    {&TGamePage::cbClimate,
     "Climate",
     {"NO_CLIMATE", "CLIMATE_TEMPERATE", "CLIMATE_TROPICAL", "CLIMATE_ARID", "CLIMATE_ROCKY",
      "CLIMATE_COLD"}},
    {&TGamePage::cbSeaLevel, "SeaLevel", {"NO_SEALEVEL", "SEALEVEL_LOW", "SEALEVEL_MEDIUM", "SEALEVEL_HIGH"}},
    {&TGamePage::cbEra,
     "Era",
     {"NO_ERA", "ERA_ANCIENT", "ERA_CLASSICAL", "ERA_MEDIEVAL", "ERA_RENAISSANCE", "ERA_INDUSTRIAL",
      "ERA_MODERN", "ERA_FUTURE"}},
    {&TGamePage::cbGameSpeed,
     "GameSpeed",
     {"GAMESPEED_MARATHON", "GAMESPEED_EPIC", "GAMESPEED_NORMAL", "GAMESPEED_QUICK"}},
};

TEST_F(GameConfigTest, EveryNameTablePositionWritesItsNameAndReadsBack) {
    Install();
    for (const PositionTable& t : PositionTables) {
        TComboBox& box = MainWindow()->Game().*t.Box;
        ASSERT_EQ(box.Items().Count(), static_cast<int>(t.Names.size())) << t.Key;
        for (int i = 0; i < static_cast<int>(t.Names.size()); ++i) {
            SCOPED_TRACE(std::string(t.Key) + " " + std::to_string(i));
            box.SetItemIndex(i);
            WriteGameIni();
            EXPECT_EQ(Value("GAME", t.Key), t.Names[i]);
            // Moves the selection away (to 1 when i is 0, else to 0) so the read below has to set
            // position i itself.
            box.SetItemIndex(i == 0 ? 1 : 0);
            MainWindow()->ReadGameIni();
            EXPECT_EQ(box.ItemIndex(), i);
        }
    }
}

TEST_F(GameConfigTest, EveryResolutionRowWritesItsPairAndReadsBack) {
    // Row 0 is "[Default]" and writes 0 for both sides; row 14 (1366 x 768) comes after 1920 x
    // 1440, so rows are found by their pair, not by sorting.
    const std::pair<const char*, const char*> pairs[] = {
        {"0", "0"},       {"1024", "768"},  {"1152", "864"},  {"1280", "768"},  {"1280", "800"},
        {"1280", "960"},  {"1280", "1024"}, {"1360", "768"},  {"1600", "900"},  {"1600", "1024"},
        {"1600", "1200"}, {"1920", "1080"}, {"1920", "1200"}, {"1920", "1440"}, {"1366", "768"},
        {"2560", "1080"}, {"2560", "1440"}, {"3440", "1440"}, {"3840", "2160"},
    };
    Install();
    TComboBox& box = MainWindow()->cbResolution;
    ASSERT_EQ(box.Items().Count(), static_cast<int>(std::size(pairs)));
    for (int row = 0; row < static_cast<int>(std::size(pairs)); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(box.Items()[row],
                  row == 0 ? "[Default]" : std::string(pairs[row].first) + " x " + pairs[row].second);
        box.SetItemIndex(row);
        WriteGameIni();
        EXPECT_EQ(Value("DEBUG", "ScreenWidth"), pairs[row].first);
        EXPECT_EQ(Value("DEBUG", "ScreenHeight"), pairs[row].second);
        // As with the name tables, the selection is moved off the row first, so the read has to
        // find the row from the written pair.
        box.SetItemIndex(row == 0 ? 1 : 0);
        MainWindow()->ReadGameIni();
        EXPECT_EQ(box.ItemIndex(), row);
    }
}

TEST_F(GameConfigTest, WriteThenReadRestoresEverySelection) {
    Install();
    SetBusy();
    WriteGameIni();
    DeleteFileW(Utf8ToWide(Ini() + ".none").c_str());
    // Scramble everything, then read the file back.
    TfrmMain& f = *MainWindow();
    // Position 0, unchecked boxes, an enabled intro and spin values of 1 all differ from Busy,
    // whose combo positions are all nonzero, so matching Busy afterwards proves the read set each
    // control.
    for (TComboBox* box :
         {&f.cbMod, &f.cbLanguage, &f.cbSSFormat, &f.cbResolution, &f.Game().cbMap, &f.Game().cbWorldSize,
          &f.Game().cbClimate, &f.Game().cbSeaLevel, &f.Game().cbEra, &f.Game().cbGameSpeed})
        box->SetItemIndex(0);
    for (TCheckBox* box :
         {&f.chbFullScreen, &f.chbNumLock, &f.chbFlyingCamera, &f.chbMemSaver, &f.Game().chbQuickStart})
        box->SetChecked(false);
    f.chbIntro.SetChecked(true);
    f.seAutoSaveMax.SetValue(1);
    f.seAutoSaveInterval.SetValue(1);
    MainWindow()->ReadGameIni();
    EXPECT_EQ(Snapshot(), Busy);
}

// The shared sample with a mod of this installation's list instead of none,
// so that the round trip also carries a mod folder (the end-to-end
// installation has other mods).
std::string WithOurMod(std::string ini) {
    // If the sample held no "Mod = 0" line, find would return npos and std::string::replace would
    // throw std::out_of_range while RealIni is built.
    const std::string none = "\r\nMod = 0\r\n";
    return ini.replace(ini.find(none), none.size(), "\r\nMod = Mods\\MyMod\r\n");
}

// Built once during static initialisation and shared by the round trip, refusal and kept-bytes
// tests.
const std::string RealIni = WithOurMod(kGameIni);

TEST_F(GameConfigTest, ReadThenWriteLeavesAShowableFileByteForByte) {
    Install();
    WriteBytes(Ini(), RealIni);
    MainWindow()->ReadGameIni();
    WriteGameIni();
    // After a read with no changes the write must reproduce the sample exactly, spacing and key
    // order included.
    EXPECT_EQ(ReadBytes(Ini()), RealIni);
}

TEST_F(GameConfigTest, WriteKeepsTheGamesOtherLinesAndAddsMissingKeys) {
    Install();
    // The "; caf\xE9" line holds a single ANSI byte, which must come through unchanged, as must
    // the keys and sections the window does not own.
    const std::string before = "; Civilization IV configuration file\r\n"
                               "\r\n"
                               "[CONFIG]\r\n"
                               "; caf\xE9\r\n"
                               "LoggingEnabled = 0\r\n"
                               "Mod = 0\r\n"
                               "SyncTimeout = 120000\r\n"
                               "\r\n"
                               "[GAME]\r\n"
                               "Victory = VICTORY_TIME\r\n"
                               "\r\n"
                               "[NETWORK]\r\n"
                               "Port = 2056\r\n";
    WriteBytes(Ini(), before);
    MainWindow()->ReadGameIni();
    SetBusy();
    WriteGameIni();
    // An existing key is rewritten in place with its own " = " spacing; missing keys are appended
    // as "Key=Value" after the last key of their section, ahead of its blank line, and a missing
    // [DEBUG] section goes at the end of the file.
    const std::string after = "; Civilization IV configuration file\r\n"
                              "\r\n"
                              "[CONFIG]\r\n"
                              "; caf\xE9\r\n"
                              "LoggingEnabled = 0\r\n"
                              "Mod = Mods\\Other\r\n"
                              "SyncTimeout = 120000\r\n"
                              "Language=3\r\n"
                              "FullScreen=1\r\n"
                              "MaxAutoSaves=7\r\n"
                              "AutoSaveInterval=9\r\n"
                              "NoIntroMovie=1\r\n"
                              "ForceNumlock=1\r\n"
                              "AllowFlying=1\r\n"
                              "MemSaver=1\r\n"
                              "ScreenShot Format=BMP\r\n"
                              "\r\n"
                              "[GAME]\r\n"
                              "Victory = VICTORY_TIME\r\n"
                              "QuickStart=1\r\n"
                              "Map=Pangaea\r\n"
                              "WorldSize=WORLDSIZE_SMALL\r\n"
                              "Climate=CLIMATE_TROPICAL\r\n"
                              "SeaLevel=SEALEVEL_LOW\r\n"
                              "Era=ERA_INDUSTRIAL\r\n"
                              "GameSpeed=GAMESPEED_EPIC\r\n"
                              "\r\n"
                              "[NETWORK]\r\n"
                              "Port = 2056\r\n"
                              "[DEBUG]\r\n"
                              "ScreenWidth=1280\r\n"
                              "ScreenHeight=960\r\n";
    EXPECT_EQ(ReadBytes(Ini()), after);
}

TEST_F(GameConfigTest, ReadOnlyFileIsRefusedAndKeptAsItWas) {
    Install();
    WriteBytes(Ini(), RealIni);
    const std::wstring wide = Utf8ToWide(Ini());
    // Made read-only after SetBusy's values would change it, so the write has content to refuse.
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    SetBusy();
    std::string message;
    try {
        WriteGameIni();
    } catch (const Exception& e) {
        message = e.Message();
    }
    // Cleared before the checks, so a failed expectation does not leave a read-only file for the
    // fixture to clean up.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The refusal arrives as an Exception whose message names the file's full path.
    EXPECT_EQ(message, "Unable to write to " + Ini());
    EXPECT_EQ(ReadBytes(Ini()), RealIni);
}

TEST_F(GameConfigTest, MissingFolderIsRefusedOnTheFirstKey) {
    Install();
    const std::string folder = Root() + "\\No such folder";
    // The edition's ini path now points into a folder that does not exist; Ini() follows it.
    MainWindow()->Install.IniOf(MainWindow()->ChosenEdition()) = folder + "\\CivilizationIV.ini";
    std::string message;
    try {
        WriteGameIni();
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "Unable to write to " + folder + "\\CivilizationIV.ini");
    // The write must not create the missing folder to make room for the file.
    EXPECT_FALSE(Exists(folder));
}

TEST_F(GameConfigTest, AFailedWriteLeavesTheWholeFileAsItWas) {
    Install();
    WriteBytes(Ini(), RealIni);
    SetBusy();
    // A value that would add lines of its own, the fourteenth of the nineteen
    // keys: the thirteen before it are not written either.
    TComboBox& map = MainWindow()->Game().cbMap;
    // Add returns the new item's position, which is then selected, so the map written carries a
    // line break and a section header.
    map.SetItemIndex(map.Items().Add("Pangaea\r\n[GAME]"));
    std::string message;
    try {
        WriteGameIni();
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "Unable to write to " + Ini());
    EXPECT_EQ(ReadBytes(Ini()), RealIni);
}

// What keeps an undo from putting the file back, set on it after the write.
enum class UndoBlock { Nothing, Held, ReadOnly };

struct UndoCase {
    const char* Name;
    // When false the file does not exist before the write, so a successful undo must delete it
    // rather than restore bytes.
    bool Existed; // else the write makes the file and the undo must remove it
    UndoBlock Block;
};

// Each block is tried with a file that existed and with one the write created.
const UndoCase UndoCases[] = {
    {"PutBack", true, UndoBlock::Nothing},      {"Removed", false, UndoBlock::Nothing},
    {"HeldOld", true, UndoBlock::Held},         {"HeldNew", false, UndoBlock::Held},
    {"ReadOnlyOld", true, UndoBlock::ReadOnly}, {"ReadOnlyNew", false, UndoBlock::ReadOnly},
};

TEST_F(GameConfigTest, AnUndoThatCannotPutTheFileBackSaysSo) {
    const std::string ini = Root() + "\\CivilizationIV.ini";
    const std::wstring wide = Utf8ToWide(ini);
    const std::string before = "[CONFIG]\r\nMaxAutoSaves = 3\r\n";
    // Only MaxAutoSaves is set, so the check after Write can tell the new value (9) from the old
    // one (3).
    GameSettings settings;
    settings.MaxAutoSaves = 9;
    for (const UndoCase& c : UndoCases) {
        SCOPED_TRACE(c.Name);
        if (c.Existed)
            WriteBytes(ini, before);
        GameIniWrite write(ini, settings);
        // An empty Problem() means the writer found nothing to refuse before writing.
        ASSERT_EQ(write.Problem(), "");
        write.Write();
        const std::string written = ReadBytes(ini);
        ASSERT_EQ(TIniFile(ini, IniEncoding::Ansi).ReadString("CONFIG", "MaxAutoSaves", ""), "9");
        // Open as a running program keeps it: neither replaced, written nor removed.
        HANDLE held = c.Block == UndoBlock::Held ? CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                               nullptr, OPEN_EXISTING, 0, nullptr)
                                                 : INVALID_HANDLE_VALUE;
        ASSERT_EQ(held != INVALID_HANDLE_VALUE, c.Block == UndoBlock::Held);
        if (c.Block == UndoBlock::ReadOnly) {
            ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
        }

        const std::string message = write.Undo();

        // The handle is closed and the attribute reset before any expectation, so RemoveFile below
        // can delete the file whatever the result.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (c.Block == UndoBlock::Nothing) {
            EXPECT_EQ(message, "");
            // nullopt on both sides means a file the write created must be gone after the undo.
            EXPECT_EQ(Exists(ini) ? std::optional<std::string>(ReadBytes(ini)) : std::nullopt,
                      c.Existed ? std::optional<std::string>(before) : std::nullopt);
        } else {
            EXPECT_EQ(message, ini +
                                   " could not be put back: it now holds the new settings. Set them back in "
                                   "the game's options if you do not want them.");
            // A failed undo must leave the newly written bytes as they were, matching what its
            // message tells the player.
            EXPECT_EQ(ReadBytes(ini), written);
        }
        // The next case may start without the file, so each case removes it.
        RemoveFile(ini);
    }
}

} // namespace

namespace {

// A control the game's file feeds, as the player reads and changes it.
struct Probe {
    // What the player sees: the list's text, the spin value or "1"/"0".
    std::function<std::string()> Shown;
    std::function<void(int)> Change; // a list position, a spin value, or 0/1 for a box
};

// The lambdas capture the form and boxes by reference, so a Probe is only good while the main
// window lives.
Probe ProbeOf(const std::string& control) {
    TfrmMain& f = *MainWindow();
    auto list = [](TComboBox& box) {
        return Probe{[&box] { return box.Text(); }, [&box](int row) { box.SetItemIndex(row); }};
    };
    if (control == "seAutoSaveMax")
        return {[&f] { return std::to_string(f.seAutoSaveMax.Value()); },
                [&f](int value) { f.seAutoSaveMax.SetValue(value); }};
    if (control == "chbFullScreen")
        return {[&f] { return std::string(f.chbFullScreen.Checked() ? "1" : "0"); },
                [&f](int on) { f.chbFullScreen.SetChecked(on != 0); }};
    // Matched by Name(), so a case's Control must spell the control's name exactly.
    TComboBox* boxes[] = {&f.cbFrameCap, &f.cbLanguage, &f.cbResolution, &f.cbSSFormat,
                          &f.Game().cbWorldSize};
    for (TComboBox* box : boxes)
        if (box->Name() == control)
            return list(*box);
    // The empty Probe returned here has empty functions; calling one throws
    // std::bad_function_call.
    ADD_FAILURE() << "no control " << control;
    return {};
}

struct KeptCase {
    const char* Name;
    // Only the first occurrence of From in the sample is replaced.
    const char* From;  // lines of the sample file, or "" to add Lines at the head of [CONFIG]
    const char* Lines; // what the file holds in their place
    const char* Control;
    const char* Shown;
    // A list position, a spin value or 0/1: for cbFrameCap the positions are No cap, 30, 60, 75,
    // 120, 144, so 5 writes 144 and 0 writes 0.
    int Change;
    const char* After; // the lines once the player has changed the control
};

// Each value as the game reads it (through GetPrivateProfileInt for a
// number), shown as such, and its lines kept byte for byte by a write that
// follows a read with no change; a change rewrites the first line of the key.
const KeptCase KeptCases[] = {
    {"FrameCapComment", "", "SetMaxFrameRate = 60 ; cap\r\n", "cbFrameCap", "60", 5,
     "SetMaxFrameRate = 144\r\n"},
    {"FrameCapHex", "", "SetMaxFrameRate = 0x3C\r\n", "cbFrameCap", "60", 3, "SetMaxFrameRate = 75\r\n"},
    {"FrameCapExponent", "", "SetMaxFrameRate = 1e9\r\n", "cbFrameCap", "1", 2, "SetMaxFrameRate = 60\r\n"},
    {"FrameCapWord", "", "SetMaxFrameRate = fast\r\n", "cbFrameCap", "No cap", 1, "SetMaxFrameRate = 30\r\n"},
    {"FrameCapOverflow", "", "SetMaxFrameRate = 99999999999\r\n", "cbFrameCap", "1215752191", 0,
     "SetMaxFrameRate = 0\r\n"},
    {"FrameCapNegative", "", "SetMaxFrameRate = -5\r\n", "cbFrameCap", "-5", 2, "SetMaxFrameRate = 60\r\n"},
    {"FrameCapEmpty", "", "SetMaxFrameRate =\r\n", "cbFrameCap", "", 2, "SetMaxFrameRate =60\r\n"},
    {"FrameCapTwice", "", "SetMaxFrameRate = 30\r\nSetMaxFrameRate = 60\r\n", "cbFrameCap", "30", 5,
     "SetMaxFrameRate = 144\r\nSetMaxFrameRate = 60\r\n"},
    {"LanguageComment", "Language = 2\r\n", "Language = 2 ; German\r\n", "cbLanguage", "German", 1,
     "Language = 1\r\n"},
    {"LanguageOwn", "Language = 2\r\n", "Language = 9\r\n", "cbLanguage", "9", 0, "Language = 0\r\n"},
    {"LanguagePlus", "Language = 2\r\n", "Language = +4\r\n", "cbLanguage", "Spanish", 2, "Language = 2\r\n"},
    {"ResolutionComment", "ScreenWidth = 1280\r\nScreenHeight = 1024\r\n",
     "ScreenWidth = 1280 ; wide\r\nScreenHeight = 1024\r\n", "cbResolution", "1280 x 1024", 1,
     "ScreenWidth = 1024\r\nScreenHeight = 768\r\n"},
    {"ResolutionOwn", "ScreenWidth = 1280\r\nScreenHeight = 1024\r\n",
     "ScreenWidth = 800\r\nScreenHeight = 600\r\n", "cbResolution", "800 x 600", 1,
     "ScreenWidth = 1024\r\nScreenHeight = 768\r\n"},
    {"ScreenShotFormatOwn", "ScreenShot Format = JPG\r\n", "ScreenShot Format = PNG\r\n", "cbSSFormat", "PNG",
     1, "ScreenShot Format = TGA\r\n"},
    {"ScreenShotFormatOtherCase", "ScreenShot Format = JPG\r\n", "ScreenShot Format = jpg\r\n", "cbSSFormat",
     "JPG", 2, "ScreenShot Format = BMP\r\n"},
    {"AutoSavesComment", "MaxAutoSaves = 5\r\n", "MaxAutoSaves = 5 ; five\r\n", "seAutoSaveMax", "5", 7,
     "MaxAutoSaves = 7\r\n"},
    {"AutoSavesPastTheRange", "MaxAutoSaves = 5\r\n", "MaxAutoSaves = 99999\r\n", "seAutoSaveMax", "65536", 3,
     "MaxAutoSaves = 3\r\n"},
    {"FullScreenComment", "FullScreen = 1\r\n", "FullScreen = 1 ; on\r\n", "chbFullScreen", "1", 0,
     "FullScreen = 0\r\n"},
    {"FullScreenEmpty", "FullScreen = 1\r\n", "FullScreen = \r\n", "chbFullScreen", "0", 1,
     "FullScreen = 1\r\n"},
    {"WorldSizeOwn", "WorldSize = WORLDSIZE_STANDARD\r\n", "WorldSize = WORLDSIZE_GIGANTIC\r\n",
     "cbWorldSize", "WORLDSIZE_GIGANTIC", 1, "WorldSize = WORLDSIZE_DUEL\r\n"},
};

// Builds the test file from the shared sample, either replacing From's lines or, when From is
// empty, putting Lines directly after the [CONFIG] header.
std::string WithLines(const std::string& from, const std::string& lines) {
    std::string ini = RealIni;
    const std::string at = from.empty() ? std::string("[CONFIG]\r\n") : from;
    const size_t found = ini.find(at);
    EXPECT_NE(found, std::string::npos) << at;
    // With From empty, the insertion point is the byte just after "[CONFIG]\r\n", so Lines become
    // the section's first keys.
    return from.empty() ? ini.insert(found + at.size(), lines) : ini.replace(found, at.size(), lines);
}

} // namespace

TEST_F(GameConfigTest, AValueLeftAsShownKeepsItsBytesAndAChangeRewritesIt) {
    Install();
    for (const KeptCase& c : KeptCases) {
        SCOPED_TRACE(c.Name);
        const std::string file = WithLines(c.From, c.Lines);
        WriteBytes(Ini(), file);
        MainWindow()->ReadGameIni();
        // Taken after the read, so Shown reflects what the file gave, e.g. "+4" as Spanish.
        const Probe probe = ProbeOf(c.Control);
        EXPECT_EQ(probe.Shown(), c.Shown);
        WriteGameIni();
        // A write after a read with no change must leave every byte, comments and odd values
        // included.
        EXPECT_EQ(ReadBytes(Ini()), file);
        probe.Change(c.Change);
        WriteGameIni();
        // After the change, the file must equal the sample with only From's place now holding
        // After.
        EXPECT_EQ(ReadBytes(Ini()), WithLines(c.From, c.After));
    }
}
