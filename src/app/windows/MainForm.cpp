/*
 * Runs the launcher's main window. The constructor builds every control, fills the fixed lists and
 * binds the handlers last. FormShow then applies the language, fills the profile, mod and map
 * lists, and shows either the game's settings file or the profile of a failed start. Choices
 * travel as PlayerChoices: ShownChoices reads them from the controls, and ShowChoices writes them
 * back. The Game and Modding tabs are made only when first shown, so gameValues_ and
 * moddingValues_ hold their values until then, and every routine that touches them checks IfMade.
 * Every start goes through StartGame, which plans the launch, asks its questions and closes the
 * window.
 */
#include "app/windows/MainForm.h"
#include "app/Version.h"
#include "app/game/Association.h"
#include "app/game/Discovery.h"
#include "app/game/Editions.h"
#include "app/game/GameConfig.h"
#include "app/game/GameRoot.h"
#include "app/game/InstallSearch.h"
#include "app/game/Installation.h"
#include "app/game/Launch.h"
#include "app/game/ModNeeds.h"
#include "app/game/Modding.h"
#include "app/game/RussianTexts.h"
#include "app/game/SavesFolder.h"
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "app/settings/Profiles.h"
#include "app/settings/SeedNotice.h"
#include "app/start/StartUp.h"
#include "app/windows/FrameCapList.h"
#include "app/windows/Glyphs.h"
#include "app/windows/OptionsForm.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using Style = TComboBoxStyle;

// The default argument type lets a braced list of literals be passed; any range of const char*
// works. The first entry ends up chosen.
template <class Items = std::initializer_list<const char*>>
void AddItems(TComboBox& box, const Items& items) {
    for (const char* item : items)
        box.Items().Add(item);
    box.SetItemIndex(0);
}

} // namespace

