#pragma once
#include "app/settings/Choices.h"
#include "app/game/Editions.h"
#include "app/game/GameConfig.h"
#include "app/game/SaveGame.h"
#include "app/settings/LauncherConfig.h"
#include "app/settings/Profiles.h"
#include "app/start/StartUp.h"
#include "app/windows/ContinueRow.h"
#include "app/windows/GamePage.h"
#include "app/windows/ModdingPage.h"
#include "app/windows/ProfileRow.h"
#include "platform/GivenFolder.h"
#include "ui/TButton.h"
#include "ui/TCSpinEdit.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TFolderBrowser.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TLazyPage.h"
#include "ui/TPageControl.h"
#include "ui/TPopupMenu.h"
#include "ui/TSpeedButton.h"
#include "ui/TTabSheet.h"
#include "ui/TToolTip.h"
#include <memory>
#include <optional>
#include <string>

class TfrmOptions;

// The main window. Members are declared in creation order, which is the
// keyboard order within each parent. The Game tab's controls are made when
// that tab first shows, the options dialog when first opened.
class TfrmMain : public TForm {
  public:
    // The window opens on what start-up read and on what the command line
    // left to show; it is shown by the caller, which runs FormShow.
    TfrmMain(LauncherState state, StartUpPlan plan);
    ~TfrmMain() override;

    // Declared before the controls: Continue's first listing starts before
    // they are made and runs beside their making.
    TContinueRow Continue;

    TLabel lbProfile;
    TComboBox cbProfile;
    TSpeedButton sbSaveProfile;
    TPageControl PageControl1;
    TTabSheet TabSheet1;
    TGroupBox gbMain;
    TLabel lbLanguage;
    TComboBox cbLanguage;
    TLabel lbMod;
    TComboBox cbMod;
    TCheckBox chbOffRus;
    TGroupBox gbAutosave;
    TLabel lbInterval;
    TCSpinEdit seAutoSaveInterval;
    TLabel lbMaxCount;
    TCSpinEdit seAutoSaveMax;
    TGroupBox gbMiscellaneous;
    TCheckBox chbIntro;
    TCheckBox chbNumLock;
    TCheckBox chbFlyingCamera;
    TCheckBox chbMemSaver;
    TGroupBox gbGraphic;
    TCheckBox chbFullScreen;
    TLabel lbResolution;
    TComboBox cbResolution;
    TLabel lbFrameCap;
    TComboBox cbFrameCap;
    TLabel lbSSFormat;
    TComboBox cbSSFormat;
    TComboBox cbPathToSaves;
    TCheckBox chbPathToSaves;
    TSpeedButton sbBrowsePTS;
    TTabSheet TabSheet2;
    TTabSheet TabSheet3;
    TCheckBox chbWarlords;
    TCheckBox chbBeyondTheSword;
    TSpeedButton SpeedButton1;
    TButton sbContinue;
    TLabel lbContinue;
    TSpeedButton sbCancel;
    TSpeedButton sbStart;
    TFolderBrowser FolderBrowser1;
    TPopupMenu pmProfile;
    // What the chosen mod says it is, over the mod list.
    TToolTip tipMod;
    // What each edition is, over its box.
    TToolTip tipEditions;
    // Continue's line whole, when it is shortened.
    TToolTip tipContinue;
    TProfileRow ProfileRow;

    // The base folder and each edition's settings file; the boxes choose the
    // edition, whose folder and file follow.
    InstallState Install;
    std::string GameDir() const { return Install.GameDir(ChosenEdition()); }
    const std::string& GameIniPath() const { return Install.IniOf(ChosenEdition()); }
    std::string SaveFileToLoad;
    std::string NoModText;
    std::string LastSettingsText;
    std::string UiLanguage;
    // Set once the launch has started the game: the close that follows must
    // end Korvanta whatever happens, so the game is never started twice.
    bool GameStarted = false;
    // What Korvanta.ini names as the edition last started (none: the base
    // game), and what the launch started.
    std::optional<Edition> StoredEdition;
    std::optional<Edition> StartedEdition;

    // The Game tab's controls, made now if they were not.
    TGamePage& Game() { return gamePage_.Get(); }
    bool GamePageMade() const { return gamePage_.IfMade() != nullptr; }
    // The Modding tab's controls, made now if they were not.
    TModdingPage& Modding() { return moddingPage_.Get(); }
    bool ModdingPageMade() const { return moddingPage_.IfMade() != nullptr; }
    // The options dialog, made the first time it is needed.
    TfrmOptions& Options();
    bool OptionsMade() const { return options_ != nullptr; }
    // Puts the language in force and captions the window (and the options
    // dialog, once made) in it.
    void ApplyLanguage(const std::string& language);

