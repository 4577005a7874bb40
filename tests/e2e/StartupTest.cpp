// Start-up and closing of the real program, seen from outside.
#include "StartupState.h"
#include "e2e/GameContent.h"
#include "platform/System.h"
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Tells Shown what to read: a control's text, its first or last list entry, or the text of tab
// number Place::tab.
enum class Where { Caption, FirstItem, LastItem, Tab };

// Every place a language section captions, with its Russian form text ("" where
// the form has none and the language file's text is the only source).
struct Place {
    // The entry name in the language section. Several places share a key, such as Browse on three
    // buttons and Language on both forms.
    const char* key;
    const char* form;
    const char* control; // nullptr: the form's own title
    Where where;
    // An empty string makes ExpectCaptions keep the language file's value, even for the Russian
    // form.
    const char* russian;
    // Read only for Where::Tab.
    int tab = 0;
};

// Each key must exist in every section checked, because ExpectCaptions stops at the first key its
// section lacks.
const Place kPlaces[] = {
    {"Perfences", "frmOptions", nullptr, Where::Caption, "Настройки"},
    {"Profile", "frmMain", "lbProfile", Where::Caption, "Профиль"},
    {"Main", "frmMain", "gbMain", Where::Caption, "Основное"},
    {"Mod", "frmMain", "lbMod", Where::Caption, "Мод"},
    {"Language", "frmMain", "lbLanguage", Where::Caption, "Язык"},
    {"Language", "frmOptions", "lbLanguage", Where::Caption, "Язык"},
    {"OffRus", "frmMain", "chbOffRus", Where::Caption, "Отключить русификатор"},
    {"Autosave", "frmMain", "gbAutosave", Where::Caption, "Автосохранение"},
    {"MaxCount", "frmMain", "lbMaxCount", Where::Caption, "Max. количество"},
    {"Interval", "frmMain", "lbInterval", Where::Caption, "Интервал"},
    {"Graphic", "frmMain", "gbGraphic", Where::Caption, "Графика"},
    {"Resolution", "frmMain", "lbResolution", Where::Caption, "Разрешение"},
    {"Fullscreen", "frmMain", "chbFullScreen", Where::Caption, "Полноэкранный режим"},
    {"Miscellaneous", "frmMain", "gbMiscellaneous", Where::Caption, "Разное"},
    {"Intro", "frmMain", "chbIntro", Where::Caption, "Заставка при запуске"},
    {"NumLock", "frmMain", "chbNumLock", Where::Caption, "Num Lock"},
    {"Game", "frmMain", "gbGame", Where::Caption, "Игра"},
    {"QuickStart", "frmMain", "chbQuickStart", Where::Caption, "Быстрый старт"},
    {"Map", "frmMain", "lbMap", Where::Caption, "Карта"},
    {"Size", "frmMain", "lbSize", Where::Caption, "Размер"},
    {"Climate", "frmMain", "lbClimate", Where::Caption, "Климат"},
    {"SeaLevel", "frmMain", "lbSeaLevel", Where::Caption, "Уровень моря"},
    {"Era", "frmMain", "lbEra", Where::Caption, "Эра"},
    {"Speed", "frmMain", "lbSpeed", Where::Caption, "Скорость"},
    {"CivPath", "frmOptions", "lbCivPath", Where::Caption, "Путь к Civilization IV"},
    {"IniPaths", "frmOptions", "gbIniPaths", Where::Caption, "Пути к файлам настроек"},
    {"VanillaIniPath", "frmOptions", "lbVanillaIniPath", Where::Caption, "Vanilla"},
    {"WarlordsIniPath", "frmOptions", "lbWarlordsIniPath", Where::Caption, "Warlords"},
    {"Assoc", "frmOptions", "chbAssoc", Where::Caption, "Ассоциировать с сейвами"},
    {"Browse", "frmOptions", "btnBrowseCivDir", Where::Caption, "Обзор"},
    {"Browse", "frmOptions", "btnBrowseIni", Where::Caption, "Обзор"},
    {"Browse", "frmOptions", "btnBrowseIniW", Where::Caption, "Обзор"},
    {"Save", "frmOptions", "btnSave", Where::Caption, "Сохранить"},
    {"Cancle", "frmOptions", "btnCancle", Where::Caption, "Отмена"},
    {"Default", "frmMain", "cbResolution", Where::FirstItem, "[Стандартное]"},
    {"NoMod", "frmMain", "cbMod", Where::FirstItem, ""},
    {"LastSettings", "frmMain", "cbProfile", Where::LastItem, ""},
    {"TabSheet1", "frmMain", "PageControl1", Where::Tab, "Настройки", 0},
    {"TabSheet2", "frmMain", "PageControl1", Where::Tab, "Игра", 1},
    {"PathToSaves", "frmMain", "chbPathToSaves", Where::Caption, "Путь к сейвам"},
    {"FlyingCamera", "frmMain", "chbFlyingCamera", Where::Caption, "Летающая камера"},
    {"MemSaver", "frmMain", "chbMemSaver", Where::Caption, "Экономия памяти"},
    {"SSFormat", "frmMain", "lbSSFormat", Where::Caption, "Формат скриншотов"},
};