// Continue asks ShownContinuePlace for its place later. Its first place comes from the edition the
// window opens on, with no saves folder of the player's.
TfrmMain::TfrmMain(LauncherState state, StartUpPlan plan)
    : TForm("frmMain", std::string("Korvanta v.") + KorvantaVersion, 468, 327, TBorderStyle::Single),
      Continue(sbContinue, lbContinue, [this] { return ShownContinuePlace(); },
               ContinuePlaceOf(state.Install, plan.OpenEdition, "")),
      lbProfile(*this, "lbProfile", {0, 8, 48, 13}, ""),
      cbProfile(*this, "cbProfile", {51, 5, 385, 21}, Style::DropDown),
      sbSaveProfile(*this, "sbSaveProfile", {442, 4, 23, 22}, EnglishName(&TfrmMain::sbSaveProfile)),
      PageControl1(*this, "PageControl1", {0, 32, 465, 265}), TabSheet1(PageControl1, "TabSheet1", ""),
      gbMain(TabSheet1, "gbMain", {3, 3, 253, 94}, ""),
      lbLanguage(gbMain, "lbLanguage", {8, 46, 102, 13}, ""),
      cbLanguage(gbMain, "cbLanguage", {114, 43, 131, 21}, Style::DropDownList),
      lbMod(gbMain, "lbMod", {8, 20, 102, 13}, ""),
      cbMod(gbMain, "cbMod", {114, 17, 131, 21}, Style::DropDownList),
      chbOffRus(gbMain, "chbOffRus", {8, 70, 237, 17}, ""),
      gbAutosave(TabSheet1, "gbAutosave", {262, 3, 192, 65}, ""),
      lbInterval(gbAutosave, "lbInterval", {8, 41, 100, 13}, ""),
      seAutoSaveInterval(gbAutosave, "seAutoSaveInterval", {112, 38, 72, 21}, AutoSaveMin, AutoSaveMax, 4),
      lbMaxCount(gbAutosave, "lbMaxCount", {8, 18, 100, 13}, ""),
      seAutoSaveMax(gbAutosave, "seAutoSaveMax", {112, 15, 72, 21}, AutoSaveMin, AutoSaveMax, 5),
      gbMiscellaneous(TabSheet1, "gbMiscellaneous", {262, 74, 192, 135}, ""),
      chbIntro(gbMiscellaneous, "chbIntro", {8, 18, 176, 17}, ""),
      chbNumLock(gbMiscellaneous, "chbNumLock", {8, 40, 176, 17}, ""),
      chbFlyingCamera(gbMiscellaneous, "chbFlyingCamera", {8, 62, 176, 17}, ""),
      chbMemSaver(gbMiscellaneous, "chbMemSaver", {8, 84, 176, 17}, ""),
      gbGraphic(TabSheet1, "gbGraphic", {3, 103, 253, 106}, ""),
      chbFullScreen(gbGraphic, "chbFullScreen", {8, 37, 237, 17}, ""),
      lbResolution(gbGraphic, "lbResolution", {8, 17, 102, 13}, ""),
      cbResolution(gbGraphic, "cbResolution", {114, 14, 131, 21}, Style::DropDownList),
      lbFrameCap(gbGraphic, "lbFrameCap", {8, 59, 102, 13}, ""),
      cbFrameCap(gbGraphic, "cbFrameCap", {114, 56, 131, 21}, Style::DropDownList),
      lbSSFormat(gbGraphic, "lbSSFormat", {8, 83, 102, 13}, ""),
      cbSSFormat(gbGraphic, "cbSSFormat", {114, 80, 131, 21}, Style::DropDownList),
      cbPathToSaves(TabSheet1, "cbPathToSaves", {176, 215, 249, 21}, Style::DropDown),
      chbPathToSaves(TabSheet1, "chbPathToSaves", {3, 217, 167, 17}, ""),
      sbBrowsePTS(TabSheet1, "sbBrowsePTS", {431, 215, 23, 22}, EnglishName(&TfrmMain::sbBrowsePTS)),
      TabSheet2(PageControl1, "TabSheet2", ""), TabSheet3(PageControl1, "TabSheet3", ""),
      chbWarlords(*this, "chbWarlords", {389, 33, 71, 17}, "Warlords"),
      chbBeyondTheSword(*this, "chbBeyondTheSword", {262, 33, 122, 17}, "Beyond the Sword"),
      SpeedButton1(*this, "SpeedButton1", {0, 303, 23, 22}, EnglishName(&TfrmMain::SpeedButton1)),
      sbContinue(*this, "sbContinue", {29, 303, 90, 22}, ""),
      lbContinue(*this, "lbContinue", {125, 308, 282, 13}, ""),
      sbCancel(*this, "sbCancel", {413, 303, 23, 22}, EnglishName(&TfrmMain::sbCancel)),
      sbStart(*this, "sbStart", {442, 303, 23, 22}, EnglishName(&TfrmMain::sbStart)),
      FolderBrowser1("FolderBrowser1"), pmProfile("pmProfile"), tipMod(*this, "tipMod"),
      tipEditions(*this, "tipEditions"), tipContinue(*this, "tipContinue"),
      ProfileRow(cbProfile, pmProfile, LastSettingsText), gamePage_(TabSheet2),
      moddingPage_(TabSheet3, [this](TTabSheet& sheet) {
          // The places are worked out afresh each time the page asks, from the ini path, the
          // ticked edition and the saves box at that moment.
          return std::make_unique<TModdingPage>(sheet, [this] {
              ModdingPlaces places = ModdingPlacesOf(GameIniPath(), ChosenEdition(), ShownAltRoot());
              // A refused folder has no logs of its own, and My Games' are not its.
              if (chbPathToSaves.Checked() && !ShownSavesFolder().Usable())
                  places.LogsFolder.clear();
              return places;
          });
      }) {
    AddItems(cbLanguage, GameLanguages);
    // The first entry's text comes with the language.
    AddItems(cbResolution, {"", "1024 x 768", "1152 x 864", "1280 x 768", "1280 x 800", "1280 x 960",
                            "1280 x 1024", "1360 x 768", "1600 x 900", "1600 x 1024", "1600 x 1200",
                            "1920 x 1080", "1920 x 1200", "1920 x 1440"});
    // Today's screens after the rows of old, so a stored row keeps its meaning.
    for (const char* row : {"1366 x 768", "2560 x 1080", "2560 x 1440", "3440 x 1440", "3840 x 2160"})
        cbResolution.Items().Add(row);
    // The frame-cap list holds no cap and the usual caps; its first text comes with ApplyLanguage.
    FillFrameCaps(cbFrameCap);
    AddItems(cbSSFormat, ScreenShotFormats);

    // Defaults for a window that has read no settings yet; ShowChoices sets these boxes again.
    chbFullScreen.SetChecked(true);
    cbPathToSaves.SetEnabled(false);
    sbBrowsePTS.SetEnabled(false);
    chbWarlords.SetBold(true);
    chbBeyondTheSword.SetBold(true);
    chbBeyondTheSword.SetVisible(false);
    sbContinue.SetEnabled(false);

    // The keyboard reaches the picture buttons after every other control.
    for (TSpeedButton* button : {&sbStart, &sbCancel, &SpeedButton1, &sbSaveProfile, &sbBrowsePTS})
        button->MakeTabStop();
    EscapeCloses = true;

    // Each picture is painted by a Glyphs function at the button's size and state.
    sbSaveProfile.SetGlyph(PaintFloppyGlyph);
    sbBrowsePTS.SetGlyph(PaintFolderGlyph);
    SpeedButton1.SetGlyph(PaintToolsGlyph);
    sbCancel.SetGlyph(PaintCancelGlyph);
    sbStart.SetGlyph(PaintStartGlyph);

    // Handlers are bound only now, so building the window runs none of them.
    OnShow = [this](TControl* s) { FormShow(s); };
    OnClose = [this](TControl* s) { FormClose(s); };
    cbProfile.OnSelect = [this](TControl* s) { cbProfileSelect(s); };
    sbSaveProfile.OnClick = [this](TControl* s) { sbSaveProfileClick(s); };
    chbOffRus.OnClick = [this](TControl* s) { chbOffRusClick(s); };
    chbPathToSaves.OnClick = [this](TControl* s) { chbPathToSavesClick(s); };
    cbPathToSaves.OnSelect = [this](TControl* s) { cbPathToSavesSelect(s); };
    cbPathToSaves.OnChange = [this](TControl* s) { cbPathToSavesChange(s); };
    sbBrowsePTS.OnClick = [this](TControl* s) { sbBrowsePTSClick(s); };
    chbWarlords.OnClick = [this](TControl* s) { chbWarlordsClick(s); };
    chbBeyondTheSword.OnClick = [this](TControl* s) { chbBeyondTheSwordClick(s); };
    SpeedButton1.OnClick = [this](TControl* s) { SpeedButton1Click(s); };
    sbCancel.OnClick = [this](TControl* s) { sbCancelClick(s); };
    sbStart.OnClick = [this](TControl* s) { sbStartClick(s); };
    sbContinue.OnClick = [this](TControl* s) { sbContinueClick(s); };
    // The popup menu is shared by the profile box and the save button.
    pmProfile.Items = {
        {"miDeleteProfile", "Delete profile", false, [this](TControl* s) { miDeleteProfileClick(s); }},
        {"miCreateShortcut", "Create desktop shortcut", false,
         [this](TControl* s) { miCreateShortcutClick(s); }}};
    pmProfile.OnPopup = [this](TControl* s) { pmProfilePopup(s); };
    cbProfile.PopupMenu = &pmProfile;
    sbSaveProfile.PopupMenu = &pmProfile;
    tipMod.Add(cbMod, [this] { return ChosenModInfo(); });
    tipContinue.Add(lbContinue, [this] { return Continue.WholeText(); });
    tipEditions.Add(chbWarlords,
                    [this] { return EditionInstallationText(Install.InstallDir, Edition::Warlords); });
    tipEditions.Add(chbBeyondTheSword,
                    [this] { return EditionInstallationText(Install.InstallDir, Edition::BeyondTheSword); });
    // A Game page made on demand is filled at once from gameValues_.
    gamePage_.OnMade = [this](TGamePage& page) { ShowGamePageValues(page); };
    moddingPage_.OnMade = [this](TModdingPage& page) {
        page.ShowData(moddingValues_, false);
        // Each edit on the Modding page is written back into moddingValues_, so the stored values
        // follow the page.
        page.OnChange = [this, &page](TControl*) { page.ReadData(moddingValues_); };
    };

    // The state is taken after every control is built; FormShow reads these members.
    Install = std::move(state.Install);
    StoredEdition = state.StoredEdition;
    UiLanguage = std::move(state.Language);
    cbPathToSaves.Items().Assign(state.SaveFolders);
    plan_ = std::move(plan);
}