    Edition ChosenEdition() const;
    // Ticks the edition's box and clears the other without refilling the lists.
    void TickEdition(Edition edition);
    // The Beyond the Sword box is there only while the install folder holds that edition.
    void ShowEditionBoxes();

    // The controls as the player's choices, and back. The edition boxes and
    // the translation box are not set here: their handlers refill the lists,
    // so what changes them shows them first.
    PlayerChoices ShownChoices() const;
    void ShowChoices(const PlayerChoices& choices);
    // The same through the choices: the game's settings and a profile.
    GameSettings ShownGameSettings() const;
    void ShowGameSettings(const GameSettings& settings);
    ProfileSettings ShownProfile() const;
    void ShowProfile(const ProfileSettings& settings);
    // The saves folder box's text, checked as the start checks it.
    GivenFolder ShownSavesFolder() const;
    // The saves folder the game is to take as its root: empty while the box
    // is clear or its folder is refused.
    std::string ShownAltRoot() const;
    // Where the boxes say Continue looks.
    ContinuePlace ShownContinuePlace() const;
    // Starts the game on a save, in the save's edition with its mod; a save
    // whose mod is missing starts nothing and says so. A copy, since the
    // edition's change lists Continue again and replaces the save it shows.
    void StartWithSave(std::string path);
    // The game is not found: says so and opens the options.
    void ReportGameNotFound();

    // The chosen edition's game ini into the controls.
    void ReadGameIni();
    // The mod and map lists of GameDir, each on its first entry.
    void FillModAndMapLists();
    void LoadProfile(const std::string& name);
    // The profile's list entry and its keys in one write.
    void SaveProfile(const std::string& name);
    // Without the translation the box is ticked and greyed.
    void DetectRussianTexts();

    void FormShow(TControl* Sender);
    void FormClose(TControl* Sender);
    void SpeedButton1Click(TControl* Sender);
    void sbCancelClick(TControl* Sender);
    void chbOffRusClick(TControl* Sender);
    void chbWarlordsClick(TControl* Sender);
    void chbBeyondTheSwordClick(TControl* Sender);
    void chbPathToSavesClick(TControl* Sender);
    void sbBrowsePTSClick(TControl* Sender);
    void cbPathToSavesSelect(TControl* Sender);
    // Typing in the box: Continue follows once the typing pauses.
    void cbPathToSavesChange(TControl* Sender);
    void cbProfileSelect(TControl* Sender);
    void sbSaveProfileClick(TControl* Sender);
    void sbStartClick(TControl* Sender);
    void sbContinueClick(TControl* Sender);
    void pmProfilePopup(TControl* Sender);
    void miDeleteProfileClick(TControl* Sender);
    void miCreateShortcutClick(TControl* Sender);

  private:
    // A picture button's name for screen readers before a language is applied.
    static std::string EnglishName(TSpeedButton TfrmMain::*button);
    void ExpansionBoxClick(TCheckBox& box, TCheckBox& other);
    // Starts the game with these choices, then closes.
    void StartGame(const PlayerChoices& choices);
    // What the options dialog hands back.
    void OptionsSaving(const LauncherOptions& edited, bool beyondTheSwordShown);
    void OptionsHidden();
    // Browsing applies nothing yet, so the lists (and the mod and map chosen
    // in them) stay unless the folder has moved since they were filled.
    void RefillIfFolderChanged();
    // The edition's boxes, with the lists refilled when it changes.
    void ShowEdition(Edition edition);
    // The mods and maps the lists offer, the no-mod entry left out.
    ModsAndMaps Listed() const;
    void ShowGamePageValues(TGamePage& page);
    // The modding boxes as the window holds them, read from the page when it is made.
    ModdingSettings ShownModding() const;
    void ShowModding(const ModdingSettings& modding);
    // What the mod list's tip says of the chosen mod; empty for no mod.
    std::string ChosenModInfo() const;

    TLazyPage<TGamePage> gamePage_;
    GamePageValues gameValues_;
    // The file's values that the lists show after their own entries.
    OwnValues own_;
    TLazyPage<TModdingPage> moddingPage_;
    // The modding boxes while their page is not made, and what the file had under them.
    ModdingSettings moddingValues_;
    bool tickingEdition_ = false;
    // Set once a language has captioned the window, so the options dialog,
    // made later, is captioned in it too.
    bool captioned_ = false;
    StartUpPlan plan_;
    // The folder the mod and map lists stood for when the options opened or
    // last saved, so that hiding them can tell whether they still match.
    std::string listedGameDir_;
    std::unique_ptr<TfrmOptions> options_;
    // The save's mod in the mod list; none leaves the list as it is.
    void ShowSaveMod(const std::optional<std::string>& mod);
};
