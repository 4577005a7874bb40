/*
 * Tests how the main and options windows take their texts from the language file. ApplyLanguage
 * fills each control from the chosen section, and LanguageTexts answers messages with an English
 * fallback and numbered values. Places and Lists map each section key to the controls that show
 * it, and AllKeys and Section derive the keys of a complete section from them. LanguageStartTest
 * only names and writes the file; LanguageTest also creates the forms, so the places can be read.
 * The file is read once per run, so a test that rewrites it after texts were read calls
 * ForgetLanguageTexts to see the change.
 */
#include "AppFixture.h"
#include "app/settings/LanguageTexts.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "TIniFile.h"
#include "platform/Text.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where each key of a language section shows. Keys that fill several places
// appear once per place.
struct Place {
    // Not unique: Language appears twice and Browse three times, and AllKeys drops the repeats.
    std::string Key;
    // Reads the control when called, so one list checks both before and after ApplyLanguage.
    std::function<std::string()> Read;
};

// Dereferences both windows, so it may only be called once the forms exist.
std::vector<Place> Places() {
    TfrmMain& m = *MainWindow();
    TfrmOptions& o = *OptionsWindow();
    // Binds the control by reference, so the caption is read when a check runs, not when the list
    // is built.
    auto caption = [](TControl& control) { return [&control] { return control.Caption(); }; };
    return {
        {"Perfences", caption(o)},
        {"Profile", caption(m.lbProfile)},
        {"Main", caption(m.gbMain)},
        {"Mod", caption(m.lbMod)},
        {"Language", caption(m.lbLanguage)},
        {"Language", caption(o.lbLanguage)},
        {"OffRus", caption(m.chbOffRus)},
        {"Autosave", caption(m.gbAutosave)},
        {"MaxCount", caption(m.lbMaxCount)},
        {"Interval", caption(m.lbInterval)},
        {"Graphic", caption(m.gbGraphic)},
        {"Resolution", caption(m.lbResolution)},
        {"Fullscreen", caption(m.chbFullScreen)},
        {"Miscellaneous", caption(m.gbMiscellaneous)},
        {"Intro", caption(m.chbIntro)},
        {"NumLock", caption(m.chbNumLock)},
        {"Game", caption(m.Game().gbGame)},
        {"QuickStart", caption(m.Game().chbQuickStart)},
        {"Map", caption(m.Game().lbMap)},
        {"Size", caption(m.Game().lbSize)},
        {"Climate", caption(m.Game().lbClimate)},
        {"SeaLevel", caption(m.Game().lbSeaLevel)},
        {"Era", caption(m.Game().lbEra)},
        {"Speed", caption(m.Game().lbSpeed)},
        {"CivPath", caption(o.lbCivPath)},
        {"IniPaths", caption(o.gbIniPaths)},
        {"VanillaIniPath", caption(o.lbVanillaIniPath)},
        {"WarlordsIniPath", caption(o.lbWarlordsIniPath)},
        {"Assoc", caption(o.chbAssoc)},
        {"Browse", caption(o.btnBrowseCivDir)},
        {"Browse", caption(o.btnBrowseIni)},
        {"Browse", caption(o.btnBrowseIniW)},
        {"Save", caption(o.btnSave)},
        {"Cancle", caption(o.btnCancle)},
        {"Default", [&m] { return m.cbResolution.Items()[0]; }},
        {"NoMod", [&m] { return m.NoModText; }},
        {"LastSettings", [&m] { return m.LastSettingsText; }},
        {"TabSheet1", [&m] { return m.TabSheet1.TabCaption(); }},
        {"TabSheet2", [&m] { return m.TabSheet2.TabCaption(); }},
        {"PathToSaves", caption(m.chbPathToSaves)},
        {"FlyingCamera", caption(m.chbFlyingCamera)},
        {"MemSaver", caption(m.chbMemSaver)},
        {"SSFormat", caption(m.lbSSFormat)},
    };
}

// The lists whose entries are re-captioned, with the number of entries each
// must keep.
struct ListPlace {
    std::string Prefix;
    TComboBox* List;
    // The entries the list must hold after a language is applied, whatever the section gives.
    int Count;
};

// The counts add up to 29 list keys, Prefix0 to Prefix(Count - 1).
std::vector<ListPlace> Lists() {
    TfrmMain& m = *MainWindow();
    return {{"WorldSize", &m.Game().cbWorldSize, 7},
            {"Climate", &m.Game().cbClimate, 6},
            {"SeaLevel", &m.Game().cbSeaLevel, 4},
            {"Era", &m.Game().cbEra, 8},
            {"GameSpeed", &m.Game().cbGameSpeed, 4}};
}