TfrmMain::~TfrmMain() = default;

// The page takes what the window holds for it, in the language in force.
void TfrmMain::ShowGamePageValues(TGamePage& page) {
    // captioned_ is set by ApplyLanguage. A page made before it ran gets its captions when
    // ApplyLanguage later reaches it through IfMade.
    if (captioned_)
        page.ApplyLanguage();
    // The maps go in first, so that Show can find the chosen map among them.
    page.cbMap.Items().Assign(gameValues_.Maps);
    page.Show(gameValues_);
}

ModsAndMaps TfrmMain::Listed() const {
    ModsAndMaps listed;
    const std::vector<std::string> mods = cbMod.Items().ToVector();
    if (!mods.empty())
        listed.Mods.assign(mods.begin() + 1, mods.end());
    // Taken from gameValues_, which holds the maps whether or not the Game page exists.
    listed.Maps = gameValues_.Maps;
    return listed;
}

ModdingSettings TfrmMain::ShownModding() const {
    ModdingSettings modding = moddingValues_;
    // The page, when made, holds newer edits than the stored copy.
    if (const TModdingPage* page = moddingPage_.IfMade())
        page->ReadData(modding);
    return modding;
}

void TfrmMain::ShowModding(const ModdingSettings& modding) {
    moddingValues_ = modding;
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowData(moddingValues_, page->ClearCacheOnStart());
}