// A combo box whose entries come from numbered keys, the prefix plus an index from 0, such as
// Climate0 to Climate5. The size of russian is the expected entry count in both languages.
struct List {
    const char* control;
    const char* prefix;
    std::vector<std::string> russian;
};

const List kLists[] = {
    {"cbWorldSize",
     "WorldSize",
     {"Случайно", "Для дуэли", "Крошечный", "Маленький", "Стандартный", "Большой", "Огромный"}},
    {"cbClimate", "Climate", {"Случайно", "Умеренный", "Тропический", "Засушливый", "Горный", "Холодный"}},
    {"cbSeaLevel", "SeaLevel", {"Случайно", "Низкий", "Средний", "Высокий"}},
    {"cbEra",
     "Era",
     {"Случайно", "Древность", "Классическая эра", "Средневековье", "Ренессанс", "Индустриальная эра",
      "Современность", "Будущее"}},
    {"cbGameSpeed", "GameSpeed", {"Марафон", "Эпическая", "Нормальная", "Быстрая"}},
};

// An absent control means the form's own title. "<no items>" turns an empty list into a readable
// mismatch instead of indexing an empty vector.
std::string Shown(const Korvanta& korvanta, const Place& place) {
    HWND form = korvanta.Form(place.form);
    if (!place.control)
        return Text(form);
    HWND control = korvanta.Control(form, place.control);
    switch (place.where) {
    case Where::Caption:
        return Text(control);
    case Where::FirstItem:
    case Where::LastItem: {
        auto items = Items(control);
        if (items.empty())
            return "<no items>";
        return place.where == Where::FirstItem ? items.front() : items.back();
    }
    case Where::Tab:
        return TabText(control, place.tab);
    }
    // Reached only for a value outside the enum; returning here avoids flowing off the end of a
    // non-void function.
    return {};
}

// Every caption of both windows against a language section; russianForm also
// compares with the form texts, which must be what the Russian section holds.
void ExpectCaptions(const Korvanta& korvanta, const std::string& languageFile, const std::string& section,
                    bool russianForm) {
    for (const Place& place : kPlaces) {
        std::string expected = IniValue(languageFile, section, place.key);
        // An ASSERT returns from this function, so the places after a missing key go unchecked.
        ASSERT_FALSE(expected.empty()) << "the shipped file lacks " << section << "/" << place.key;
        // *place.russian is false for "", so only non-empty Russian texts replace the file's
        // value.
        if (russianForm && *place.russian)
            expected = place.russian;
        EXPECT_EQ(Shown(korvanta, place), expected)
            << place.form << "." << (place.control ? place.control : "title") << " (" << place.key << ")";
    }
    for (const List& list : kLists) {
        auto items = Items(korvanta.Control("frmMain", list.control));
        ASSERT_EQ(items.size(), list.russian.size()) << list.control;
        for (size_t i = 0; i < items.size(); ++i) {
            // For the Russian form the file's numbered entries are not used; the list's own
            // Russian entries are expected.
            std::string expected = russianForm
                                       ? list.russian[i]
                                       : IniValue(languageFile, section, list.prefix + std::to_string(i));
            EXPECT_EQ(items[i], expected) << list.control << " entry " << i;
        }
    }
}

// The Game tab's controls and the options dialog are made when first seen:
// the tab is shown (and the first one again), the dialog opened.
HWND ShowEverything(Korvanta& korvanta, HWND main) {
    // Tab 1 is shown and then tab 0 again, so afterwards the Game tab's controls exist and the
    // first tab is current. The options window is returned so the caller can close it.
    HWND tabs = korvanta.Control(main, "PageControl1");
    ChooseTab(tabs, 1);
    ChooseTab(tabs, 0);
    Click(korvanta.Control(main, "SpeedButton1"));
    return korvanta.WaitForForm("frmOptions");
}

// Reads the file again on every call, from the folder ProgramFolder() names.
std::string LanguageFile() {
    return ReadBytes(ProgramFolder() + "\\KorvantaLanguages.ini");
}