// Every key a complete section holds.
std::vector<std::string> AllKeys() {
    // The 43 places hold 40 distinct keys; with the 29 list keys, a complete section has 69 keys.
    std::vector<std::string> keys;
    for (const Place& place : Places())
        if (std::find(keys.begin(), keys.end(), place.Key) == keys.end())
            keys.push_back(place.Key);
    // List keys need no check for repeats: the prefixes differ and each index is used once.
    for (const ListPlace& list : Lists())
        for (int i = 0; i < list.Count; ++i)
            keys.push_back(list.Prefix + std::to_string(i));
    return keys;
}

// A section giving every key the text tag + key.
std::string Section(const std::string& name, const std::string& tag) {
    // Each value is tag + key, so a check can tell which section and key filled a place.
    std::string text = "[" + name + "]\r\n";
    for (const std::string& key : AllKeys())
        text += key + "=" + tag + key + "\r\n";
    return text;
}

class LanguageStartTest : public AppFixture {
  protected:
    // The file sits in the program's folder.
    std::string LanguageFile() const { return ProgramFile("KorvantaLanguages.ini"); }
    static void Apply(const std::string& language) { MainWindow()->ApplyLanguage(language); }
    // Replaces the whole file.
    void UseLanguageFile(const std::string& content) { WriteBytes(LanguageFile(), content); }
};

class LanguageTest : public LanguageStartTest {
  protected:
    void SetUp() override {
        LanguageStartTest::SetUp();
        // The forms must exist before Places and Lists read their controls.
        CreateForms();
    }

    // Every place and list entry holds tag + its key.
    void ExpectSection(const std::string& tag) {
        for (const Place& place : Places())
            EXPECT_EQ(place.Read(), tag + place.Key) << place.Key;
        for (const ListPlace& list : Lists()) {
            // Stops the case before indexing past the list's end when an entry was added or lost.
            ASSERT_EQ(list.List->Items().Count(), list.Count) << list.Prefix;
            for (int i = 0; i < list.Count; ++i)
                EXPECT_EQ(list.List->Items()[i], tag + list.Prefix + std::to_string(i));
        }
    }
};

TEST_F(LanguageTest, PutsEveryKeyOfTheChosenSectionInItsPlace) {
    // A key past the end of a list must not add an entry.
    UseLanguageFile(Section("Other", "o:") + Section("Test", "t:") + "WorldSize7=extra\r\n" +
                    Section("Third", "3:"));

    Apply("Test");
    EXPECT_EQ(MainWindow()->UiLanguage, "Test");
    // Every place holds t: + its key, so neither the Other nor the Third section leaked in.
    ExpectSection("t:");

    // The last call wins, whatever was applied before.
    Apply("Third");
    EXPECT_EQ(MainWindow()->UiLanguage, "Third");
    ExpectSection("3:");
}

TEST_F(LanguageTest, SectionNamesMatchWithoutRegardToCase) {
    UseLanguageFile(Section("English", "e:"));
    Apply("eNGLISH");
    // The name is kept as given, not as the section spells it.
    EXPECT_EQ(MainWindow()->UiLanguage, "eNGLISH");
    ExpectSection("e:");
}