// Read when the tip shows, so a list of thousands of mods costs nothing until then.
std::string TfrmMain::ChosenModInfo() const {
    // Position 0 is the no-mod row and -1 is nothing chosen; neither has mod info.
    if (cbMod.ItemIndex() <= 0)
        return std::string();
    return ModInfoText(ReadModInfo(GameDir(), cbMod.Text()));
}

TfrmOptions& TfrmMain::Options() {
    // The options window is made on first use. Its hooks call back into this window for saving,
    // browsing and hiding.
    if (!options_) {
        OptionsHooks hooks;
        hooks.Saving = [this](const LauncherOptions& edited, bool beyondTheSwordShown) {
            OptionsSaving(edited, beyondTheSwordShown);
        };
        hooks.Browsed = [this] { RefillIfFolderChanged(); };
        hooks.Hidden = [this] { OptionsHidden(); };
        options_ = std::make_unique<TfrmOptions>(std::move(hooks));
        // A window made after a language was applied would otherwise keep blank captions.
        if (captioned_)
            options_->ApplyLanguage();
    }
    return *options_;
}

void TfrmMain::FormShow(TControl*) {
    // The language goes first: NoModText and LastSettingsText must hold their texts before the
    // lists are filled and the profile box is set.
    ApplyLanguage(UiLanguage);
    // The edition is ticked before the lists are filled, so the mods and maps found are that
    // edition's.
    TickEdition(plan_.OpenEdition);
    ShowEditionBoxes();
    ProfileRow.Fill(TMemIniFile(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly));
    FillModAndMapLists();
    SaveFileToLoad = plan_.SaveFileToLoad;
    if (plan_.ProfileShownAfterFailure) {
        // A start that failed leaves its profile on show, to be put right.
        ShowProfile(plan_.ProfileShown);
        // Returning here skips reading the game's file, which would overwrite the profile just
        // shown.
        cbProfile.SetText(plan_.Profile);
        return;
    }
    cbProfile.SetText(LastSettingsText);
    // The file's settings are shown first. The save's mod then overrides the mod row, and the
    // Russian check adjusts the language the file chose.
    ReadGameIni();
    ShowSaveMod(plan_.SaveMod);
    DetectRussianTexts();
    if (plan_.OpenOptions)
        SpeedButton1Click(this);
}

void TfrmMain::FormClose(TControl*) {
    try {
        // The folders, the stored edition and the started edition are written as the window
        // closes; a failure throws Exception.
        StoreOnClose(cbPathToSaves.Items().ToVector(), StoredEdition, StartedEdition);
    } catch (const Exception& e) {
        // A started game must not be started again, so this close completes.
        if (GameStarted) {
            Application->ShowException(e);
            return;
        }
        const std::string question =
            Text("CloseWithoutSaving", "Close Korvanta without saving the list of save folders?");
        // A No answer throws EAbort out of the handler; a Yes returns, and the close goes on
        // without the list written.
        if (!Application->Ask(e.Message() + "\n\n" + question))
            throw EAbort();
    }
}

void TfrmMain::SpeedButton1Click(TControl*) {
    TfrmOptions& options = Options();
    // The main window stays disabled while the options are open; OptionsHidden enables it again.
    SetEnabled(false);
    // The folder whose mods are listed now, compared again once the options hide.
    listedGameDir_ = GameDir();
    options.Open({Install, UiLanguage, StoredAssociation()});
}

// The folder and the language are in force at once, even when a write then
// fails.
void TfrmMain::OptionsSaving(const LauncherOptions& edited, bool beyondTheSwordShown) {
    // The new language comes first, so the refill below uses the new NoModText.
    ApplyLanguage(edited.Language);
    Install = edited.Install;
    // A folder without Beyond the Sword has no box for it.
    if (ChosenEdition() == Edition::BeyondTheSword &&
        !IsInstalled(Install.InstallDir, Edition::BeyondTheSword))
        TickEdition(Edition::Base);
    ShowEditionBoxes();
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowPlaces();

    // wasAssociated comes back from storing the options; together with the box, it decides whether
    // the association is written.
    const bool wasAssociated = StoreLauncherOptions(edited, beyondTheSwordShown);
    // A box that stays cleared asks for nothing: the commands may be another
    // program's, or another copy of Korvanta's.
    if (edited.Associated || wasAssociated) {
        const std::string notice = WriteAssociation(edited.Associated, Install.InstallDir);
        if (!notice.empty())
            ShowMessage(notice);
    }

    // The profile box and the lists are redone for the new language and folder; listedGameDir_
    // then records the folder now listed.
    ProfileRow.Recaption();
    FillModAndMapLists();
    listedGameDir_ = GameDir();
    Continue.Follow();
}

