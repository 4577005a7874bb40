/*
 * Tests how the main window saves, lists, loads and converts profiles kept in the program's
 * profiles file. Settings holds the window's values; Shown reads them from the form, Show sets
 * them the way a user would, and Describe turns them into text so a failed comparison shows only
 * the differing lines. ProfilesTest builds a game folder with two base mods and maps plus one of
 * each for the expansion, and SaveAs and Choose drive the profile box through real window
 * messages. The parameterized suites cover round trips, accepted and refused names, hand-edited
 * values, list order and read-only files. The last test checks that a profile converted straight
 * to game settings matches what the window would write after showing it.
 */
#include "AppFixture.h"
#include "app/settings/Choices.h"
#include "CaseName.h"
#include "app/settings/Profiles.h"
#include "app/windows/MainForm.h"
#include "TIniFile.h"
#include "platform/TMemIniFile.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <functional>
#include <sstream>

namespace {

// The 22 settings a profile holds, as the window shows them.
struct Settings {
    // Held as the box's text rather than an index, because the mod list changes with the edition;
    // Show looks the text up in whatever list is current.
    std::string Mod;
    int Language, Resolution;
    bool FullScreen;
    int AutoSaveMax, AutoSaveInterval;
    bool Intro, NumLock, OffRus, QuickStart;
    std::string Map;
    int WorldSize, Climate, SeaLevel, Era, GameSpeed;
    bool Warlords, PathToSaves;
    // The saves-folder text, named like the profile key it is written under.
    std::string PathToSavess;
    bool FlyingCamera, MemSaver;
    int SSFormat;
};

// One line per setting, so a failed comparison names the settings that differ.
std::string Describe(const Settings& s) {
    std::ostringstream out;
    // Booleans print as 0 and 1 with the stream's default formatting, matching the profile file's
    // own values.
    out << "Mod=" << s.Mod << "\nLanguage=" << s.Language << "\nResolution=" << s.Resolution
        << "\nFullScreen=" << s.FullScreen << "\nAutoSaveMax=" << s.AutoSaveMax
        << "\nAutoSaveInterval=" << s.AutoSaveInterval << "\nIntro=" << s.Intro << "\nNumLock=" << s.NumLock
        << "\nOffRus=" << s.OffRus << "\nQuickStart=" << s.QuickStart << "\nMap=" << s.Map
        << "\nWorldSize=" << s.WorldSize << "\nClimate=" << s.Climate << "\nSeaLevel=" << s.SeaLevel
        << "\nEra=" << s.Era << "\nGameSpeed=" << s.GameSpeed << "\nWarlords=" << s.Warlords
        << "\nPathToSaves=" << s.PathToSaves << "\nPathToSavess=" << s.PathToSavess
        << "\nFlyingCamera=" << s.FlyingCamera << "\nMemSaver=" << s.MemSaver << "\nSSFormat=" << s.SSFormat
        << "\n";
    return out.str();
}

// Built in the same field order as Settings, so each value lands in the member of the same name;
// game-tab boxes are read through f.Game().
Settings Shown(TfrmMain& f) {
    return {f.cbMod.Text(),
            f.cbLanguage.ItemIndex(),
            f.cbResolution.ItemIndex(),
            f.chbFullScreen.Checked(),
            f.seAutoSaveMax.Value(),
            f.seAutoSaveInterval.Value(),
            f.chbIntro.Checked(),
            f.chbNumLock.Checked(),
            f.chbOffRus.Checked(),
            f.Game().chbQuickStart.Checked(),
            f.Game().cbMap.Text(),
            f.Game().cbWorldSize.ItemIndex(),
            f.Game().cbClimate.ItemIndex(),
            f.Game().cbSeaLevel.ItemIndex(),
            f.Game().cbEra.ItemIndex(),
            f.Game().cbGameSpeed.ItemIndex(),
            f.chbWarlords.Checked(),
            f.chbPathToSaves.Checked(),
            f.cbPathToSaves.Text(),
            f.chbFlyingCamera.Checked(),
            f.chbMemSaver.Checked(),
            f.cbSSFormat.ItemIndex()};
}

// Sets the window as a user would: the two boxes that rebuild lists first.
void Show(TfrmMain& f, const Settings& s) {
    // OffRus decides whether the language list offers Russian, so it must be set before Language;
    // High picks row 5, which exists only with the translation on.
    f.chbOffRus.SetChecked(s.OffRus);
    // The edition tick refills the mod and map lists, so it comes before the two lookups by name.
    f.chbWarlords.SetChecked(s.Warlords);
    // A mod the current list lacks gives no selection; NoEntries relies on this to show an empty
    // mod box.
    f.cbMod.SetItemIndex(f.cbMod.Items().IndexOf(s.Mod));
    f.cbLanguage.SetItemIndex(s.Language);
    f.cbResolution.SetItemIndex(s.Resolution);
    f.chbFullScreen.SetChecked(s.FullScreen);
    f.seAutoSaveMax.SetValue(s.AutoSaveMax);
    f.seAutoSaveInterval.SetValue(s.AutoSaveInterval);
    f.chbIntro.SetChecked(s.Intro);
    f.chbNumLock.SetChecked(s.NumLock);
    f.Game().chbQuickStart.SetChecked(s.QuickStart);
    f.Game().cbMap.SetItemIndex(f.Game().cbMap.Items().IndexOf(s.Map));
    f.Game().cbWorldSize.SetItemIndex(s.WorldSize);
    f.Game().cbClimate.SetItemIndex(s.Climate);
    f.Game().cbSeaLevel.SetItemIndex(s.SeaLevel);
    f.Game().cbEra.SetItemIndex(s.Era);
    f.Game().cbGameSpeed.SetItemIndex(s.GameSpeed);
    f.chbPathToSaves.SetChecked(s.PathToSaves);
    // The saves-folder box is set by text, since a folder need not be one of its entries.
    f.cbPathToSaves.SetText(s.PathToSavess);
    f.chbFlyingCamera.SetChecked(s.FlyingCamera);
    f.chbMemSaver.SetChecked(s.MemSaver);
    f.cbSSFormat.SetItemIndex(s.SSFormat);
}

// Reads the English no-mod entry from the languages file; the "missing" default turns an absent
// key into a visible mismatch instead of an empty name.
std::string NoMod() {
    return TIniFile(ProgramDir() + "KorvantaLanguages.ini").ReadString("English", "NoMod", "missing");
}

// Every setting on and on the last entry of its list, with the game's language
// on "Русский", which exists only while the translation is not switched off.
Settings High() {
    // Each index is the last row of its list: WorldSize 6 of 7 rows, Climate 5 of 6, SeaLevel 3 of
    // 4, Era 7 of 8, GameSpeed 3 of 4, SSFormat 2 of 3. AutoSaveMax 65536 is the highest value the
    // box keeps, as the hand-edited 99999 case shows.
    return {"Beta",
            5,
            13,
            true,
            65536,
            1,
            true,
            true,
            false,
            true,
            "Pangaea",
            6,
            5,
            3,
            7,
            3,
            false,
            true,
            "D:\\Сохранения\\Civ 4",
            true,
            true,
            2};
}
// Every setting off and on the first entry of its list.
Settings Low() {
    // The no-mod entry and "Continents" are the first rows of the base game's mod and map lists.
    return {NoMod(), 0, 0, false, 0, 0,     false, false, true,  false, "Continents",
            0,       0, 0, 0,     0, false, false, "",    false, false, 0};
}

// Every combo box with no entry selected.
Settings NoEntries() {
    // Starts from High so the ticks stay on, then clears every text box and sets every list index
    // to -1, meaning nothing selected.
    Settings none = High();
    none.Mod = none.Map = "";
    none.Language = none.Resolution = none.WorldSize = none.Climate = none.SeaLevel = none.Era =
        none.GameSpeed = none.SSFormat = -1;
    return none;
}

// The expansion with a mod and map of its own.
Settings ExpansionOwn() {
    // Only the expansion's lists offer this mod and map, so loading must switch the edition before
    // it can select them.
    Settings expansion = Low();
    expansion.Warlords = true;
    expansion.Mod = "Blood and Iron";
    expansion.Map = "Highlands";
    expansion.Language = 3;
    return expansion;
}

class ProfilesTest : public AppFixture {
  protected:
    // Base game: mods Alpha and Beta, maps Continents and Pangaea; expansion: one mod and the map
    // Highlands.
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* mod : {"Alpha", "Beta"})
            MakeFolders(Game() + "\\Mods\\" + mod);
        MakeFolders(Game() + "\\Warlords\\Mods\\Blood and Iron");
        for (const char* map : {"Continents", "Pangaea"})
            WriteBytes(Game() + "\\PublicMaps\\" + map + ".py", "");
        WriteBytes(Game() + "\\Warlords\\PublicMaps\\Highlands.py", "");
        SetInstallDir(Game());
    }

    void TearDown() override {
        // A read-only file would outlive the test's folder.
        SetFileAttributesW(Utf8ToWide(ProfilesIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
        AppFixture::TearDown();
    }

    std::string ProfilesIni() const { return ProgramFile("KorvantaProfiles.ini"); }

    // Types a name into the profile box's edit and presses the save button.
    static void SaveAs(const std::string& name) {
        // The profile box is an editable combo box; its text lives in a child Edit control, found
        // here by class name.
        HWND edit = FindWindowExW(MainWindow()->cbProfile.Handle(), nullptr, L"Edit", nullptr);
        // A fatal assertion in a void helper returns from SaveAs only, so the test itself goes on
        // and then fails on its own checks.
        ASSERT_NE(edit, nullptr);
        // Setting the text this way selects no entry, as typing would not; the click then runs the
        // save button's handler.
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(name).c_str()));
        SendMessageW(MainWindow()->sbSaveProfile.Handle(), BM_CLICK, 0, 0);
    }

    // Picks an entry of the profile box from its list.
    static void Choose(const std::string& entry) {
        TComboBox& box = MainWindow()->cbProfile;
        // Lookup by the listed text; an absent entry stops the helper with the name in the failure
        // message.
        const int index = box.Items().IndexOf(entry);
        ASSERT_GE(index, 0) << entry;
        box.SetItemIndex(index);
        // Setting the index alone sends no notification, so the selection-change command is
        // delivered by hand, as a user's pick would deliver it, to load the chosen entry.
        box.Command(CBN_SELCHANGE);
    }

    // The profiles file read whole as text, for exact comparison of its lines and their order.
    std::string ProfilesText() const { return PlainText(ProfilesIni()); }
};

