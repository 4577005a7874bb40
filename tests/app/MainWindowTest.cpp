/*
 * Tests of the main window and the options dialog, run through the AppFixture harness: their
 * controls, texts, combo lists, window styles, layout, tab order and how checkboxes and buttons
 * react. The helpers at the top find each child control by its name, turn window rectangles back
 * into 96-dpi client coordinates and compare them with expected places. A later helper lists
 * visible siblings whose rectangles intersect. Each test builds the forms or starts the program,
 * drives controls directly or by posted messages, then checks window state, the fixture's recorded
 * messages and the files written.
 */
#include "AppFixture.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "support/Focus.h"
#include "TIniFile.h"
#include "ui/TApplication.h"
#include <algorithm>
#include <map>

namespace {

// Every control window of a form by its automation name.
std::map<std::string, TControl*> ControlsOf(TForm& form) {
    // EnumChildWindows visits all descendants, not just direct children, so controls inside group
    // boxes and tab sheets are found too; if two controls share a name, the one enumerated later
    // replaces the earlier entry.
    std::map<std::string, TControl*> found;
    EnumChildWindows(
        form.Handle(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            // Windows with no TControl behind them, such as the edit inside an editable combo box,
            // are skipped.
            if (TControl* control = TControl::FromHandle(hwnd))
                (*reinterpret_cast<std::map<std::string, TControl*>*>(param))[control->Name()] = control;
            // Returning TRUE keeps the enumeration going through every child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A control's place in its parent's client area, in 96-dpi pixels.
TBounds BoundsOf(const TControl& control, UINT dpi) {
    // GetWindowRect gives screen coordinates, so the rectangle is mapped into the parent's client
    // area before it is unscaled.
    RECT r;
    GetWindowRect(control.Handle(), &r);
    // A RECT is laid out as two POINTs, which lets one call map both corners; a null source window
    // means screen coordinates.
    MapWindowPoints(nullptr, GetParent(control.Handle()), reinterpret_cast<POINT*>(&r), 2);
    // MulDiv rounds, so at 144 dpi a left edge of 663 pixels becomes 663 * 96 / 144 = 442.
    auto unscale = [dpi](LONG v) { return MulDiv(v, 96, static_cast<int>(dpi)); };
    return {unscale(r.left), unscale(r.top), unscale(r.right - r.left), unscale(r.bottom - r.top)};
}

// The style bits are read straight from the window, not from any property of the control object.
DWORD StyleOf(const TControl& control) {
    return static_cast<DWORD>(GetWindowLongPtrW(control.Handle(), GWL_STYLE));
}

// One expected place for ExpectPlaces; a width or height of 0 means that dimension is not
// compared.
struct Placed {
    const char* name;
    TBounds bounds; // a size of 0 is not checked (a combo box's height is the system's)
};

// An ASSERT failure here, for a name that is not found, returns only from this helper, so the
// calling test goes on to its later checks.
void ExpectPlaces(TForm& form, const std::vector<Placed>& places) {
    auto controls = ControlsOf(form);
    for (const Placed& p : places) {
        SCOPED_TRACE(p.name);
        // Checking with count first keeps operator[] from inserting a null entry for an unknown
        // name.
        ASSERT_TRUE(controls.count(p.name));
        const TBounds b = BoundsOf(*controls[p.name], form.Dpi());
        EXPECT_EQ(b.Left, p.bounds.Left);
        EXPECT_EQ(b.Top, p.bounds.Top);
        // Zero stands for "do not check", which suits controls whose size the system decides.
        if (p.bounds.Width) {
            EXPECT_EQ(b.Width, p.bounds.Width);
        }
        if (p.bounds.Height) {
            EXPECT_EQ(b.Height, p.bounds.Height);
        }
    }
}

// The fixture adds nothing; every test gets AppFixture's own setup.
class MainWindowTest : public AppFixture {};

// Checks the state the forms have right after they are built, before any language is applied or
// any file is read.
TEST_F(MainWindowTest, IsBuiltWithEveryControlInItsDefinedState) {
    CreateForms();
    TfrmMain& f = *MainWindow();
    // The Game tab's controls are made when asked for, as they are when it shows.
    EXPECT_FALSE(f.GamePageMade());
    // Asking for the page is enough to make it; the returned reference is not used here.
    f.Game();
    EXPECT_EQ(f.Caption(), "Korvanta v.0.7.0");
    RECT client;
    GetClientRect(f.Handle(), &client);
    // Client sizes are unscaled with the form's own dpi so the numbers hold on any display scale.
    EXPECT_EQ(MulDiv(client.right, 96, f.Dpi()), 468);
    EXPECT_EQ(MulDiv(client.bottom, 96, f.Dpi()), 327);
    EXPECT_TRUE(StyleOf(f) & WS_MINIMIZEBOX);
    EXPECT_FALSE(StyleOf(f) & (WS_MAXIMIZEBOX | WS_THICKFRAME));

    // Each text comes from the language file, with the language applied at
    // start-up: before it the window shows none but the edition box's name.
    // The Russian section holds the texts the window was designed with.
    struct Captioned {
        const char* name;
        const char* parent;
        const char* russian;
        const char* english;
    };
    // Each row gives a control, the name of its parent, and the caption expected after the Russian
    // and after the English section are applied.
    const std::vector<Captioned> captions = {
        {"lbProfile", "frmMain", "Профиль", "Profile"},
        {"gbMain", "TabSheet1", "Основное", "General"},
        {"lbMod", "gbMain", "Мод", "Mod"},
        {"lbLanguage", "gbMain", "Язык", "Language"},
        {"chbOffRus", "gbMain", "Отключить русификатор", "Disable Russian translation"},
        {"gbAutosave", "TabSheet1", "Автосохранение", "Autosave"},
        {"lbMaxCount", "gbAutosave", "Max. количество", "Max. count"},
        {"lbInterval", "gbAutosave", "Интервал", "Interval"},
        {"gbMiscellaneous", "TabSheet1", "Разное", "Miscellaneous"},
        {"chbIntro", "gbMiscellaneous", "Заставка при запуске", "Intro movie"},
        {"chbNumLock", "gbMiscellaneous", "Num Lock", "Num Lock"},
        {"chbFlyingCamera", "gbMiscellaneous", "Летающая камера", "Flying camera"},
        {"chbMemSaver", "gbMiscellaneous", "Экономия памяти", "Memory saver"},
        {"gbGraphic", "TabSheet1", "Графика", "Graphics"},
        {"lbResolution", "gbGraphic", "Разрешение", "Resolution"},
        {"chbFullScreen", "gbGraphic", "Полноэкранный режим", "Full screen"},
        {"lbFrameCap", "gbGraphic", "Предел FPS", "Frame rate cap"},
        {"lbSSFormat", "gbGraphic", "Формат скриншотов", "Screenshot format"},
        {"chbPathToSaves", "TabSheet1", "Путь к сейвам", "Saves folder"},
        {"gbGame", "TabSheet2", "Игра", "Game"},
        {"chbQuickStart", "gbGame", "Быстрый старт", "Quick start"},
        {"lbMap", "gbGame", "Карта", "Map"},
        {"lbSize", "gbGame", "Размер", "Size"},
        {"lbClimate", "gbGame", "Климат", "Climate"},
        {"lbSeaLevel", "gbGame", "Уровень моря", "Sea level"},
        {"lbEra", "gbGame", "Эра", "Era"},
        {"lbSpeed", "gbGame", "Скорость", "Speed"},
        {"chbWarlords", "frmMain", "Warlords", "Warlords"},
        {"sbContinue", "frmMain", "Продолжить", "Continue"},
    };
    auto controls = ControlsOf(f);
    for (const Captioned& c : captions) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(controls.count(c.name));
        // Before any language is applied, the Warlords box is the only one of these controls with
        // a caption.
        EXPECT_EQ(controls[c.name]->Caption(), c.name == std::string("chbWarlords") ? "Warlords" : "");
        ASSERT_NE(controls[c.name]->Parent(), nullptr);
        // Parents are compared by name, which also checks the page each control lies on.
        EXPECT_EQ(controls[c.name]->Parent()->Name(), c.parent);
    }
    EXPECT_EQ(f.TabSheet1.TabCaption(), "");
    EXPECT_EQ(f.TabSheet2.TabCaption(), "");
    // The first tab is active right after the forms are built.
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);

    // The Russian list is used twice: its size now, for the item count before any language, and
    // its texts after the Russian section is applied.
    struct Combo {
        TComboBox* box;
        std::vector<std::string> russian; // after the Russian section is applied
        int index;
        DWORD style;
    };
    // An empty list means the box is filled later from files, so it starts with no items and no
    // selection.
    const std::vector<Combo> combos = {
        {&f.cbProfile, {}, -1, CBS_DROPDOWN},
        {&f.cbLanguage,
         {"English", "French", "German", "Italian", "Spanish", "Русский"},
         0,
         CBS_DROPDOWNLIST},
        {&f.cbMod, {}, -1, CBS_DROPDOWNLIST},
        {&f.cbResolution,
         {"[Стандартное]", "1024 x 768", "1152 x 864", "1280 x 768", "1280 x 800", "1280 x 960",
          "1280 x 1024", "1360 x 768", "1600 x 900", "1600 x 1024", "1600 x 1200", "1920 x 1080",
          "1920 x 1200", "1920 x 1440", "1366 x 768", "2560 x 1080", "2560 x 1440", "3440 x 1440",
          "3840 x 2160"},
         0,
         CBS_DROPDOWNLIST},
        // Nothing chosen until the game's file gives its value.
        {&f.cbFrameCap, {"Без предела", "30", "60", "75", "120", "144"}, -1, CBS_DROPDOWNLIST},
        {&f.cbSSFormat, {"JPG", "TGA", "BMP"}, 0, CBS_DROPDOWNLIST},
        {&f.cbPathToSaves, {}, -1, CBS_DROPDOWN},
        {&f.Game().cbMap, {}, -1, CBS_DROPDOWNLIST},
        {&f.Game().cbWorldSize,
         {"Случайно", "Для дуэли", "Крошечный", "Маленький", "Стандартный", "Большой", "Огромный"},
         0,
         CBS_DROPDOWNLIST},
        {&f.Game().cbClimate,
         {"Случайно", "Умеренный", "Тропический", "Засушливый", "Горный", "Холодный"},
         0,
         CBS_DROPDOWNLIST},
        {&f.Game().cbSeaLevel, {"Случайно", "Низкий", "Средний", "Высокий"}, 0, CBS_DROPDOWNLIST},
        {&f.Game().cbEra,
         {"Случайно", "Древность", "Классическая эра", "Средневековье", "Ренессанс", "Индустриальная эра",
          "Современность", "Будущее"},
         0,
         CBS_DROPDOWNLIST},
        {&f.Game().cbGameSpeed, {"Марафон", "Эпическая", "Нормальная", "Быстрая"}, 0, CBS_DROPDOWNLIST},
    };
    for (const Combo& c : combos) {
        SCOPED_TRACE(c.box->Name());
        EXPECT_EQ(c.box->Items().Count(), static_cast<int>(c.russian.size()));
        EXPECT_EQ(c.box->ItemIndex(), c.index);
        // The low two style bits of a combo box hold its kind (simple, drop-down or drop-down
        // list), so masking with 3 isolates it.
        EXPECT_EQ(StyleOf(*c.box) & 3, c.style);
    }
    EXPECT_EQ(f.cbLanguage.Text(), "English");
    EXPECT_EQ(f.cbSSFormat.Text(), "JPG");

    // Autosave starts at 5 saves every 4 units, both with the range 0 to 65536.
    EXPECT_EQ(f.seAutoSaveMax.Value(), 5);
    EXPECT_EQ(f.seAutoSaveInterval.Value(), 4);
    for (TCSpinEdit* spin : {&f.seAutoSaveMax, &f.seAutoSaveInterval}) {
        EXPECT_EQ(spin->MinValue(), 0);
        EXPECT_EQ(spin->MaxValue(), 65536);
    }

    // Only the full-screen box is ticked; only the save-folder row is
    // disabled, and Continue until a save is found for it.
    for (const auto& [name, control] : controls) {
        // Every control found is checked, so a new check box that starts ticked, or a new control
        // that starts disabled, breaks this test.
        SCOPED_TRACE(name);
        // Only check boxes have a ticked state to compare; the enabled check below applies to
        // every control.
        if (auto* box = dynamic_cast<TCheckBox*>(control)) {
            EXPECT_EQ(box->Checked(), name == "chbFullScreen");
        }
        EXPECT_EQ(control->Enabled(),
                  name != "cbPathToSaves" && name != "sbBrowsePTS" && name != "sbContinue");
    }
    // The folder picker takes its title from the save-folder box when it opens.
    EXPECT_EQ(f.FolderBrowser1.Title, "");
    // Each of these paths and texts is filled only at start-up, so after building the forms alone
    // they are all empty.
    for (const std::string& member :
         {f.Install.InstallDir, f.GameIniPath(), f.Install.IniOf(Edition::Warlords),
          f.Install.IniOf(Edition::BeyondTheSword), f.SaveFileToLoad, f.NoModText, f.LastSettingsText})
        EXPECT_TRUE(member.empty());

    // The pointer to member picks the Russian or the English column of the captions table for each
    // pass.
    struct Applied {
        const char* language;
        const char* Captioned::*text;
        std::vector<std::string> tabs;
    };
    // Russian is applied first and English last, so the checks after the loop see the English
    // texts.
    for (const Applied& a : {Applied{"Русский", &Captioned::russian, {"Настройки", "Игра", "Моддинг"}},
                             Applied{"English", &Captioned::english, {"Settings", "Game", "Modding"}}}) {
        SCOPED_TRACE(a.language);
        f.ApplyLanguage(a.language);
        for (const Captioned& c : captions)
            EXPECT_EQ(controls[c.name]->Caption(), c.*a.text) << c.name;
        // TabSheet3 has a caption only once a language is applied; its controls are not in the
        // captions table.
        EXPECT_EQ((std::vector<std::string>{f.TabSheet1.TabCaption(), f.TabSheet2.TabCaption(),
                                            f.TabSheet3.TabCaption()}),
                  a.tabs);
    }
    // The resolution list's first entry and the era list follow the language too, not just the
    // captions.
    EXPECT_EQ(f.cbResolution.Items()[0], "[Default]");
    EXPECT_EQ(f.Game().cbEra.Items().ToVector(),
              (std::vector<std::string>{"Random", "Ancient", "Classical", "Medieval", "Renaissance",
                                        "Industrial", "Modern", "Future"}));
    // The Russian section's list texts are the designed ones too.
    f.ApplyLanguage("Русский");
    // Only now, with the Russian section applied, are the list texts compared with the designed
    // ones.
    for (const Combo& c : combos)
        EXPECT_EQ(c.box->Items().ToVector(), c.russian) << c.box->Name();

    // Labels and combo boxes list only their position, since their sizes come from text and system
    // metrics.
    ExpectPlaces(f, {
                        {"lbProfile", {0, 8, 0, 0}},
                        {"cbProfile", {51, 5, 385, 0}},
                        {"sbSaveProfile", {442, 4, 23, 22}},
                        {"PageControl1", {0, 32, 465, 265}},
                        {"gbMain", {3, 3, 253, 94}},
                        {"gbAutosave", {262, 3, 192, 65}},
                        {"gbMiscellaneous", {262, 74, 192, 135}},
                        {"gbGraphic", {3, 103, 253, 106}},
                        {"lbFrameCap", {8, 59, 102, 13}},
                        {"cbFrameCap", {114, 56, 131, 0}},
                        {"lbSSFormat", {8, 83, 102, 13}},
                        {"cbSSFormat", {114, 80, 131, 0}},
                        {"chbPathToSaves", {3, 217, 0, 0}},
                        {"cbPathToSaves", {176, 215, 249, 0}},
                        {"sbBrowsePTS", {431, 215, 23, 22}},
                        {"gbGame", {3, 3, 253, 202}},
                        {"chbWarlords", {389, 33, 71, 17}},
                        {"SpeedButton1", {0, 303, 23, 22}},
                        {"sbContinue", {29, 303, 90, 22}},
                        {"lbContinue", {125, 308, 282, 13}},
                        {"sbCancel", {413, 303, 23, 22}},
                        {"sbStart", {442, 303, 23, 22}},
                    });
}

// Checks the options dialog as built, hidden and with no language applied.
TEST_F(MainWindowTest, OptionsDialogIsBuiltAsDefined) {
    CreateForms();
    TfrmOptions& o = *OptionsWindow();
    // The texts come with the language, as in the main window.
    EXPECT_EQ(o.Caption(), "");
    EXPECT_FALSE(o.Visible());
    RECT client;
    GetClientRect(o.Handle(), &client);
    EXPECT_EQ(MulDiv(client.right, 96, o.Dpi()), 402);
    EXPECT_EQ(MulDiv(client.bottom, 96, o.Dpi()), 273);
    // The dialog has a system menu for its close box but cannot be minimised, maximised or
    // resized.
    EXPECT_TRUE(StyleOf(o) & WS_SYSMENU);
    EXPECT_FALSE(StyleOf(o) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

    struct Captioned {
        const char* name;
        const char* parent;
        const char* russian;
        const char* english;
        TBounds bounds;
    };
    // btnCancle is the control's name as the form defines it, so it must be looked up with that
    // spelling.
    const std::vector<Captioned> controls = {
        {"lbCivPath", "frmOptions", "Путь к Civilization IV", "Civilization IV folder", {8, 40, 121, 13}},
        {"edCivDir", "frmOptions", "", "", {133, 37, 185, 21}},
        {"btnBrowseCivDir", "frmOptions", "Обзор", "Browse...", {324, 35, 75, 25}},
        {"btnSave", "frmOptions", "Сохранить", "Save", {243, 244, 75, 25}},
        {"btnCancle", "frmOptions", "Отмена", "Cancel", {324, 244, 75, 25}},
        {"chbAssoc", "frmOptions", "Ассоциировать с сейвами", "Associate with saved games", {9, 248, 224, 17}},
        {"cbLanguage", "frmOptions", "", "", {72, 3, 161, 0}},
        {"lbLanguage", "frmOptions", "Язык", "Language", {8, 6, 60, 13}},
        {"gbIniPaths", "frmOptions", "Пути к файлам настроек", "Game settings files", {7, 64, 391, 81}},
        {"lbVanillaIniPath", "gbIniPaths", "Vanilla", "Vanilla", {8, 19, 45, 13}},
        {"lbWarlordsIniPath", "gbIniPaths", "Warlords", "Warlords", {8, 47, 45, 13}},
        {"edVanillaIniDir", "gbIniPaths", "", "", {57, 16, 245, 21}},
        {"edWarlordsIniDir", "gbIniPaths", "", "", {57, 43, 245, 21}},
        {"btnBrowseIni", "gbIniPaths", "Обзор", "Browse...", {308, 14, 75, 25}},
        {"btnBrowseIniW", "gbIniPaths", "Обзор", "Browse...", {308, 41, 75, 25}},
        {"lbInstallation", "frmOptions", "Установка игры", "Installation", {8, 151, 391, 13}},
        {"edInstallation", "frmOptions", "", "", {7, 166, 391, 72}},
    };
    auto found = ControlsOf(o);
    std::vector<Placed> places;
    for (const Captioned& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(found.count(c.name));
        // Every caption, including those of the edit boxes, starts empty before any language is
        // applied.
        EXPECT_EQ(found[c.name]->Caption(), "");
        EXPECT_EQ(found[c.name]->Parent()->Name(), c.parent);
        places.push_back({c.name, c.bounds});
    }
    // The places are collected inside the loop and checked in one call, which finds the controls
    // again by name.
    ExpectPlaces(o, places);
    EXPECT_FALSE(o.chbAssoc.Checked());
    // The dialog's language list stays empty until something fills it; only its drop-down-list
    // style is fixed at build time.
    EXPECT_EQ(o.cbLanguage.Items().Count(), 0);
    EXPECT_EQ(StyleOf(o.cbLanguage) & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
    // Save is not the default button, so Enter does not press it.
    EXPECT_FALSE(StyleOf(o.btnSave) & BS_DEFPUSHBUTTON);

    struct Applied {
        const char* language;
        const char* Captioned::*text;
        const char* title;
        const char* allFiles;
        const char* iniFiles;
    };
    for (const Applied& a : {Applied{"Русский", &Captioned::russian, "Настройки", "Все файлы", "Ini файлы"},
                             Applied{"English", &Captioned::english, "Options", "All files", "Ini files"}}) {
        SCOPED_TRACE(a.language);
        // The language is applied through the main window, and the dialog's texts and file filters
        // change with it.
        MainWindow()->ApplyLanguage(a.language);
        EXPECT_EQ(o.Caption(), a.title);
        for (const Captioned& c : controls)
            EXPECT_EQ(found[c.name]->Caption(), c.*a.text) << c.name;
        // Each filter is a sequence of description and pattern pairs joined by '|'; only the
        // descriptions are translated.
        EXPECT_EQ(o.OpenDialog1.Filter,
                  std::string("Civilization IV|Civilization4.exe|") + a.allFiles + "|*");
        EXPECT_EQ(o.OpenDialog2.Filter, std::string(a.iniFiles) + "|*.ini|" + a.allFiles + "|*");
    }
}

// The options button shows the dialog while the main window is disabled; closing the dialog only
// hides it, enables the main window again and leaves the program running.
TEST_F(MainWindowTest, OptionsButtonShowsTheDialogAndItsCloseBoxOnlyHidesIt) {
    Start();
    MainWindow()->SpeedButton1.Click();
    EXPECT_TRUE(OptionsWindow()->Visible());
    EXPECT_FALSE(MainWindow()->Enabled());

    OptionsWindow()->Close();
    EXPECT_FALSE(OptionsWindow()->Visible());
    EXPECT_TRUE(MainWindow()->Enabled());
    EXPECT_TRUE(MainWindow()->Visible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(Messages().empty());
}

// Every action from the keyboard: the picture buttons are the last stops, in
// the order Start, Cancel, Options, Save profile, after the controls of the
// page they lie on; Esc closes the window through its close handler, which
// stores the save folders.
TEST_F(MainWindowTest, ThePictureButtonsAreReachedByTabAndEscCloses) {
    // Walks the whole tab cycle from the first stop and records each control's name.
    Start();
    TfrmMain& f = *MainWindow();
    // Ticking the box enables the save-folder row so its browse button becomes a tab stop, and the
    // added folder is what Esc should get stored.
    f.chbPathToSaves.SetChecked(true);
    f.cbPathToSaves.Items().Add(Root() + "\\Kept");
    std::vector<std::string> order;
    // A null start control makes GetNextDlgTabItem return the first tab stop of the window.
    HWND first = GetNextDlgTabItem(f.Handle(), nullptr, FALSE);
    HWND stop = first;
    do {
        const TControl* control = TControl::FromHandle(stop);
        // The edit inside an editable combo box belongs to the box.
        if (!control)
            control = TControl::FromHandle(GetParent(stop));
        // A stop that maps to no control is kept as "?" so the order still shows where it falls.
        order.push_back(control ? control->Name() : "?");
        stop = GetNextDlgTabItem(f.Handle(), stop, FALSE);
    } while (stop && stop != first && order.size() < 64);
    ASSERT_GE(order.size(), 5u);
    // The picture buttons must be the last four stops, in exactly this order.
    EXPECT_EQ(std::vector<std::string>(order.end() - 4, order.end()),
              (std::vector<std::string>{"sbStart", "sbCancel", "SpeedButton1", "sbSaveProfile"}));
    const auto browse = std::find(order.begin(), order.end(), "sbBrowsePTS");
    ASSERT_NE(browse, order.end());
    // The browse button must directly follow its own check box in the cycle.
    EXPECT_EQ(*(browse - 1), "chbPathToSaves");

    // The Esc key is sent to a control that holds the focus, as a user pressing it there would.
    ASSERT_TRUE(testfocus::TakeFocus(f.cbLanguage.Handle()));
    // A full keystroke is posted: key down, the Esc character (27) and key up; the key-up lParam
    // sets the repeat count to 1 with the previous-state and transition bits.
    PostMessageW(f.cbLanguage.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(f.cbLanguage.Handle(), WM_CHAR, 27, 1);
    PostMessageW(f.cbLanguage.Handle(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    // The posted messages are handled only when the queue is pumped here.
    Application->ProcessMessages();
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(Application->Terminated());
    // The folder added at the start reaching Korvanta.ini shows that the close handler ran and
    // stored the save folders.
    EXPECT_NE(ReadBytes(ProgramFile("Korvanta.ini")).find("Kept"), std::string::npos);
}

// The Russian-text box takes Русский out of the language list when ticked and puts it back when
// unticked.
TEST_F(MainWindowTest, RussianTextBoxRemovesAndRestoresTheRussianGameLanguage) {
    // A translated game: the box starts enabled and unticked.
    WriteBytes(Game() + "\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusbak", "x");
    SetInstallDir(Game());
    Start();
    TfrmMain& f = *MainWindow();
    ASSERT_TRUE(f.chbOffRus.Enabled());
    ASSERT_FALSE(f.chbOffRus.Checked());
    const std::vector<std::string> five = {"English", "French", "German", "Italian", "Spanish"};
    std::vector<std::string> six = five;
    six.push_back("Русский");
    ASSERT_EQ(f.cbLanguage.Items().ToVector(), six);

    // Russian is selected first, so ticking must also move the selection off the item it removes.
    f.cbLanguage.SetItemIndex(5);
    f.chbOffRus.SetChecked(true);
    EXPECT_EQ(f.cbLanguage.Items().ToVector(), five);
    EXPECT_EQ(f.cbLanguage.Text(), "English");

    f.cbLanguage.SetItemIndex(2);
    f.chbOffRus.SetChecked(false);
    EXPECT_EQ(f.cbLanguage.Items().ToVector(), six);
    // Unticking only appends Русский at the end, so the German selection at index 2 stays.
    EXPECT_EQ(f.cbLanguage.ItemIndex(), 2) << "unticking appends without selecting";

    f.chbOffRus.SetChecked(true);
    // Setting the same state again changes nothing, so the list keeps five items.
    f.chbOffRus.SetChecked(true); // no change of state, so nothing runs
    EXPECT_EQ(f.cbLanguage.Items().ToVector(), five);
    // Ticking moves the selection to the first item, English, even though German was chosen
    // before.
    EXPECT_EQ(f.cbLanguage.ItemIndex(), 0);
}

// Each game has its own mods folder and its own maps, so the two lists must refill when the box
// switches games.
TEST_F(MainWindowTest, WarlordsBoxMovesBetweenTheGamesAndRefillsTheLists) {
    MakeFolders(Game() + "\\Mods\\Base Mod");
    WriteBytes(Game() + "\\PublicMaps\\Continents.py", "");
    MakeFolders(Game() + "\\Warlords\\Mods\\Warlords Mod");
    WriteBytes(Game() + "\\Warlords\\PublicMaps\\Archipelago.py", "");
    SetInstallDir(Game());
    Start();
    TfrmMain& f = *MainWindow();
    // The no-mod text is read after start-up, since the test shows it is empty before.
    const std::string noMod = f.NoModText;
    ASSERT_EQ(f.GameIniPath(), VanillaIniDefault());

    // A mod is chosen first to show that switching games sets the selection back to the no-mod
    // entry.
    f.cbMod.SetItemIndex(1);
    f.chbWarlords.SetChecked(true);
    EXPECT_EQ(f.GameDir(), Game() + "\\Warlords");
    EXPECT_EQ(f.GameIniPath(), WarlordsIniDefault());
    EXPECT_EQ(f.cbMod.Items().ToVector(), (std::vector<std::string>{noMod, "Warlords Mod"}));
    EXPECT_EQ(f.cbMod.ItemIndex(), 0);
    // Maps are listed by file name without the .py extension, from the current game's PublicMaps
    // folder.
    EXPECT_EQ(f.Game().cbMap.Items().ToVector(), std::vector<std::string>{"Archipelago"});

    f.chbWarlords.SetChecked(false);
    EXPECT_EQ(f.GameDir(), Game());
    EXPECT_EQ(f.GameIniPath(), VanillaIniDefault());
    EXPECT_EQ(f.cbMod.Items().ToVector(), (std::vector<std::string>{noMod, "Base Mod"}));
    EXPECT_EQ(f.Game().cbMap.Items().ToVector(), std::vector<std::string>{"Continents"});
    EXPECT_EQ(f.Game().cbMap.ItemIndex(), 0);
}

// Unticking the box disables the folder row but keeps both its typed text and its list.
TEST_F(MainWindowTest, SaveFolderRowFollowsItsBox) {
    Start();
    TfrmMain& f = *MainWindow();
    f.cbPathToSaves.Items().Add("C:\\Saves");
    f.cbPathToSaves.SetText("C:\\Typed");

    f.chbPathToSaves.SetChecked(true);
    EXPECT_TRUE(f.cbPathToSaves.Enabled());
    EXPECT_TRUE(f.sbBrowsePTS.Enabled());

    f.chbPathToSaves.SetChecked(false);
    EXPECT_FALSE(f.cbPathToSaves.Enabled());
    EXPECT_FALSE(f.sbBrowsePTS.Enabled());
    EXPECT_EQ(f.cbPathToSaves.Text(), "C:\\Typed");
    EXPECT_EQ(f.cbPathToSaves.Items().ToVector(), std::vector<std::string>{"C:\\Saves"});
}

// Each case starts the program anew, fills the save-folder box, and answers the folder browser
// through the hook.
TEST_F(MainWindowTest, BrowsingAddsTheChosenFolderOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        bool confirm;
        std::string picked;
        std::vector<std::string> expectedItems;
        std::string expectedText;
    };
    const std::vector<Case> cases = {
        {"new folder", {"C:\\Old"}, true, "D:\\Saves", {"C:\\Old", "D:\\Saves"}, "D:\\Saves"},
        {"same folder, other capitals", {"D:\\Saves"}, true, "d:\\SAVES", {"D:\\Saves"}, "d:\\SAVES"},
        {"cancelled", {"C:\\Old"}, false, "D:\\Saves", {"C:\\Old"}, "C:\\Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        TfrmMain& f = *MainWindow();
        // The caption set here must become the browser's title when it opens.
        f.chbPathToSaves.SetCaption("Folder for saves");
        f.chbPathToSaves.SetChecked(true);
        f.cbPathToSaves.Items().Assign(c.items);
        f.cbPathToSaves.SetText("C:\\Start");
        std::string openedAt, title;
        // The hook stands in for the dialog: it records what the browser opened with, writes back
        // the picked folder and returns the case's answer.
        TFolderBrowser::ExecuteHook = [&](TFolderBrowser& browser) {
            openedAt = browser.Folder;
            title = browser.Title;
            browser.Folder = c.picked;
            return c.confirm;
        };
        f.sbBrowsePTS.Click();
        EXPECT_EQ(openedAt, "C:\\Start");
        EXPECT_EQ(title, "Folder for saves");
        EXPECT_EQ(f.cbPathToSaves.Items().ToVector(), c.expectedItems);
        EXPECT_EQ(f.cbPathToSaves.Text(), c.expectedText);
        EXPECT_TRUE(Messages().empty());
        // The application is told to forget this run at the end of every case, before the next
        // case starts it again.
        Application->Forget();
    }
}

// Choosing from the save-folder list only copies the item into the box text; nothing of the typed
// profile is applied again.
TEST_F(MainWindowTest, ChoosingASaveFolderFromTheListOnlySetsTheBoxText) {
    // A profile that would put its own folder back if it were re-applied.
    WriteBytes(ProgramFile("KorvantaProfiles.ini"),
               "[Profiles]\nMine=0\n[Mine]\nPathToSaves=1\nPathToSavess=C:\\Profile\nAutoSaveMax=9\n");
    Start();
    TfrmMain& f = *MainWindow();
    f.chbPathToSaves.SetChecked(true);
    f.cbPathToSaves.Items().Assign({"C:\\A", "C:\\B"});
    f.cbPathToSaves.SetText("C:\\Typed");
    // The profile name is typed, not chosen, so no profile is applied at this point.
    f.cbProfile.SetText("Mine");
    f.seAutoSaveMax.SetValue(17);

    // CB_SETCURSEL does not send CBN_SELCHANGE to the box, so the next line delivers that
    // notification by hand.
    SendMessageW(f.cbPathToSaves.Handle(), CB_SETCURSEL, 1, 0);
    f.cbPathToSaves.Command(CBN_SELCHANGE);

    EXPECT_EQ(f.cbPathToSaves.Text(), "C:\\B");
    // The autosave count keeps 17 instead of the profile's 9, which shows the profile was not
    // applied again.
    EXPECT_EQ(f.seAutoSaveMax.Value(), 17);
    EXPECT_EQ(f.cbPathToSaves.Items().ToVector(), (std::vector<std::string>{"C:\\A", "C:\\B"}));
}

} // namespace

namespace {

// Pairs of sibling controls whose rectangles intersect, except those listed.
std::vector<std::string>
OverlappingSiblings(TForm& form, const std::vector<std::pair<std::string, std::string>>& allowed) {
    // The map is ordered by name, so each pair is named in name order; "PageControl1" sorts before
    // "chbWarlords" because upper-case letters come before lower-case ones.
    std::vector<std::string> found;
    auto controls = ControlsOf(form);
    for (auto a = controls.begin(); a != controls.end(); ++a) {
        for (auto b = std::next(a); b != controls.end(); ++b) {
            // Only siblings are compared, since a child always lies inside its parent.
            if (GetParent(a->second->Handle()) != GetParent(b->second->Handle()))
                continue;
            // Hidden controls are skipped, so controls on pages not on show are left out of the
            // comparison.
            if (!IsWindowVisible(a->second->Handle()) || !IsWindowVisible(b->second->Handle()))
                continue;
            RECT ra, rb, both;
            GetWindowRect(a->second->Handle(), &ra);
            GetWindowRect(b->second->Handle(), &rb);
            // IntersectRect reports no intersection when the rectangles only touch, since the
            // right and bottom edges are exclusive.
            if (!IntersectRect(&both, &ra, &rb))
                continue;
            const std::pair<std::string, std::string> pair{a->first, b->first};
            if (std::find(allowed.begin(), allowed.end(), pair) == allowed.end())
                found.push_back(a->first + " / " + b->first);
        }
    }
    return found;
}

} // namespace

// A control covered by a sibling cannot be seen or clicked by the user.
TEST_F(MainWindowTest, NoControlCoversAnother) {
    // The dialog is shown so its controls count as visible, then hidden again before the main
    // window is checked.
    CreateForms();
    OptionsWindow()->Show();
    EXPECT_EQ(OverlappingSiblings(*OptionsWindow(), {}), std::vector<std::string>{});
    OptionsWindow()->Hide();
    // The Warlords box is meant to sit on the tab row of the page control.
    EXPECT_EQ(OverlappingSiblings(*MainWindow(), {{"PageControl1", "chbWarlords"}}),
              std::vector<std::string>{});
}