void TfrmMain::OptionsHidden() {
    SetEnabled(true);
    // A Save that failed after taking the new folder or language leaves the
    // lists behind; the no-mod and last-settings captions are compared with
    // the members when the game starts and when a profile is chosen.
    if (ProfileRow.CaptionLags())
        ProfileRow.Recaption();
    const TStrings& mods = cbMod.Items();
    // A refill is needed when the folder changed, or when the first mod row no longer matches
    // NoModText because the language changed.
    if (GameDir() != listedGameDir_ || (mods.Count() > 0 && mods[0] != NoModText)) {
        listedGameDir_ = GameDir();
        FillModAndMapLists();
    }
}

void TfrmMain::RefillIfFolderChanged() {
    // Called while the options stay open, so the lists follow a newly browsed folder at once.
    if (GameDir() == listedGameDir_)
        return;
    listedGameDir_ = GameDir();
    FillModAndMapLists();
}

void TfrmMain::ReportGameNotFound() {
    ShowMessage(GameNotFoundMessage());
    // The options open so the player can set the game's folder.
    SpeedButton1Click(this);
}

void TfrmMain::sbCancelClick(TControl*) {
    Close();
}

void TfrmMain::chbOffRusClick(TControl*) {
    // With OffRus, the count leaves Russian out, so Russian's position is that count; with five
    // other languages, Russian is row 5.
    const int russian = GameLanguageCount(true);
    if (chbOffRus.Checked()) {
        // English is chosen before Russian's row goes, so the choice never points at the deleted
        // row.
        cbLanguage.SetItemIndex(0);
        // The guard leaves a list that holds no Russian row as it is.
        if (cbLanguage.Items().Count() > russian)
            cbLanguage.Items().Delete(russian);
    } else {
        // Before a number of the file's own, which the list shows last.
        cbLanguage.Items().Insert(russian, GameLanguages[russian]);
    }
}

Edition TfrmMain::ChosenEdition() const {
    return EditionTicked(chbWarlords.Checked(), chbBeyondTheSword.Checked());
}

void TfrmMain::TickEdition(Edition edition) {
    // ExpansionBoxClick returns at once while this flag is set, so the SetChecked calls here
    // refill nothing.
    tickingEdition_ = true;
    chbWarlords.SetChecked(edition == Edition::Warlords);
    chbBeyondTheSword.SetChecked(edition == Edition::BeyondTheSword);
    tickingEdition_ = false;
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowPlaces();
}

void TfrmMain::ShowEdition(Edition edition) {
    // An unchanged edition keeps the lists and their chosen mod untouched.
    if (edition == ChosenEdition())
        return;
    TickEdition(edition);
    FillModAndMapLists();
    Continue.Follow();
}

void TfrmMain::ShowEditionBoxes() {
    chbBeyondTheSword.SetVisible(IsInstalled(Install.InstallDir, Edition::BeyondTheSword));
}

// One expansion at a time: ticking one clears the other, and the lists are
// refilled once for the click, not again for the box it cleared.
void TfrmMain::ExpansionBoxClick(TCheckBox& box, TCheckBox& other) {
    if (tickingEdition_)
        return;
    // Only the other box is cleared; the clicked one keeps what the player gave it.
    if (box.Checked() && other.Checked()) {
        tickingEdition_ = true;
        other.SetChecked(false);
        tickingEdition_ = false;
    }
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowPlaces();
    FillModAndMapLists();
    Continue.Follow();
}

void TfrmMain::chbWarlordsClick(TControl*) {
    ExpansionBoxClick(chbWarlords, chbBeyondTheSword);
}

void TfrmMain::chbBeyondTheSwordClick(TControl*) {
    ExpansionBoxClick(chbBeyondTheSword, chbWarlords);
}

void TfrmMain::chbPathToSavesClick(TControl*) {
    const bool on = chbPathToSaves.Checked();
    // The folder box and its browse button are usable only while the tick is on.
    cbPathToSaves.SetEnabled(on);
    sbBrowsePTS.SetEnabled(on);
    Continue.Follow();
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowPlaces();
}

