#pragma once
#include "app/game/GameConfig.h"
#include "app/game/Modding.h"
#include "ui/TButton.h"
#include "ui/TCheckBox.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TTabSheet.h"
#include <functional>

// The Modding tab's controls on a page made for them, in creation order,
// which is the keyboard order. The page maps the game's modding settings to
// its boxes and back, and does its own chores (clear the cache, open the
// logs) for the places it asks for at each use, since the edition can change
// while it lives.
class TModdingPage {
  public:
    TModdingPage(TTabSheet& sheet, std::function<ModdingPlaces()> places);

    TGroupBox gbModdingSwitches;
    TCheckBox chbWriteLogs;
    TCheckBox chbShowPythonErrors;
    TCheckBox chbNoCache;
    TCheckBox chbCheatConsole;
    TCheckBox chbNoMinSpecWarning;
    TGroupBox gbModdingFiles;
    TButton btClearCache;
    TCheckBox chbClearCacheOnStart;
    TButton btOpenLogs;
    TLabel lbModdingReason;

    // Runs when the player changes a box, not when ShowData does.
    TNotifyEvent OnChange;

    // The settings into the boxes, each box as it is shown (a choice over the file's value).
    void ShowData(const ModdingSettings& settings, bool clearCacheOnStart);
    // The boxes into the settings: a box that differs from the file's value is a choice.
    void ReadData(ModdingSettings& settings) const;
    bool ClearCacheOnStart() const { return chbClearCacheOnStart.Checked(); }
    // Open logs is enabled while the edition's Logs folder exists; the label says why not.
    void ShowPlaces();
    // Captions in the interface language in force.
    void ApplyTexts();

    TCheckBox& BoxOf(ModdingBox box);
    const TCheckBox& BoxOf(ModdingBox box) const;

    void btClearCacheClick(TControl* Sender);
    void btOpenLogsClick(TControl* Sender);

  private:
    std::function<ModdingPlaces()> places_;
    bool showing_ = false;
};

// The Modding tab's caption in the interface language.
std::string ModdingTabCaption();