struct RoundTripCase {
    const char* what;
    Settings saved;
    Settings between; // what the window shows when the profile is chosen again
};
// Each between value sits at the other end from saved, so a load that skipped any field would
// leave a visible difference.
const std::vector<RoundTripCase> RoundTripCases = {
    {"all on, last entries", High(), Low()},
    {"all off, first entries", Low(), High()},
    {"combo boxes with no entry selected", NoEntries(), Low()},
    {"the expansion with its own mod and map", ExpansionOwn(), High()},
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileRoundTripTest : public ProfilesTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ProfileRoundTripTest, LoadingGivesBackEverySettingSavedAfterAnyChange) {
    const RoundTripCase& c = GetParam();
    Start();
    TfrmMain& f = *MainWindow();
    const Settings& saved = c.saved;
    Show(f, saved);
    // Guards the case itself: if the window cannot even show these values, a later failure would
    // not be the profile's fault.
    ASSERT_EQ(Describe(Shown(f)), Describe(saved)) << "the window cannot show this case";
    SaveAs("Mine");
    // Overwrites every box, so the later load has to restore each value, not merely leave it
    // alone.
    Show(f, c.between);

    Choose("Mine");

    EXPECT_EQ(Describe(Shown(f)), Describe(saved));
    // The saves-folder box and its browse button follow the tick, which shows that loading ran the
    // tick's own handler.
    EXPECT_EQ(f.cbPathToSaves.Enabled(), saved.PathToSaves);
    EXPECT_EQ(f.sbBrowsePTS.Enabled(), saved.PathToSaves);
    // The edition decides both the game folder and which game settings file is used.
    EXPECT_EQ(f.GameDir(), saved.Warlords ? Game() + "\\Warlords" : Game());
    EXPECT_EQ(f.GameIniPath(), saved.Warlords ? WarlordsIniDefault() : VanillaIniDefault());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Saved, ProfileRoundTripTest, ::testing::ValuesIn(RoundTripCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST_F(ProfilesTest, AProfileThatSwitchesTheGameRefillsTheListsThenSelectsItsOwnChoices) {
    Start();
    TfrmMain& f = *MainWindow();
    // Setting text, not an index, works only while the expansion's lists are filled, so the tick
    // comes first.
    f.chbWarlords.SetChecked(true);
    f.cbMod.SetText("Blood and Iron");
    f.Game().cbMap.SetText("Highlands");
    SaveAs("Expansion");
    // Unchecking refills the map list with the base game's maps; the assertion below proves
    // Highlands is gone before the load.
    f.chbWarlords.SetChecked(false);
    ASSERT_EQ(f.Game().cbMap.Items().ToVector(), (std::vector<std::string>{"Continents", "Pangaea"}));

    Choose("Expansion");

    EXPECT_TRUE(f.chbWarlords.Checked());
    EXPECT_EQ(f.GameDir(), Game() + "\\Warlords");
    EXPECT_EQ(f.GameIniPath(), WarlordsIniDefault());
    // The expansion's list has the no-mod entry and its own mod only; Alpha and Beta belong to the
    // base game.
    EXPECT_EQ(f.cbMod.Items().ToVector(), (std::vector<std::string>{f.NoModText, "Blood and Iron"}));
    EXPECT_EQ(f.Game().cbMap.Items().ToVector(), std::vector<std::string>{"Highlands"});
    EXPECT_EQ(f.cbMod.Text(), "Blood and Iron");
    EXPECT_EQ(f.Game().cbMap.Text(), "Highlands");
}

// The file starts with a hand comment, an unrelated section and an old profile, all of which must
// survive the save byte for byte.
TEST_F(ProfilesTest, WritesTheKeysInTheirOrderAndKeepsTheFilesOtherLines) {
    const std::string before = "; written by hand\n"
                               "[Other]\n"
                               "Keep=this\n"
                               "[Profiles]\n"
                               "Old=0\n"
                               "[Old]\n"
                               "Mod=Zed\n";
    WriteBytes(ProfilesIni(), before);
    Start();
    TfrmMain& f = *MainWindow();
    Settings high = High();
    // One list with no selection shows that a -1 index is written as -1 rather than skipped.
    high.Resolution = -1;
    Show(f, high);

    SaveAs("New one");

    // The new name is appended to the list section after Old, and its section goes to the end of
    // the file; keys follow a fixed order, the 22 settings first, then the frame cap and the
    // modding ticks.
    EXPECT_EQ(ProfilesText(), "; written by hand\n"
                              "[Other]\n"
                              "Keep=this\n"
                              "[Profiles]\n"
                              "Old=0\n"
                              "New one=0\n"
                              "[Old]\n"
                              "Mod=Zed\n"
                              "[New one]\n"
                              "Mod=Beta\n"
                              "Language=5\n"
                              "Resolution=-1\n"
                              "FullScreen=1\n"
                              "AutoSaveMax=65536\n"
                              "AutoSaveInterval=1\n"
                              "Intro=1\n"
                              "NumLock=1\n"
                              "OffRus=0\n"
                              "QuickStart=1\n"
                              "Map=Pangaea\n"
                              "WorldSize=6\n"
                              "Climate=5\n"
                              "SeaLevel=3\n"
                              "Era=7\n"
                              "GameSpeed=3\n"
                              "Warlords=0\n"
                              "PathToSaves=1\n"
                              "PathToSavess=D:\\Сохранения\\Civ 4\n"
                              "FlyingCamera=1\n"
                              "MemSaver=1\n"
                              "SSFormat=2\n"
                              // Nothing chosen: the game's file has no frame cap.
                              "MaxFrameRate=-1\n"
                              // The modding boxes as shown, the game's file having none of their keys.
                              "WriteLogs=0\n"
                              "ShowPythonErrors=0\n"
                              "NoCache=0\n"
                              "CheatConsole=0\n"
                              "NoMinSpecWarning=0\n");
    // The box follows the file's list order, with the last-settings entry always last.
    EXPECT_EQ(f.cbProfile.Items().ToVector(),
              (std::vector<std::string>{"Old", "New one", f.LastSettingsText}));
}

TEST_F(ProfilesTest, ANewNameGoesBeforeTheLastSettingsEntryAndAKnownOneOverwrites) {
    WriteBytes(ProfilesIni(), "[Profiles]\nFirst=0\n[First]\nAutoSaveMax=9\n");
    Start();
    TfrmMain& f = *MainWindow();
    const std::string last = f.LastSettingsText;
    ASSERT_EQ(f.cbProfile.Items().ToVector(), (std::vector<std::string>{"First", last}));
    // Index 1 is the last-settings entry, which the box selects at start.
    ASSERT_EQ(f.cbProfile.ItemIndex(), 1);

    f.seAutoSaveMax.SetValue(21);
    SaveAs("Second");
    EXPECT_EQ(f.cbProfile.Items().ToVector(), (std::vector<std::string>{"First", "Second", last}));
    EXPECT_EQ(f.cbProfile.Text(), "Second");

    f.seAutoSaveMax.SetValue(33);
    // Names match without regard to letter case, so "FIRST" overwrites First: no new entry, and
    // the file keeps the spelling First while the box shows the typed text.
    SaveAs("FIRST");
    EXPECT_EQ(f.cbProfile.Items().ToVector(), (std::vector<std::string>{"First", "Second", last}));
    EXPECT_EQ(f.cbProfile.Text(), "FIRST");
    const TIniFile ini(ProfilesIni());
    EXPECT_EQ(ini.ReadSection("Profiles"), (std::vector<std::string>{"First", "Second"}));
    // Overwriting added no section either: still three in all.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Profiles", "First", "Second"}));
    EXPECT_EQ(ini.ReadInteger("First", "AutoSaveMax", -1), 33);
    EXPECT_EQ(ini.ReadInteger("Second", "AutoSaveMax", -1), 21);

    // A name typed over the chosen last-settings entry: the new entry goes
    // before it, and the box keeps its text and its selection.
    Choose(last);
    SaveAs("Third");
    EXPECT_EQ(f.cbProfile.Items().ToVector(), (std::vector<std::string>{"First", "Second", "Third", last}));
    EXPECT_EQ(f.cbProfile.Text(), "Third");
    // Third takes index 3, so the last-settings entry moves to index 4.
    EXPECT_EQ(f.cbProfile.ItemIndex(), 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Which of three texts the refusal should show: the reserved-name text for the interface language,
// or the general bad-name text in English or in Russian.
enum class Refusal { Reserved, English, Russian };

struct RefusedName {
    const char* name;
    const char* language;
    Refusal message;
};

void PrintTo(const RefusedName& c, std::ostream* os) {
    *os << "name '" << c.name << "' in " << c.language;
}

// Only the exact name Profiles gets the reserved-name text; other spellings of it get the general
// bad-name message in the interface language. Names the file format cannot hold, such as leading
// or trailing blanks, an equals sign, brackets or a leading semicolon, and the empty name, are
// refused too.
const RefusedName RefusedNames[] = {
    {"Profiles", "English", Refusal::Reserved},
    {"Profiles", "Русский", Refusal::Reserved},
    {"profiles", "English", Refusal::English},
    {"PROFILES", "Русский", Refusal::Russian},
    {"", "English", Refusal::English},
    {" Leading", "English", Refusal::English},
    {"Trailing ", "English", Refusal::English},
    {"\tTab", "English", Refusal::English},
    {"a=b", "English", Refusal::English},
    {"[Section", "English", Refusal::English},
    {"Section]", "English", Refusal::English},
    {"[Kept]", "English", Refusal::English},
    {";Comment", "English", Refusal::English},
    {"a=b", "Klingon", Refusal::English}, // no such section: the text built into the program
};

class RefusedNameTest : public ProfilesTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNameTest, RefusesNamesTheFileCannotHoldAndWritesNothing) {
    const RefusedName& c = GetParam();
    const std::string existing = "[Profiles]\nKept=0\n[Kept]\nMod=Alpha\n";
    // The refusal of the list section's own name is in the interface language too.
    const std::string reserved = TIniFile(ProgramFile("KorvantaLanguages.ini"))
                                     .ReadString(c.language, "ProfilesNameRefused", "missing");
    // The reserved-name text is only required to exist in the cases that expect it.
    if (c.message == Refusal::Reserved) {
        ASSERT_NE(reserved, "missing");
    }
    const std::string english =
        TIniFile(ProgramFile("KorvantaLanguages.ini")).ReadString("English", "BadProfileName", "missing");
    const std::string russian =
        TIniFile(ProgramFile("KorvantaLanguages.ini")).ReadString("Русский", "BadProfileName", "missing");
    ASSERT_NE(english, "missing");
    ASSERT_NE(russian, "missing");
    // Distinct texts let the check tell which language's message was shown.
    ASSERT_NE(english, russian);
    const std::string message = c.message == Refusal::Reserved  ? reserved
                                : c.message == Refusal::English ? english
                                                                : russian;
    WriteBytes(ProfilesIni(), existing);
    // Chooses the interface language before the window starts, since the refusal follows it.
    WriteBytes(ProgramFile("Korvanta.ini"), std::string("[General]\nLanguage=") + c.language + "\n");
    Start();
    // Taken before saving, so the check can show that a refused name adds no entry to the box.
    const std::vector<std::string> listed = MainWindow()->cbProfile.Items().ToVector();

    SaveAs(c.name);

    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    EXPECT_EQ(ReadBytes(ProfilesIni()), existing);
    EXPECT_EQ(MainWindow()->cbProfile.Items().ToVector(), listed);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedNameTest, ::testing::ValuesIn(RefusedNames), [](const auto& info) {
    // Names differ only in letter case or Cyrillic: the index keeps them apart.
    return CaseName(std::string(info.param.name) + " in " + info.param.language, info.index) + "_" +
           std::to_string(info.index);
});

TEST_F(ProfilesTest, TakesNamesTheFileCanHold) {
    Start();
    TfrmMain& f = *MainWindow();
    // A semicolon or blanks inside a name, Cyrillic, quotes and a name merely starting with
    // Profiles are all valid.
    const std::vector<std::string> names = {"Мой профиль", "a;b", "x y", "Profiles 2", "\"quoted\""};
    for (size_t i = 0; i < names.size(); ++i) {
        // Each profile gets its own value, 10 plus its position, so each load proves its own
        // section was read.
        f.seAutoSaveMax.SetValue(static_cast<int>(i) + 10);
        SaveAs(names[i]);
    }
    // Reset to 0, so the first load must change the box as well.
    f.seAutoSaveMax.SetValue(0);

    std::vector<std::string> listed = names;
    listed.push_back(f.LastSettingsText);
    EXPECT_EQ(f.cbProfile.Items().ToVector(), listed);
    EXPECT_EQ(TIniFile(ProfilesIni()).ReadSection("Profiles"), names);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        Choose(names[i]);
        EXPECT_EQ(f.seAutoSaveMax.Value(), static_cast<int>(i) + 10);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

struct HandEditedCase {
    const char* line;
    int autoSaveMax, autoSaveInterval;
    bool fullScreen;
    int era;
};
// Expected window values after loading one edited key, the others absent: 99999 is capped at
// 65536, -3 gives 0, abc gives 0, hex 0x10 gives 16, any nonzero FullScreen ticks the box while
// yes does not, and Era 8, one past the last of rows 0 to 7, leaves no era selected, as -1 does.
const std::vector<HandEditedCase> HandEditedCases = {
    {"AutoSaveMax=99999", 65536, 0, false, 0},
    {"AutoSaveInterval=-3", 0, 0, false, 0},
    {"AutoSaveMax=abc", 0, 0, false, 0},
    {"AutoSaveMax=0x10", 16, 0, false, 0},
    {"FullScreen=7", 0, 0, true, 0},
    {"FullScreen=yes", 0, 0, false, 0},
    {"Era=8", 0, 0, false, -1},
    {"Era=-1", 0, 0, false, -1},
};

void PrintTo(const HandEditedCase& c, std::ostream* os) {
    *os << c.line;
}

class HandEditedTest : public ProfilesTest, public ::testing::WithParamInterface<HandEditedCase> {};

TEST_P(HandEditedTest, HandEditedValuesLoadAsTheirFormsSay) {
    const HandEditedCase& c = GetParam();
    WriteBytes(ProfilesIni(), std::string("[Profiles]\nEdited=0\n[Edited]\n") + c.line + "\n");
    Start();
    // Called directly, without the box, so only the loading code is exercised.
    MainWindow()->LoadProfile("Edited");
    EXPECT_EQ(MainWindow()->seAutoSaveMax.Value(), c.autoSaveMax);
    EXPECT_EQ(MainWindow()->seAutoSaveInterval.Value(), c.autoSaveInterval);
    EXPECT_EQ(MainWindow()->chbFullScreen.Checked(), c.fullScreen);
    EXPECT_EQ(MainWindow()->Game().cbEra.ItemIndex(), c.era);
}

INSTANTIATE_TEST_SUITE_P(Lines, HandEditedTest, ::testing::ValuesIn(HandEditedCases),
                         [](const auto& info) { return CaseName(info.param.line, info.index); });

TEST_F(ProfilesTest, AnUnknownNameAppliesTheDefaults) {
    WriteBytes(ProfilesIni(), "[Profiles]\nKnown=0\n[Known]\nMod=Alpha\n");
    Start();
    TfrmMain& f = *MainWindow();
    Show(f, High());
    f.chbWarlords.SetChecked(true);

    MainWindow()->LoadProfile("Never saved");

    // Absent keys give: ticks off except OffRus, first list rows, no mod or map selected, and the
    // saves-folder text "0".
    Settings defaults = Low();
    defaults.OffRus = false;
    defaults.Mod = "";
    defaults.Map = "";
    defaults.PathToSavess = "0";
    EXPECT_EQ(Describe(Shown(f)), Describe(defaults));
    EXPECT_FALSE(f.cbPathToSaves.Enabled());
    EXPECT_FALSE(f.sbBrowsePTS.Enabled());
    EXPECT_EQ(f.cbMod.ItemIndex(), -1);
    EXPECT_EQ(f.Game().cbMap.ItemIndex(), -1);
    EXPECT_EQ(f.GameDir(), Game());
    // Loading an unknown name writes nothing back to the profiles file.
    EXPECT_EQ(ReadBytes(ProfilesIni()), "[Profiles]\nKnown=0\n[Known]\nMod=Alpha\n");
}

struct ListCase {
    const char* what;
    // A null pointer means the test writes no profiles file at all.
    const char* file; // nullptr: no file
    std::vector<std::string> profiles;
};
// A section that the list does not name is not offered; Cyrillic and lowercase names keep their
// file order rather than being sorted.
const std::vector<ListCase> ListCases = {
    {"no file", nullptr, {}},
    {"no list section", "[Lone]\nMod=Alpha\n", {}},
    {"three profiles", "[Profiles]\nZeta=0\nАльфа=0\nmid=0\n", {"Zeta", "Альфа", "mid"}},
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileListTest : public ProfilesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ProfileListTest, TheBoxListsTheProfilesInFileOrderThenTheLastSettingsEntry) {
    const ListCase& c = GetParam();
    if (c.file)
        WriteBytes(ProfilesIni(), c.file);
    Start();
    TfrmMain& f = *MainWindow();
    std::vector<std::string> listed = c.profiles;
    listed.push_back(f.LastSettingsText);
    EXPECT_EQ(f.cbProfile.Items().ToVector(), listed);
    EXPECT_EQ(f.cbProfile.Text(), f.LastSettingsText);

    // Refilling from a fresh read gives the same list but selects the first row, which, with no
    // profiles, is the last-settings entry.
    f.ProfileRow.Fill(TMemIniFile(ProfilesIni()));
    EXPECT_EQ(f.cbProfile.Items().ToVector(), listed);
    EXPECT_EQ(f.cbProfile.ItemIndex(), 0);
    // Neither starting the window nor refilling the list creates the file.
    EXPECT_EQ(Exists(ProfilesIni()), c.file != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileListTest, ::testing::ValuesIn(ListCases),
                         [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST_F(ProfilesTest, TheLastSettingsEntryReadsTheGamesFileAndKeepsTheProfileOnlyBoxes) {
    // The expansion's game file gives the mod, 17 autosaves, flying camera on, the map and the era
    // ERA_MEDIEVAL, which is row 3.
    WriteBytes(WarlordsIniDefault(), "[CONFIG]\nMod=Mods\\Blood and Iron\nMaxAutoSaves=17\nAllowFlying=1\n"
                                     "[GAME]\nMap=Highlands\nEra=ERA_MEDIEVAL\n");
    Start();
    TfrmMain& f = *MainWindow();
    Settings profile = High();
    profile.Warlords = true;
    Show(f, profile);
    SaveAs("Loaded");
    Choose("Loaded");

    Choose(f.LastSettingsText);

    EXPECT_EQ(f.cbMod.Text(), "Blood and Iron");
    EXPECT_EQ(f.seAutoSaveMax.Value(), 17);
    EXPECT_TRUE(f.chbFlyingCamera.Checked());
    EXPECT_EQ(f.Game().cbMap.Text(), "Highlands");
    EXPECT_EQ(f.Game().cbEra.ItemIndex(), 3);
    EXPECT_TRUE(f.chbWarlords.Checked());
    // OffRus and the saves-folder tick and text are not read from the game file, so they keep the
    // values the profile left.
    EXPECT_FALSE(f.chbOffRus.Checked());
    EXPECT_TRUE(f.chbPathToSaves.Checked());
    EXPECT_EQ(f.cbPathToSaves.Text(), profile.PathToSavess);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(ProfilesTest, ARefusedWriteIsShownAndKeepsTheFile) {
    const std::string existing = "[Profiles]\nKept=0\n";
    WriteBytes(ProfilesIni(), existing);
    // Makes the save fail while the file stays readable.
    ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(ProfilesIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    Start();

    SaveAs("Blocked");

    EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to write to " + ProfilesIni()});
    EXPECT_EQ(ReadBytes(ProfilesIni()), existing);
    // The new name is still added to the box, even though the file could not take it.
    EXPECT_EQ(MainWindow()->cbProfile.Items().ToVector(),
              (std::vector<std::string>{"Kept", "Blocked", MainWindow()->LastSettingsText}));
}

// An empty optional prints "(none)", which an empty string value cannot be confused with.
template <class T> std::string Optional(const std::optional<T>& value) {
    std::ostringstream out;
    if (value)
        out << *value;
    else
        out << "(none)";
    return out.str();
}

// One line per key, so a failed comparison names the keys that differ.
std::string Describe(const GameSettings& s) {
    std::ostringstream out;
    out << "Mod=" << Optional(s.Mod) << "\nLanguage=" << Optional(s.Language)
        << "\nFullScreen=" << s.FullScreen << "\nMaxAutoSaves=" << s.MaxAutoSaves
        << "\nAutoSaveInterval=" << s.AutoSaveInterval << "\nNoIntroMovie=" << s.NoIntroMovie
        << "\nForceNumlock=" << s.ForceNumlock << "\nAllowFlying=" << s.AllowFlying
        << "\nMemSaver=" << s.MemSaver << "\nScreenShot Format=" << Optional(s.ScreenShotFormat)
        << "\nScreen="
        << (s.Screen ? std::to_string(s.Screen->first) + "x" + std::to_string(s.Screen->second) : "(none)")
        << "\nQuickStart=" << s.QuickStart << "\nMap=" << Optional(s.Map)
        << "\nSetMaxFrameRate=" << Optional(s.MaxFrameRate);
    // One line per list, holding the name that list's entry has in the game file.
    for (GameList list : GameLists)
        out << "\nlist " << static_cast<int>(list) << "=" << Optional(NameOf(s, list));
    return out.str() + "\n";
}

struct ConversionCase {
    std::string What;
    // Changes a base profile in one respect; the case name says which.
    std::function<void(ProfileSettings&)> Set;
};

// Every row of every list the profile names by position, each setting the
// conversion maps, and the mod entries a profile may name.
std::vector<ConversionCase> Cases() {
    std::vector<ConversionCase> cases;
    // Row counts per list, in the same order as the setting pointers the lambda picks from:
    // WorldSize 7, Climate 6, SeaLevel 4, Era 8, GameSpeed 4.
    const int counts[] = {7, 6, 4, 8, 4};
    for (GameList list : GameLists)
        for (int row = 0; row < counts[static_cast<int>(list)]; ++row)
            cases.push_back({"list " + std::to_string(static_cast<int>(list)) + " row " + std::to_string(row),
                             [list, row](ProfileSettings& p) {
                                 int* rows[] = {&p.WorldSize, &p.Climate, &p.SeaLevel, &p.Era, &p.GameSpeed};
                                 *rows[static_cast<int>(list)] = row;
                             }});
    for (int row = 0; row < ResolutionRows(); ++row)
        cases.push_back(
            {"resolution row " + std::to_string(row), [row](ProfileSettings& p) { p.Resolution = row; }});
    for (int row = 0; row < 3; ++row)
        cases.push_back(
            {"screenshot row " + std::to_string(row), [row](ProfileSettings& p) { p.SSFormat = row; }});
    for (bool offRus : {false, true})
        for (int row = 0; row < (offRus ? 5 : 6); ++row)
            cases.push_back({"language row " + std::to_string(row) + (offRus ? " without Russian" : ""),
                             [row, offRus](ProfileSettings& p) {
                                 p.Language = row;
                                 p.OffRus = offRus;
                             }});
    // Besides real mods, the no-mod entry spelled in English, in other letter case, in Russian and
    // in German.
    for (const char* mod : {"Alpha", "Beta", "[No mod]", "[no MOD]", "[Без мода]", "[Kein Mod]"})
        cases.push_back({std::string("mod ") + mod, [mod](ProfileSettings& p) { p.Mod = mod; }});
    // -5 and 70000 lie outside the 0 to 65536 range the window keeps.
    for (int value : {-5, 0, 7, 65536, 70000})
        cases.push_back({"autosaves " + std::to_string(value), [value](ProfileSettings& p) {
                             p.AutoSaveMax = value;
                             p.AutoSaveInterval = value;
                         }});
    for (bool on : {false, true})
        cases.push_back({std::string("ticks ") + (on ? "on" : "off"), [on](ProfileSettings& p) {
                             p.FullScreen = p.Intro = p.NumLock = p.QuickStart = p.FlyingCamera = p.MemSaver =
                                 on;
                         }});
    cases.push_back({"map Pangaea", [](ProfileSettings& p) { p.Map = "Pangaea"; }});
    cases.push_back({"mod and map in other letter case", [](ProfileSettings& p) {
                         p.Mod = "alpha";
                         p.Map = "PANGAEA";
                     }});
    // A profile saved without them reads the defaults, which no list offers.
    cases.push_back({"mod and map never stored", [](ProfileSettings& p) { p.Mod = p.Map = "0"; }});
    cases.push_back({"mod and map of the expansion", [](ProfileSettings& p) {
                         p.Warlords = true;
                         p.Mod = "Blood and Iron";
                         p.Map = "Highlands";
                     }});
    cases.push_back({"base game's mod with the expansion", [](ProfileSettings& p) { p.Warlords = true; }});
    // -1 stands for no frame cap chosen, as in the written profile above.
    for (int cap : {0, 60, 100, -1})
        cases.push_back(
            {"frame cap " + std::to_string(cap), [cap](ProfileSettings& p) { p.FrameCap = cap; }});
    return cases;
}

// "-p" writes the conversion; the window, shown the same profile, must agree.
TEST_F(ProfilesTest, AProfileBecomesWhatTheWindowShowingItWouldWrite) {
    // One window serves all cases; each case shows its profile before comparing, so no case
    // depends on an earlier one.
    Start();
    const std::vector<ConversionCase> cases = Cases();
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.What);
        ProfileSettings profile;
        profile.Mod = "Alpha";
        profile.Map = "Continents";
        // The base profile names a cap of 30, so each frame-cap case is a change from it.
        profile.FrameCap = 30;
        c.Set(profile);
        MainWindow()->ShowProfile(profile);
        // The mods and maps on offer come from the profile's chosen edition folder, as the
        // conversion needs the same lists the window shows.
        const ModsAndMaps offered =
            Discovery(EditionDir(MainWindow()->Install.InstallDir, profile.ChosenEdition()));
        EXPECT_EQ(Describe(GameSettingsOf(profile, offered, IsNoModText)),
                  Describe(MainWindow()->ShownGameSettings()));
    }
}

} // namespace