void TfrmMain::sbBrowsePTSClick(TControl*) {
    FolderBrowser1.Folder = cbPathToSaves.Text();
    FolderBrowser1.Title = chbPathToSaves.Caption();
    if (!FolderBrowser1.Execute())
        return;
    // A folder already listed is not added twice.
    if (cbPathToSaves.Items().IndexOf(FolderBrowser1.Folder) < 0)
        cbPathToSaves.Items().Add(FolderBrowser1.Folder);
    cbPathToSaves.SetText(FolderBrowser1.Folder);
    Continue.Follow();
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowPlaces();
}

// Choosing a folder from the list only puts it into the box; re-applying the
// profile named in the profile box here would throw the choice away.
void TfrmMain::cbPathToSavesSelect(TControl*) {
    const int index = cbPathToSaves.ItemIndex();
    // With no row chosen (-1), the box's text is left as it is.
    if (index >= 0)
        cbPathToSaves.SetText(cbPathToSaves.Items()[index]);
    Continue.Follow();
    if (TModdingPage* page = moddingPage_.IfMade())
        page->ShowPlaces();
}

void TfrmMain::cbPathToSavesChange(TControl*) {
    // Typing follows after a pause, not at each keystroke.
    Continue.FollowAfterPause();
}

PlayerChoices TfrmMain::ShownChoices() const {
    PlayerChoices c;
    c.GameEdition = ChosenEdition();
    const int mod = cbMod.ItemIndex();
    // Row 0 means no mod and is sent as an empty name. A higher row sends its text, and no row
    // sends none.
    c.Mod = mod == 0  ? std::optional<std::string>(std::string())
            : mod > 0 ? std::optional<std::string>(cbMod.Text())
                      : std::nullopt;
    c.Language = cbLanguage.ItemIndex();
    c.OffRus = chbOffRus.Checked();
    c.Resolution = cbResolution.ItemIndex();
    c.FullScreen = chbFullScreen.Checked();
    c.AutoSaveMax = seAutoSaveMax.Value();
    c.AutoSaveInterval = seAutoSaveInterval.Value();
    c.Intro = chbIntro.Checked();
    c.NumLock = chbNumLock.Checked();
    c.FlyingCamera = chbFlyingCamera.Checked();
    c.MemSaver = chbMemSaver.Checked();
    c.SSFormat = cbSSFormat.ItemIndex();
    c.FrameCap = ShownFrameCap(cbFrameCap);
    c.PathToSaves = chbPathToSaves.Checked();
    c.SavesFolder = cbPathToSaves.Text();
    const TGamePage* page = gamePage_.IfMade();
    // A page that is made holds the latest values; otherwise gameValues_ stands in for it.
    const GamePageValues game = page ? page->Shown() : gameValues_;
    c.Map = game.Map;
    std::copy(std::begin(game.Lists), std::end(game.Lists), c.Lists);
    c.QuickStart = game.QuickStart;
    c.Modding = ShownModding();
    c.Own = own_;
    for (GameList list : GameLists)
        c.Own.Names[static_cast<int>(list)] = game.OwnNames[static_cast<int>(list)];
    return c;
}

void TfrmMain::ShowChoices(const PlayerChoices& c) {
    // The inverse of ShownChoices: an empty name chooses row 0, and none chooses nothing.
    cbMod.SetItemIndex(c.Mod ? (c.Mod->empty() ? 0 : cbMod.Items().IndexOf(*c.Mod)) : -1);
    own_ = c.Own;
    const std::optional<int>& language = c.Own.Language;
    // The language list is as long as the chosen Russian setting allows; the file's own number,
    // shown as text, sits after it.
    ShowOwnEntry(cbLanguage, GameLanguageCount(chbOffRus.Checked()),
                 language ? std::optional<std::string>(std::to_string(*language)) : std::nullopt, c.Language);
    const std::optional<std::pair<int, int>>& screen = c.Own.Resolution;
    // An own resolution is shown as its width and height, for example 1280 x 720, after the listed
    // rows.
    ShowOwnEntry(cbResolution, ResolutionRows(),
                 screen ? std::optional<std::string>(std::to_string(screen->first) + " x " +
                                                     std::to_string(screen->second))
                        : std::nullopt,
                 c.Resolution);
    chbFullScreen.SetChecked(c.FullScreen);
    seAutoSaveMax.SetValue(c.AutoSaveMax);
    seAutoSaveInterval.SetValue(c.AutoSaveInterval);
    chbIntro.SetChecked(c.Intro);
    chbNumLock.SetChecked(c.NumLock);
    chbFlyingCamera.SetChecked(c.FlyingCamera);
    chbMemSaver.SetChecked(c.MemSaver);
    ShowOwnEntry(cbSSFormat, ScreenShotFormatCount(), c.Own.SSFormat, c.SSFormat);
    ShowFrameCap(cbFrameCap, c.FrameCap);
    chbPathToSaves.SetChecked(c.PathToSaves);
    // The folder box's state follows the tick, as chbPathToSavesClick would set it.
    cbPathToSaves.SetEnabled(c.PathToSaves);
    sbBrowsePTS.SetEnabled(c.PathToSaves);
    cbPathToSaves.SetText(c.SavesFolder);
    // Stored even when the page is made, so a page made later or shown again has them.
    GamePageValues& v = gameValues_;
    v.Map = c.Map;
    std::copy(std::begin(c.Lists), std::end(c.Lists), v.Lists);
    v.QuickStart = c.QuickStart;
    std::copy(std::begin(c.Own.Names), std::end(c.Own.Names), v.OwnNames);
    if (TGamePage* page = gamePage_.IfMade())
        page->Show(v);
    ShowModding(c.Modding);
}

