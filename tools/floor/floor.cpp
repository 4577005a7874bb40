// The floor for start-up: a program with no logic that makes every control
// of Korvanta's main window (all its tabs) and of its options dialog
// (hidden), with the same layer, manifest and theme, shows the main window
// and waits. Built with FLOOR_SEEN, it makes only what Korvanta's window
// shows at start: the first tab's controls and the rows around the tabs.
#include "ui/TApplication.h"
#include "ui/TButton.h"
#include "ui/TCSpinEdit.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TPageControl.h"
#include "ui/TSpeedButton.h"
#include "ui/TTabSheet.h"
#include "ui/TToolTip.h"
#include <initializer_list>
#include <memory>

namespace {

using Style = TComboBoxStyle;

// Adds the items in the order given, then selects index 0, so the box shows its first entry
// instead of blank text; the selection has to come after the adds, since before them the list has
// no index 0.
void Fill(TComboBox& box, std::initializer_list<const char*> items) {
    for (const char* item : items)
        box.Items().Add(item);
    box.SetItemIndex(0);
}

// C++ builds members in declaration order, after the TForm base, so each parent (the form,
// PageControl1, a tab sheet, a group box) exists before every control that takes it by reference;
// moving a child's line above its parent's would hand it an object not yet constructed.
struct FloorMain : TForm {
    // The rectangles that follow read as left, top, width, height: cbProfile starts at 51, just
    // past lbProfile's 0 + 48, and sbSaveProfile's 442 + 23 ends at 465, the width given to
    // PageControl1.
    FloorMain() : TForm("frmMain", "Korvanta floor", 468, 327, TBorderStyle::Single) {}
    TLabel lbProfile{*this, "lbProfile", {0, 8, 48, 13}, "Profile"};
    TComboBox cbProfile{*this, "cbProfile", {51, 5, 385, 21}, Style::DropDown};
    TSpeedButton sbSaveProfile{*this, "sbSaveProfile", {442, 4, 23, 22}, "Save profile"};
    // PageControl1 starts at y 32, below the profile row (cbProfile spans 5 to 26), and its 265 of
    // height ends at 297, above the bottom row of buttons at 303.
    TPageControl PageControl1{*this, "PageControl1", {0, 32, 465, 265}};
    // TabSheet1 is made first of the three sheets, and its controls are made in both builds, so it
    // is the page whose contents the FLOOR_SEEN build keeps.
    TTabSheet TabSheet1{PageControl1, "TabSheet1", "Settings"};
    TGroupBox gbMain{TabSheet1, "gbMain", {3, 3, 253, 94}, "Main"};
    TLabel lbLanguage{gbMain, "lbLanguage", {8, 46, 102, 13}, "Language"};
    TComboBox cbLanguage{gbMain, "cbLanguage", {114, 43, 131, 21}, Style::DropDownList};
    TLabel lbMod{gbMain, "lbMod", {8, 20, 102, 13}, "Mod"};
    TComboBox cbMod{gbMain, "cbMod", {114, 17, 131, 21}, Style::DropDownList};
    TCheckBox chbOffRus{gbMain, "chbOffRus", {8, 70, 237, 17}, "Switch off the Russian texts"};
    TGroupBox gbAutosave{TabSheet1, "gbAutosave", {262, 3, 192, 65}, "Autosave"};
    TLabel lbInterval{gbAutosave, "lbInterval", {8, 41, 100, 13}, "Interval"};
    TCSpinEdit seAutoSaveInterval{gbAutosave, "seAutoSaveInterval", {112, 38, 72, 21}, 0, 65536, 4};
    TLabel lbMaxCount{gbAutosave, "lbMaxCount", {8, 18, 100, 13}, "Max. count"};
    TCSpinEdit seAutoSaveMax{gbAutosave, "seAutoSaveMax", {112, 15, 72, 21}, 0, 65536, 5};
    TGroupBox gbMiscellaneous{TabSheet1, "gbMiscellaneous", {262, 74, 192, 135}, "Miscellaneous"};
    TCheckBox chbIntro{gbMiscellaneous, "chbIntro", {8, 18, 176, 17}, "Intro"};
    TCheckBox chbNumLock{gbMiscellaneous, "chbNumLock", {8, 40, 176, 17}, "Num Lock"};
    TCheckBox chbFlyingCamera{gbMiscellaneous, "chbFlyingCamera", {8, 62, 176, 17}, "Flying camera"};
    TCheckBox chbMemSaver{gbMiscellaneous, "chbMemSaver", {8, 84, 176, 17}, "Memory saver"};
    TGroupBox gbGraphic{TabSheet1, "gbGraphic", {3, 103, 253, 106}, "Graphics"};
    TCheckBox chbFullScreen{gbGraphic, "chbFullScreen", {8, 37, 237, 17}, "Full screen"};
    TLabel lbResolution{gbGraphic, "lbResolution", {8, 17, 102, 13}, "Resolution"};
    TComboBox cbResolution{gbGraphic, "cbResolution", {114, 14, 131, 21}, Style::DropDownList};
    TLabel lbFrameCap{gbGraphic, "lbFrameCap", {8, 59, 102, 13}, "Frame rate cap"};
    TComboBox cbFrameCap{gbGraphic, "cbFrameCap", {114, 56, 131, 21}, Style::DropDownList};
    TLabel lbSSFormat{gbGraphic, "lbSSFormat", {8, 83, 102, 13}, "Screenshots"};
    TComboBox cbSSFormat{gbGraphic, "cbSSFormat", {114, 80, 131, 21}, Style::DropDownList};
    // The saves-folder row sits on TabSheet1 itself rather than in a group box, below gbGraphic
    // and gbMiscellaneous, both of which end at y 209.
    TComboBox cbPathToSaves{TabSheet1, "cbPathToSaves", {176, 215, 249, 21}, Style::DropDown};
    TCheckBox chbPathToSaves{TabSheet1, "chbPathToSaves", {3, 217, 167, 17}, "Save folder"};
    TSpeedButton sbBrowsePTS{TabSheet1, "sbBrowsePTS", {431, 215, 23, 22}, "Choose the saves folder"};
    // TabSheet2 and TabSheet3 are made in both builds, so the row of tab headers looks the same in
    // each; only their contents depend on FLOOR_SEEN.
    TTabSheet TabSheet2{PageControl1, "TabSheet2", "Game"};
    TTabSheet TabSheet3{PageControl1, "TabSheet3", "Modding"};
#ifndef FLOOR_SEEN
    // Everything from here to the matching endif belongs to the tabs that are not shown at start,
    // and is left out when FLOOR_SEEN is defined.
    TGroupBox gbGame{TabSheet2, "gbGame", {3, 3, 253, 202}, "Game"};
    TLabel lbMap{gbGame, "lbMap", {8, 45, 102, 13}, "Map"};
    TComboBox cbMap{gbGame, "cbMap", {114, 42, 131, 21}, Style::DropDownList};
    TLabel lbSize{gbGame, "lbSize", {8, 71, 102, 13}, "Size"};
    TComboBox cbWorldSize{gbGame, "cbWorldSize", {114, 68, 131, 21}, Style::DropDownList};
    TLabel lbClimate{gbGame, "lbClimate", {8, 97, 102, 13}, "Climate"};
    TComboBox cbClimate{gbGame, "cbClimate", {114, 94, 131, 21}, Style::DropDownList};
    TLabel lbSeaLevel{gbGame, "lbSeaLevel", {8, 123, 102, 13}, "Sea level"};
    TComboBox cbSeaLevel{gbGame, "cbSeaLevel", {114, 120, 131, 21}, Style::DropDownList};
    TLabel lbEra{gbGame, "lbEra", {8, 149, 102, 13}, "Era"};
    TComboBox cbEra{gbGame, "cbEra", {114, 146, 131, 21}, Style::DropDownList};
    TLabel lbSpeed{gbGame, "lbSpeed", {8, 175, 102, 13}, "Speed"};
    TComboBox cbGameSpeed{gbGame, "cbGameSpeed", {114, 172, 131, 21}, Style::DropDownList};
    TCheckBox chbQuickStart{gbGame, "chbQuickStart", {8, 18, 237, 17}, "Quick start"};
    TGroupBox gbModdingSwitches{TabSheet3, "gbModdingSwitches", {3, 3, 451, 94}, "Switches"};
    TCheckBox chbWriteLogs{gbModdingSwitches, "chbWriteLogs", {8, 18, 212, 17}, "Write logs"};
    TCheckBox chbShowPythonErrors{
        gbModdingSwitches, "chbShowPythonErrors", {8, 40, 212, 17}, "Python errors"};
    TCheckBox chbNoCache{gbModdingSwitches, "chbNoCache", {8, 62, 212, 17}, "No cache"};
    TCheckBox chbCheatConsole{gbModdingSwitches, "chbCheatConsole", {228, 18, 215, 17}, "Cheat console"};
    TCheckBox chbNoMinSpecWarning{gbModdingSwitches, "chbNoMinSpecWarning", {228, 40, 215, 17}, "No warning"};
    TGroupBox gbModdingFiles{TabSheet3, "gbModdingFiles", {3, 103, 451, 104}, "Files"};
    TButton btClearCache{gbModdingFiles, "btClearCache", {8, 18, 140, 25}, "Clear cache"};
    TCheckBox chbClearCacheOnStart{gbModdingFiles, "chbClearCacheOnStart", {156, 22, 287, 17}, "On start"};
    TButton btOpenLogs{gbModdingFiles, "btOpenLogs", {8, 49, 140, 25}, "Open logs"};
    TLabel lbModdingReason{gbModdingFiles, "lbModdingReason", {156, 49, 287, 48}, "", true};
#endif
    // These two check boxes take the form, not the page control, as their parent, at y 33 beside
    // the tab headers, so they are made in both builds along with the bottom row below.
    TCheckBox chbWarlords{*this, "chbWarlords", {389, 33, 71, 17}, "Warlords"};
    TCheckBox chbBeyondTheSword{*this, "chbBeyondTheSword", {262, 33, 122, 17}, "Beyond the Sword"};
    TSpeedButton SpeedButton1{*this, "SpeedButton1", {0, 303, 23, 22}, "Options"};
    TButton sbContinue{*this, "sbContinue", {29, 303, 90, 22}, "Continue"};
    TLabel lbContinue{*this, "lbContinue", {125, 308, 282, 13}, "No saved game"};
    TSpeedButton sbCancel{*this, "sbCancel", {413, 303, 23, 22}, "Cancel"};
    TSpeedButton sbStart{*this, "sbStart", {442, 303, 23, 22}, "Start the game"};
    // Two tooltips are made on the form with no text of their own given here; they count toward
    // the controls the floor makes.
    TToolTip tipMod{*this, "tipMod"};
    TToolTip tipEditions{*this, "tipEditions"};
};

// The options dialog, with its own language box and path fields; it is built only when FLOOR_SEEN
// is undefined, and its combo box is never filled.
struct FloorOptions : TForm {
    FloorOptions() : TForm("frmOptions", "Options", 402, 273, TBorderStyle::Dialog) {}
    TLabel lbCivPath{*this, "lbCivPath", {8, 40, 121, 13}, "Civilization IV folder"};
    TEdit edCivDir{*this, "edCivDir", {133, 37, 185, 21}};
    TButton btnBrowseCivDir{*this, "btnBrowseCivDir", {324, 35, 75, 25}, "Browse..."};
    TButton btnSave{*this, "btnSave", {243, 244, 75, 25}, "Save"};
    TButton btnCancle{*this, "btnCancle", {324, 244, 75, 25}, "Cancel"};
    TCheckBox chbAssoc{*this, "chbAssoc", {9, 248, 224, 17}, "Associate with saved games"};
    TLabel lbLanguage{*this, "lbLanguage", {8, 6, 60, 13}, "Language"};
    TComboBox cbLanguage{*this, "cbLanguage", {72, 3, 161, 21}, Style::DropDownList};
    TGroupBox gbIniPaths{*this, "gbIniPaths", {7, 64, 391, 81}, "Game settings files"};
    TLabel lbVanillaIniPath{gbIniPaths, "lbVanillaIniPath", {8, 19, 45, 13}, "Vanilla"};
    TLabel lbWarlordsIniPath{gbIniPaths, "lbWarlordsIniPath", {8, 47, 45, 13}, "Warlords"};
    TEdit edVanillaIniDir{gbIniPaths, "edVanillaIniDir", {57, 16, 245, 21}};
    TEdit edWarlordsIniDir{gbIniPaths, "edWarlordsIniDir", {57, 43, 245, 21}};
    TButton btnBrowseIni{gbIniPaths, "btnBrowseIni", {308, 14, 75, 25}, "Browse..."};
    TButton btnBrowseIniW{gbIniPaths, "btnBrowseIniW", {308, 41, 75, 25}, "Browse..."};
    TLabel lbBeyondTheSwordIniPath{
        gbIniPaths, "lbBeyondTheSwordIniPath", {8, 75, 45, 13}, "Beyond the Sword"};
    TEdit edBeyondTheSwordIniDir{gbIniPaths, "edBeyondTheSwordIniDir", {57, 71, 245, 21}};
    TButton btnBrowseIniB{gbIniPaths, "btnBrowseIniB", {308, 69, 75, 25}, "Browse..."};
    TLabel lbInstallation{*this, "lbInstallation", {8, 151, 391, 13}, "Installation"};
    // The one multi-line field, made read-only through TEditStyle::ReadOnlyLines; it is 72 high
    // against the 21 of the single-line edits.
    TEdit edInstallation{*this, "edInstallation", {7, 166, 391, 72}, TEditStyle::ReadOnlyLines};
    TToolTip tipPaths{*this, "tipPaths"};
};

} // namespace