const std::vector<std::string> kGameLanguages = {"English", "French", "German", "Italian", "Spanish"};

} // namespace

// No Korvanta.ini, no profiles, no game folder anywhere: every control in its
// defined state after start-up, captioned in English.
TEST(Startup, FreshInstallShowsDefinedStateInEnglish) {
    // Preconditions for the fresh state: the prefix must hold neither the game's settings file nor
    // an INSTALLDIR value in either registry view. Either one would give Korvanta a game folder or
    // settings to read.
    std::string gameIni = DocumentsFolder() + "\\My Games\\Sid Meier's Civilization 4\\CivilizationIV.ini";
    ASSERT_FALSE(Exists(gameIni)) << "the test prefix must hold no game ini: " << gameIni;
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        HKEY key = nullptr;
        bool named =
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Firaxis Games\\Sid Meier's Civilization 4", 0,
                          KEY_READ | view, &key) == ERROR_SUCCESS &&
            RegQueryValueExW(key, L"INSTALLDIR", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        // The key may be open even when the value query fails, so it is closed whenever it was
        // set.
        if (key)
            RegCloseKey(key);
        ASSERT_FALSE(named) << "the test prefix must name no game folder";
    }
    Installation install("fresh");
    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");

    EXPECT_EQ(Text(main), "Korvanta v.0.7.0");
    EXPECT_EQ(korvanta.Form("frmOptions"), nullptr);
    // The Game tab's controls do not exist until that tab is shown, so looking one up throws
    // before ShowEverything runs.
    EXPECT_THROW(korvanta.Control(main, "cbWorldSize"), std::runtime_error);
    HWND options = ShowEverything(korvanta, main);
    ExpectCaptions(korvanta, LanguageFile(), "English", false);
    Click(korvanta.Control(options, "btnCancle"));
    EXPECT_FALSE(Visible(options));

    const std::string english = LanguageFile();
    struct Combo {
        const char* name;
        std::vector<std::string> items; // empty: only the count is checked
        size_t count;
        int selected;
    };
    // Each entry gives the expected item count and selection, with -1 meaning nothing selected.
    // The selections come from kStartupState unless the missing game file or folder leaves none.
    const Combo combos[] = {
        {"cbProfile", {IniValue(english, "English", "LastSettings")}, 1, 0},
        {"cbMod", {IniValue(english, "English", "NoMod")}, 1, kStartupState.at("cbMod")},
        // No translation found: the Russian entry has left the list.
        {"cbLanguage", kGameLanguages, 5, kStartupState.at("cbLanguage")},
        {"cbResolution", {}, 19, kStartupState.at("cbResolution")},
        // No game ini, so no frame cap to show.
        {"cbFrameCap", {}, 6, -1},
        // No game ini: the read finds no screenshot format; no game folder, so no map to select.
        {"cbSSFormat", {"JPG", "TGA", "BMP"}, 3, kStartupState.at("cbSSFormat")},
        {"cbMap", {}, 0, -1},
        {"cbPathToSaves", {}, 0, -1},
        {"cbWorldSize", {}, 7, kStartupState.at("cbWorldSize")},
        {"cbClimate", {}, 6, kStartupState.at("cbClimate")},
        {"cbSeaLevel", {}, 4, kStartupState.at("cbSeaLevel")},
        {"cbEra", {}, 8, kStartupState.at("cbEra")},
        {"cbGameSpeed", {}, 4, kStartupState.at("cbGameSpeed")},
    };
    for (const Combo& combo : combos) {
        HWND box = korvanta.Control(main, combo.name);
        auto items = Items(box);
        EXPECT_EQ(items.size(), combo.count) << combo.name;
        if (!combo.items.empty()) {
            EXPECT_EQ(items, combo.items) << combo.name;
        }
        EXPECT_EQ(Selected(box), combo.selected) << combo.name;
    }
    EXPECT_EQ(Text(korvanta.Control(main, "cbProfile")), IniValue(english, "English", "LastSettings"));

    struct Box {
        const char* name;
        bool checked;
        bool enabled;
    };
    // A box is expected to be ticked when its kStartupState value is 1.
    auto ticked = [](const char* name) { return kStartupState.at(name) == 1; };
    // chbOffRus is ticked and disabled here, while the Russian test, with the translation present,
    // finds it enabled and unticked.
    const Box boxes[] = {
        {"chbOffRus", true, false},
        {"chbFullScreen", ticked("chbFullScreen"), true},
        {"chbIntro", ticked("chbIntro"), true},
        {"chbNumLock", ticked("chbNumLock"), true},
        {"chbFlyingCamera", ticked("chbFlyingCamera"), true},
        {"chbMemSaver", ticked("chbMemSaver"), true},
        {"chbQuickStart", ticked("chbQuickStart"), true},
        {"chbWarlords", false, true},
        {"chbPathToSaves", false, true},
    };
    for (const Box& box : boxes) {
        HWND control = korvanta.Control(main, box.name);
        EXPECT_EQ(Checked(control), box.checked) << box.name;
        EXPECT_EQ(Enabled(control), box.enabled) << box.name;
    }
    // With chbPathToSaves unticked, its folder box and browse button are disabled. The Closing
    // test shows that ticking it enables both.
    EXPECT_FALSE(Enabled(korvanta.Control(main, "cbPathToSaves")));
    EXPECT_FALSE(Enabled(korvanta.Control(main, "sbBrowsePTS")));
    EXPECT_EQ(Text(korvanta.Control(main, "seAutoSaveMax")),
              std::to_string(kStartupState.at("seAutoSaveMax")));
    EXPECT_EQ(Text(korvanta.Control(main, "seAutoSaveInterval")),
              std::to_string(kStartupState.at("seAutoSaveInterval")));
    for (const char* button : {"sbSaveProfile", "SpeedButton1", "sbCancel", "sbStart"})
        EXPECT_TRUE(Enabled(korvanta.Control(main, button))) << button;

    Click(korvanta.Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    // An empty save-folder list writes nothing, not even the file.
    EXPECT_FALSE(Exists(install.LauncherIni()));
}