GameSettings TfrmMain::ShownGameSettings() const {
    return GameSettingsOf(ShownChoices());
}

void TfrmMain::ShowGameSettings(const GameSettings& settings) {
    // Starting from what is shown keeps every choice the settings file does not name; the listed
    // mods and maps go into the merge.
    PlayerChoices choices = ShownChoices();
    TakeGameSettings(choices, settings, Listed());
    ShowChoices(choices);
}

ProfileSettings TfrmMain::ShownProfile() const {
    return ProfileOf(ShownChoices(), NoModText);
}

void TfrmMain::ShowProfile(const ProfileSettings& profile) {
    // Their handlers reset the game language and refill the mod and map
    // lists, so they go first and the profile's own choices survive.
    chbOffRus.SetChecked(profile.OffRus);
    ShowEdition(profile.ChosenEdition());
    PlayerChoices choices = ShownChoices();
    TakeProfile(choices, profile, Listed(), IsNoModText);
    ShowChoices(choices);
    // The Continue line follows the new edition and saves folder.
    Continue.Follow();
}

void TfrmMain::ReadGameIni() {
    GameSettings settings;
    // The file the next start writes, so the window shows what the game will use.
    const std::string shown = ShownIniPath(GameIniPath(), ShownAltRoot());
    settings.Load(TMemIniFile(shown, IniEncoding::Ansi, IniAccess::ReadOnly));
    ShowGameSettings(settings);
}

void TfrmMain::FillModAndMapLists() {
    ModsAndMaps found = Discovery(GameDir());
    // The no-mod row goes first, which puts each mod one row lower; Listed takes that row off
    // again.
    found.Mods.insert(found.Mods.begin(), NoModText);
    cbMod.Items().Assign(found.Mods);
    cbMod.SetItemIndex(0);
    gameValues_.Maps = std::move(found.Maps);
    // The first map is chosen, or none when no map was found.
    gameValues_.Map =
        gameValues_.Maps.empty() ? std::nullopt : std::optional<std::string>(gameValues_.Maps[0]);
    if (TGamePage* page = gamePage_.IfMade()) {
        page->cbMap.Items().Assign(gameValues_.Maps);
        // A made page shows the new maps at once, starting on the first.
        page->cbMap.SetItemIndex(0);
    }
}

void TfrmMain::LoadProfile(const std::string& name) {
    ProfileSettings settings;
    settings.Load(TMemIniFile(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly), name);
    ShowProfile(settings);
}

void TfrmMain::SaveProfile(const std::string& name) {
    // The name enters the profile row before the file is written.
    ProfileRow.Add(name);
    TMemIniFile ini(ProfilesIniPath());
    ShownProfile().Save(ini, name);
    // Nothing reaches the disk until UpdateFile.
    ini.UpdateFile();
}

void TfrmMain::DetectRussianTexts() {
    if (HasRussianTexts(GameDir()))
        return;
    // The tick takes Russian out of the list and would choose English; a
    // language the file chose stays chosen, so that its line is not rewritten.
    const int shown = cbLanguage.ItemIndex();
    const int russian = GameLanguageCount(true);
    chbOffRus.SetEnabled(false);
    chbOffRus.SetChecked(true);
    // Rows after Russian's move up one once it goes. With Russian at 5, a shown 6 becomes 5; a
    // shown 5, Russian itself, stays on the English that the tick chose.
    if (shown != russian)
        cbLanguage.SetItemIndex(shown > russian ? shown - 1 : shown);
}