// Order matters here: Application is initialized before any form is made, and each form is made
// before it is handed over.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Application->Initialize();
    Application->Title = "Korvanta floor";
    auto main = std::make_unique<FloorMain>();
    // The reference is taken before the move because main is empty afterwards; moving a unique_ptr
    // moves only the pointer, so m still refers to the same form object.
    FloorMain& m = *main;
    Application->Adopt(std::move(main));
    // The boxes are filled after the form is built; cbProfile, cbMod, cbPathToSaves and cbMap get
    // no items here and so start empty.
    Fill(m.cbLanguage, {"English", "French", "German", "Italian", "Spanish", "Russian"});
    Fill(m.cbResolution,
         {"[Default]", "1024 x 768", "1152 x 864", "1280 x 768", "1280 x 800", "1280 x 960", "1280 x 1024",
          "1360 x 768", "1600 x 900", "1600 x 1024", "1600 x 1200", "1920 x 1080", "1920 x 1200",
          "1920 x 1440", "1366 x 768", "2560 x 1080", "2560 x 1440", "3440 x 1440", "3840 x 2160"});
    Fill(m.cbFrameCap, {"No cap", "30", "60", "75", "120", "144"});
    Fill(m.cbSSFormat, {"JPG", "TGA", "BMP"});
#ifndef FLOOR_SEEN
    // These boxes exist only in the full build, so filling them needs the same guard as the
    // members they name.
    Fill(m.cbWorldSize, {"Random", "Duel", "Tiny", "Small", "Standard", "Large", "Huge"});
    Fill(m.cbClimate, {"Random", "Temperate", "Tropical", "Arid", "Rocky", "Cold"});
    Fill(m.cbSeaLevel, {"Random", "Low", "Medium", "High"});
    Fill(m.cbEra,
         {"Random", "Ancient", "Classical", "Medieval", "Renaissance", "Industrial", "Modern", "Future"});
    Fill(m.cbGameSpeed, {"Marathon", "Epic", "Normal", "Quick"});
#endif
    // The two edition check boxes are set bold after construction, in both builds.
    m.chbWarlords.SetBold(true);
    m.chbBeyondTheSword.SetBold(true);
#ifndef FLOOR_SEEN
    // Only the full build hands the options form to Application; the FLOOR_SEEN build makes no
    // options dialog at all.
    Application->Adopt(std::make_unique<FloorOptions>());
#endif
    // Run holds the thread in the message loop; 0 is returned whatever Run ends with.
    Application->Run();
    return 0;
}