// Russian interface, a game folder with content: both windows in Russian, the
// lists hold the folders' content, and the Warlords box switches the lists.
TEST(Startup, RussianCaptionsAndTheGameFoldersLists) {
    Installation install("russian");
    // Supplies the base and Warlords mods and maps that the lists below expect.
    AddModsAndMaps(install);
    // Not maps: another extension, a script in a subfolder, a folder named like a script.
    for (const char* file :
         {"PublicMaps\\notes.txt", "PublicMaps\\Extra\\Hidden.py", "PublicMaps\\Folder.py\\inside.txt"})
        install.AddGameFile(file);
    // Stock texts in force: the translation is present.
    install.AddGameFile("Assets\\XML\\Text\\CIV4DiplomacyText.xml", "stock");
    // The stock file and the .wrusik file side by side make Русский appear in the language list
    // and leave chbOffRus enabled.
    install.AddGameFile("Assets\\XML\\Text\\CIV4DiplomacyText.wrusik", "russian");
    // Korvanta.ini chooses the Русский section of the language file.
    install.Configure("Language=Русский\r\n");

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    const std::string file = LanguageFile();
    HWND options = ShowEverything(korvanta, main);
    ExpectCaptions(korvanta, file, "Русский", true);
    Click(korvanta.Control(options, "btnCancle"));

    const std::string noMod = IniValue(file, "Русский", "NoMod");
    HWND mods = korvanta.Control(main, "cbMod");
    HWND maps = korvanta.Control(main, "cbMap");
    HWND warlords = korvanta.Control(main, "chbWarlords");
    // The entries are in case-insensitive alphabetical order. The maps list holds none of the
    // three decoy files added above.
    const std::vector<std::string> baseMods = {noMod, "afterworld", "Blue Marble", "Rhye's and Fall"};
    const std::vector<std::string> baseMaps = {"archipelago", "Continents", "Fractal"};
    EXPECT_EQ(Items(mods), baseMods);
    EXPECT_EQ(Items(maps), baseMaps);
    HWND offRus = korvanta.Control(main, "chbOffRus");
    EXPECT_TRUE(Enabled(offRus));
    EXPECT_FALSE(Checked(offRus));
    auto languages = kGameLanguages;
    languages.push_back("Русский");
    EXPECT_EQ(Items(korvanta.Control(main, "cbLanguage")), languages);

    struct Step {
        bool warlords;
        std::vector<std::string> mods, maps;
    };
    // The first click ticks Warlords and switches both lists to the Warlords content; the second
    // unticks it and restores the base lists. Each switch resets both selections to the first
    // entry.
    const Step steps[] = {
        {true, {noMod, "Charlemagne", "Omaha"}, {"Hub", "Team_Battleground"}},
        {false, baseMods, baseMaps},
    };
    for (const Step& step : steps) {
        Click(warlords);
        EXPECT_EQ(Checked(warlords), step.warlords);
        EXPECT_EQ(Items(mods), step.mods) << "Warlords " << step.warlords;
        EXPECT_EQ(Selected(mods), 0);
        EXPECT_EQ(Items(maps), step.maps) << "Warlords " << step.warlords;
        EXPECT_EQ(Selected(maps), 0);
    }

    CloseBox(main);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
}