TEST_F(LanguageTest, MissingFileOrSectionGivesZeroEverywhere) {
    const std::string sections = Section("English", "e:") + Section("Test", "t:");
    struct Case {
        const char* What;
        bool FileExists;
        std::string Language;
    };
    const Case cases[] = {
        {"no language file", false, "English"},
        {"empty language name", true, ""},
        {"unknown language", true, "Klingon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        UseLanguageFile(sections);
        // Starts each run from the file just written, and Apply("Test") fills every place with t:
        // texts. The "0" checks below can only pass if those texts were replaced.
        ForgetLanguageTexts();
        Apply("Test");
        if (!c.FileExists) {
            ASSERT_TRUE(DeleteFileW(Utf8ToWide(LanguageFile()).c_str()));
            // Read once per run: the next run finds no file.
            ForgetLanguageTexts();
        }

        Apply(c.Language);
        // Even an empty or unknown name is kept as the chosen language.
        EXPECT_EQ(MainWindow()->UiLanguage, c.Language);
        for (const Place& place : Places())
            EXPECT_EQ(place.Read(), "0") << place.Key;
        for (const ListPlace& list : Lists())
            EXPECT_EQ(list.List->Items().ToVector(), std::vector<std::string>(list.Count, "0"))
                << list.Prefix;
        // Reading never creates the file.
        EXPECT_EQ(Exists(LanguageFile()), c.FileExists);
    }
}

TEST_F(LanguageTest, MissingKeyGivesZeroAndEmptyValueGivesEmptyText) {
    std::string section = Section("Test", "t:");
    // The 25 characters are the whole line, \r\n included, so WorldSize3 is missing.
    section.replace(section.find("WorldSize3=t:WorldSize3\r\n"), 25, "");
    // The nine characters leave "Map=", a key with an empty value.
    section.replace(section.find("Map=t:Map"), 9, "Map=");
    // A value of spaces only must read as empty, as the check of Era entry 5 shows.
    section.replace(section.find("Era5=t:Era5"), 11, "Era5=   ");
    UseLanguageFile(section);

    Apply("Test");
    // Only the missing entry becomes "0"; its neighbours keep their texts.
    EXPECT_EQ(MainWindow()->Game().cbWorldSize.Items().ToVector(),
              (std::vector<std::string>{"t:WorldSize0", "t:WorldSize1", "t:WorldSize2", "0", "t:WorldSize4",
                                        "t:WorldSize5", "t:WorldSize6"}));
    EXPECT_EQ(MainWindow()->Game().lbMap.Caption(), "");
    EXPECT_EQ(MainWindow()->Game().cbEra.Items()[5], "");
    EXPECT_EQ(MainWindow()->Game().lbSize.Caption(), "t:Size");
}

TEST_F(LanguageTest, ListsKeepTheirSelectionExceptTheFirstResolution) {
    UseLanguageFile(Section("Test", "t:"));
    TfrmMain& m = *MainWindow();
    struct Case {
        TComboBox* List;
        int Selected;
        int Expected;
    };
    const Case cases[] = {
        {&m.Game().cbWorldSize, 6, 6}, {&m.Game().cbClimate, 5, 5},   {&m.Game().cbSeaLevel, -1, -1},
        {&m.Game().cbEra, 3, 3},       {&m.Game().cbGameSpeed, 1, 1}, {&m.cbResolution, 4, 4},
    };
    for (const Case& c : cases)
        c.List->SetItemIndex(c.Selected);

    Apply("Test");
    for (const Case& c : cases)
        EXPECT_EQ(c.List->ItemIndex(), c.Expected) << c.List->Name();
    EXPECT_EQ(m.Game().cbEra.Text(), "t:Era3");
    // Only the first resolution entry comes from the section, so entry 4 keeps its own text.
    EXPECT_EQ(m.cbResolution.Text(), "1280 x 800");

    // Replacing the selected first resolution entry leaves nothing selected.
    m.cbResolution.SetItemIndex(0);
    Apply("Test");
    // The first entry is replaced while selected, which drops the selection.
    EXPECT_EQ(m.cbResolution.ItemIndex(), -1);
    EXPECT_EQ(m.cbResolution.Items()[0], "t:Default");
}

TEST_F(LanguageStartTest, WithoutLanguageFileEveryTextIsZeroAlsoInTheFilledLists) {
    ASSERT_TRUE(DeleteFileW(Utf8ToWide(LanguageFile()).c_str()));
    // Start runs without CreateForms; the windows are made by the program's own start.
    Start();

    // With no file, the chosen language defaults to English.
    EXPECT_EQ(MainWindow()->UiLanguage, "English");
    for (const Place& place : Places())
        EXPECT_EQ(place.Read(), "0") << place.Key;
    // These lists are filled at start with one entry each, and it too reads "0".
    EXPECT_EQ(MainWindow()->cbMod.Items().ToVector(), std::vector<std::string>{"0"});
    EXPECT_EQ(MainWindow()->cbProfile.Items().ToVector(), std::vector<std::string>{"0"});
}

TEST_F(LanguageTest, ShippedFileHasEveryKeyInEveryLanguage) {
    const std::vector<std::string> languages = LanguageNames();
    // The sections must be named in this order, the order of the shipped file.
    EXPECT_EQ(languages,
              (std::vector<std::string>{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"}));

    const TIniFile ini(LanguageFile());
    // The control byte keeps this default apart from any shipped text, so a missing key is told
    // apart from a present one.
    const std::string missing = "\x01missing";
    for (const std::string& language : languages) {
        for (const std::string& key : AllKeys()) {
            const std::string value = ini.ReadString(language, key, missing);
            EXPECT_NE(value, missing) << language << " lacks " << key;
            EXPECT_FALSE(value.empty()) << language << " " << key;
        }
    }
}

// Messages are read when shown, not put in a place; %1, %2, ... stand for
// their values.
TEST_F(LanguageTest, ShippedFileHasEveryMessageInEveryLanguage) {
    struct Message {
        const char* Key;
        int Values;
    };
    const Message messages[] = {
        {"BadProfileName", 0},
        {"CloseWithoutSaving", 0},
        {"UnknownProfile", 1},
        {"ProfileNotAsStored", 2},
        {"SaveFileMissing", 1},
        {"ProfilesNameRefused", 0},
        {"AllFiles", 0},
        {"IniFiles", 0},
        {"DeleteProfile", 0},
        {"CreateShortcut", 0},
        {"DeleteProfileQuestion", 1},
        {"ReplaceShortcutQuestion", 1},
        {"NoDesktopFolder", 0},
        {"GameIniCannotHold", 2},
        {"SaveFolderQuote", 1},
        {"SaveFileQuote", 1},
        {"StartFailed", 2},
        {"IniUnableToWrite", 1},
        {"IniUnableToWriteBecause", 2},
        {"IniOpenedForReading", 0},
        {"IniWrittenByOtherCopy", 0},
        {"IniHalfCharacter", 0},
        {"FileDanglingLink", 0},
        {"FileIsFolder", 0},
        {"FileReadOnly", 0},
        {"ShortcutCreateFailed", 2},
        {"ShortcutReadFailed", 2},
        {"RegistryWriteFailed", 1},
        {"SaveTypeLeftAsItWas", 2},
        {"SaveTypeNotRegistered", 1},
        {"SystemErrorNumber", 1},
        {"ErrorCode", 1},
        {"Locale", 0},
        {"Continue", 0},
        {"ContinueSave", 2},
        {"NoSavedGame", 1},
        {"SaveModMissing", 3},
        {"HelpContinue", 0},
        {"FolderNotMade", 2},
        {"SeededNotice", 4},
        {"IniSeedUnreadable", 2},
        {"FrameCap", 0},
        {"NoFrameCap", 0},
        {"Installation", 0},
        {"InstallationLine", 4},
        {"PatchUnknown", 0},
        {"SourceSteamBranch", 1},
        {"SourceSteamDefault", 0},
        {"SourceSteamUnknown", 0},
        {"SourceDisc", 0},
        {"SourceFolder", 0},
        {"LargeAddressAware", 0},
        {"NotLargeAddressAware", 0},
        {"LargeAddressUnknown", 0},
        {"NoEditionInstalled", 0},
        {"ModNeedsPatch", 2},
        {"StartModNeedsPatch", 3},
        {"StartModNoAssets", 1},
        {"StartModNested", 2},
        // The picture buttons' names.
        {"SaveProfile", 0},
        {"BrowseSaves", 0},
        {"StartGame", 0},
    };
    const TMemIniFile ini(LanguageFile(), IniEncoding::Own, IniAccess::ReadOnly);
    for (const Message& m : messages) {
        std::vector<std::string> seen;
        for (const std::string& language : LanguageNames()) {
            const std::string value = ini.ReadString(language, m.Key, "");
            EXPECT_FALSE(value.empty()) << language << " lacks " << m.Key;
            // n runs one past Values: each of %1 to %Values must appear, and %(Values + 1) must
            // not. For UnknownProfile that means %1 present and %2 absent.
            for (int n = 1; n <= m.Values + 1; ++n)
                EXPECT_EQ(value.find("%" + std::to_string(n)) != std::string::npos, n <= m.Values)
                    << language << " " << m.Key << " %" << n;
            // Shipped texts use numbered values only.
            EXPECT_EQ(value.find("%s"), std::string::npos) << language << " " << m.Key;
            seen.push_back(value);
        }
        // Each language says it in its own words.
        std::sort(seen.begin(), seen.end());
        // After sorting, equal texts are neighbours, so any two languages with the same text fail
        // here.
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << m.Key;
    }
    // A store's name is the same in every language.
    for (const std::string& language : LanguageNames())
        EXPECT_EQ(ini.ReadString(language, "SourceGog", ""), "GOG") << language;
}

// Dates are written as each language's locale writes them.
TEST_F(LanguageTest, ShippedLocalesAreKnownToTheSystem) {
    const TMemIniFile ini(LanguageFile(), IniEncoding::Own, IniAccess::ReadOnly);
    for (const std::string& language : LanguageNames()) {
        const std::string locale = ini.ReadString(language, "Locale", "");
        // IsValidLocaleName is the Windows check that the system knows the locale name.
        EXPECT_TRUE(IsValidLocaleName(Utf8ToWide(locale).c_str())) << language << " " << locale;
    }
}

// A message the file lacks is given in English, never as "0"; its values are
// filled in one pass; a player's older file that writes "%s" for the one
// value keeps working.
TEST_F(LanguageStartTest, MessagesFallBackToEnglishAndTakeTheirValuesOnce) {
    // Old writes %s for its one value, and Mixed uses both a numbered value and %s.
    WriteBytes(LanguageFile(), "[Test]\r\nOld=Delete \"%s\"?\r\nMixed=%1 or %s\r\nSwapped=%2, then %1\r\n");
    struct Case {
        const char* Language;
        const char* Key;
        const char* English;
        std::vector<std::string> Values;
        const char* Expected;
    };
    const Case cases[] = {
        {"Test", "Missing", "In English", {}, "In English"},
        {"Test", "Missing", "In English: %1", {"a"}, "In English: a"},
        {"Klingon", "Old", "Delete \"%1\"?", {"b"}, "Delete \"b\"?"},
        {"Test", "Old", "", {"a %1 %s"}, "Delete \"a %1 %s\"?"},
        {"Test", "Mixed", "", {"a"}, "a or %s"},
        {"Test", "Swapped", "", {"%2", "b"}, "b, then %2"},
    };
    // Built over the file directly, with no window involved.
    LanguageTexts texts(LanguageFile());
    for (const Case& c : cases) {
        texts.SetLanguage(c.Language);
        EXPECT_EQ(texts.Text(c.Key, c.English, c.Values), c.Expected) << c.Language << " " << c.Key;
    }
    // Without values, the English text comes back unchanged.
    EXPECT_EQ(texts.Text("Missing", "In English"), "In English");
}

// Read once per run: a change to the file shows at the next start, whatever
// language is chosen meanwhile and whichever text is asked for.
TEST_F(LanguageStartTest, ChangedFileIsNotReadAgain) {
    // Read before Start, so the expectations hold the shipped texts, not the rewritten ones.
    const TMemIniFile shipped(LanguageFile(), IniEncoding::Own, IniAccess::ReadOnly);
    Start();
    // Rewritten after the start read the file; every check below must still see the shipped texts.
    UseLanguageFile(Section("Deutsch", "new:") + "[English]\r\nDeleteProfile=new\r\nNoMod=new\r\n");

    // The menu takes its captions when it pops up, so this reads the text after the file changed.
    MainWindow()->pmProfilePopup(MainWindow());
    EXPECT_EQ(MainWindow()->pmProfile.Item("miDeleteProfile").Caption,
              shipped.ReadString("English", "DeleteProfile", "missing"));
    EXPECT_TRUE(IsNoModCaption(shipped.ReadString("Italiano", "NoMod", "missing")));
    EXPECT_EQ(LanguageNames(), shipped.ReadSections());
    Apply("Deutsch");
    EXPECT_EQ(MainWindow()->lbProfile.Caption(), shipped.ReadString("Deutsch", "Profile", "missing"));
    // The values fill the shipped German text in order, a first and b second.
    EXPECT_EQ(Text("StartFailed", "", {"a", "b"}), "Das Spiel a kann nicht gestartet werden: b");
}

// The windows have no texts of their own: until a language is applied every
// place is empty, and the shipped Russian section fills each with the text the
// window was designed with (the main window's test lists them).
TEST_F(LanguageTest, ShippedRussianSectionGivesEveryPlaceItsText) {
    // Before any language is applied, the designed windows hold no text.
    for (const Place& place : Places())
        EXPECT_EQ(place.Read(), "") << place.Key;
    for (const ListPlace& list : Lists())
        EXPECT_EQ(list.List->Items().ToVector(), std::vector<std::string>(list.Count, "")) << list.Prefix;

    Apply("Русский");
    const TIniFile ini(LanguageFile());
    for (const Place& place : Places()) {
        // Every place's key must exist in the Russian section, not just fall back to a default.
        EXPECT_NE(ini.ReadString("Русский", place.Key, "<none>"), "<none>") << place.Key;
        // The default "0" matches what ApplyLanguage puts in a place whose key is missing.
        EXPECT_EQ(ini.ReadString("Русский", place.Key, "0"), place.Read()) << place.Key;
    }
    for (const ListPlace& list : Lists())
        for (int i = 0; i < list.Count; ++i)
            EXPECT_EQ(ini.ReadString("Русский", list.Prefix + std::to_string(i), "0"), list.List->Items()[i]);
}

} // namespace