void TfrmMain::sbSaveProfileClick(TControl*) {
    // When NameToSave gives no name, nothing is saved.
    if (const std::optional<std::string> name = ProfileRow.NameToSave())
        SaveProfile(*name);
}

void TfrmMain::cbProfileSelect(TControl*) {
    const std::string name = cbProfile.Text();
    // The last-settings row rereads the game's file; any other name loads that profile.
    if (name == LastSettingsText)
        ReadGameIni();
    else
        LoadProfile(name);
}

void TfrmMain::sbStartClick(TControl*) {
    // A save set by the start-up plan or by StartWithSave takes precedence over a plain start.
    if (!SaveFileToLoad.empty())
        StartWithSave(SaveFileToLoad);
    else
        StartGame(ShownChoices());
}

// A folder typed a moment ago may not be listed yet: the save is taken for
// what the boxes show now, from the folder the start then passes.
void TfrmMain::sbContinueClick(TControl*) {
    if (const std::optional<SavedGame>& save = Continue.SaveNow())
        StartWithSave(save->Path);
}

void TfrmMain::StartWithSave(std::string path) {
    const SaveStart save = PlanSaveStart(path, Install.InstallDir);
    // Whatever the boxes show, the edition that wrote the save starts. A
    // header not trusted only chose the edition the window opened on.
    if (save.Mod && save.SaveEdition && *save.SaveEdition != ChosenEdition()) {
        TickEdition(*save.SaveEdition);
        ShowEditionBoxes();
        FillModAndMapLists();
        Continue.Follow();
    }
    if (!save.Refusal.empty()) {
        ShowMessage(save.Refusal);
        return;
    }
    // The save's mod is shown and also put into the choices, which were read before it was shown.
    ShowSaveMod(save.Mod);
    PlayerChoices choices = ShownChoices();
    TakeSaveMod(choices, save.Mod);
    // Kept so PlanLaunch passes the save to the game.
    SaveFileToLoad = path;
    StartGame(choices);
}

void TfrmMain::ShowSaveMod(const std::optional<std::string>& mod) {
    if (mod)
        cbMod.SetItemIndex(mod->empty() ? 0 : cbMod.Items().IndexOf(*mod));
}

GivenFolder TfrmMain::ShownSavesFolder() const {
    return CheckSavesFolder(cbPathToSaves.Text());
}

std::string TfrmMain::ShownAltRoot() const {
    if (!chbPathToSaves.Checked())
        return {};
    const GivenFolder folder = ShownSavesFolder();
    // An unusable folder gives no alternate root, as an unticked box does.
    return folder.Usable() ? folder.Path() : std::string();
}

// The same check as the start's, so the line never names a save that the start would not load.
ContinuePlace TfrmMain::ShownContinuePlace() const {
    if (chbPathToSaves.Checked()) {
        const GivenFolder folder = ShownSavesFolder();
        if (!folder.Usable())
            return {std::string(), ChosenEdition(), SavesFolderRefusal(folder)};
        return ContinuePlaceOf(Install, ChosenEdition(), folder.Path());
    }
    return ContinuePlaceOf(Install, ChosenEdition(), std::string());
}

void TfrmMain::StartGame(const PlayerChoices& choices) {
    if (!Install.GameFound()) {
        ReportGameNotFound();
        return;
    }
    LaunchPlan plan = PlanLaunch(Install, choices, SaveFileToLoad);
    const TModdingPage* modding = moddingPage_.IfMade();
    // The cache is cleared only when the Modding page exists and its tick asks for it.
    plan.ClearCache = modding && modding->ClearCacheOnStart();
    // The saves-folder question comes before the start question; any No stops the start.
    for (const std::string& question : {SavesFolderQuestion(plan), StartQuestion(plan)})
        if (!question.empty() && !Application->Ask(question))
            return;
    LaunchGameTellingOnce(plan, ShowMessage);
    // GameStarted lets FormClose finish even when storing fails, so the game is not started again.
    GameStarted = true;
    StartedEdition = plan.GameEdition;
    Close();
}

void TfrmMain::pmProfilePopup(TControl*) {
    ProfileRow.MenuPopup();
}

void TfrmMain::miDeleteProfileClick(TControl*) {
    ProfileRow.DeleteChosen();
}

void TfrmMain::miCreateShortcutClick(TControl*) {
    ProfileRow.CreateShortcutToChosen();
}