// Closing stores the save-folder list: every listed folder is written, lines
// already in the file stay, a folder only typed into the box is not stored.
class Closing : public testing::TestWithParam<bool> {};

// The parameter picks how the window closes: true for the close box, false for Cancel. Both must
// store the same file.
TEST_P(Closing, StoresSaveFoldersAddingNeverRemoving) {
    const bool byCloseBox = GetParam();
    Installation install("closing");
    install.Configure("[SavePaths]\r\nD:\\Saves\\One=\r\nD:\\Saves\\Two=\r\n");

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    HWND folders = korvanta.Control(main, "cbPathToSaves");
    EXPECT_EQ(Items(folders), (std::vector<std::string>{"D:\\Saves\\One", "D:\\Saves\\Two"}));
    Click(korvanta.Control(main, "chbPathToSaves"));
    EXPECT_TRUE(Enabled(folders));
    EXPECT_TRUE(Enabled(korvanta.Control(main, "sbBrowsePTS")));
    // The typed folder is only in the box's text, not in its list, so the close stores nothing for
    // it.
    Type(folders, "D:\\Typed");

    // Meanwhile the file lost those lines and gained another.
    WriteBytes(install.LauncherIni(), "[General]\r\nLanguage=English\r\n[SavePaths]\r\nE:\\Other=\r\n");
    if (byCloseBox)
        CloseBox(main);
    else
        Click(korvanta.Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    // The file as changed during the run is kept: E:\Other stays, and the two listed folders are
    // appended after it. D:\Typed is absent.
    EXPECT_EQ(ReadBytes(install.LauncherIni()), "[General]\r\nLanguage=English\r\n[SavePaths]\r\nE:"
                                                "\\Other=\r\nD:\\Saves\\One=\r\nD:\\Saves\\Two=\r\n");
}

// The name generator gives the two instances the suffixes ByCancelButton and ByCloseBox.
INSTANTIATE_TEST_SUITE_P(Startup, Closing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByCloseBox" : "ByCancelButton";
                         });

namespace {

// Korvanta.ini that cannot be written, as under Program Files without
// administrator rights: the close shows the error and asks. No keeps the
// window open and usable; the next close asks again, and Yes ends Korvanta
// with the file as it was.
TEST(ClosingUnwritable, AsksAndNoKeepsTheWindowOpenUntilYes) {
    Installation install("closing-readonly");
    install.Configure("[SavePaths]\r\nD:\\Saves\\One=\r\n");

    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    // Meanwhile the file lost the listed folder, so that the close has it to
    // add: a close that changes no byte writes nothing and asks nothing.
    std::string before = ReadBytes(install.LauncherIni());
    // Removes everything from [SavePaths] to the end, keeping only the lines before it.
    before.erase(before.find("[SavePaths]"));
    WriteBytes(install.LauncherIni(), before);
    // A read-only file makes the write at closing fail and brings up the question.
    ASSERT_TRUE(SetFileAttributesW(Widen(install.LauncherIni()).c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string expected = "Unable to write to " + install.LauncherIni() + "\n\n" +
                                 "Close Korvanta without saving the list of save folders?";

    CloseBox(main);
    MessageBoxInfo box;
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Title, "Korvanta");
    EXPECT_EQ(box.Text, expected);
    korvanta.Answer(box, IDNO);
    // Sync lets the window handle the answer before the checks that it is still running, visible
    // and enabled.
    korvanta.Sync(main);
    EXPECT_TRUE(korvanta.Running());
    EXPECT_TRUE(Visible(main));
    EXPECT_TRUE(Enabled(main));
    // A timeout of 0 checks only that no second box is already waiting.
    EXPECT_FALSE(korvanta.WaitForMessageBox(box, 0));
    // Still usable: the Warlords box answers.
    HWND warlords = korvanta.Control(main, "chbWarlords");
    Click(warlords);
    EXPECT_TRUE(Checked(warlords));

    Click(korvanta.Control(main, "sbCancel"));
    ASSERT_TRUE(korvanta.WaitForMessageBox(box));
    EXPECT_EQ(box.Text, expected);
    korvanta.Answer(box, IDYES);
    ASSERT_TRUE(korvanta.WaitForExit());
    EXPECT_EQ(korvanta.ExitCode(), 0u);
    // The attribute is cleared before reading so the file can also be removed later. Matching
    // bytes show that the Yes answer wrote nothing.
    SetFileAttributesW(Widen(install.LauncherIni()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(install.LauncherIni()), before);
}

} // namespace
