#pragma once
#include "app/game/Discovery.h"
#include "app/game/Editions.h"
#include "app/game/GameConfig.h"
#include "app/game/Launch.h"
#include "app/settings/Profiles.h"
#include <functional>
#include <optional>
#include <string>

// Values of the game's file that a list does not offer (a language number,
// a resolution, a screenshot format, a new-game name of a mod's), each shown
// after its list's entries as it is. A list's position one past its entries
// chooses it; a profile stores it as nothing chosen.
struct OwnValues {
    std::optional<int> Language;
    std::optional<std::pair<int, int>> Resolution;
    std::optional<std::string> SSFormat;
    std::optional<std::string> Names[5];
};

// What the main window shows, without a window: the one model of the
// player's choices, which the window and every start convert from. A list
// with nothing chosen is -1 here (none for the mod and the map), -1 in a
// profile (an empty text for the mod and the map) and no key in the game's
// ini, which then keeps its own value.
struct PlayerChoices {
    Edition GameEdition = Edition::Base;
    // A mod folder of the edition's Mods, empty for no mod.
    std::optional<std::string> Mod = std::string();
    int Language = 0;
    // The Russian translation switched off; the language list lacks Russian then.
    bool OffRus = false;
    int Resolution = 0;
    bool FullScreen = false;
    // As the spin edits read: a value typed past their range is taken as typed.
    int AutoSaveMax = 0;
    int AutoSaveInterval = 0;
    bool Intro = false;
    bool NumLock = false;
    bool FlyingCamera = false;
    bool MemSaver = false;
    int SSFormat = 0;
    // Frames per second, 0 for no cap; none leaves the game's file as it is.
    std::optional<int> FrameCap;
    bool PathToSaves = false;
    std::string SavesFolder;
    // The Game tab: a map script of the edition's PublicMaps, and positions
    // in the new-game lists (GameList order).
    std::optional<std::string> Map;
    int Lists[5] = {0, 0, 0, 0, 0};
    bool QuickStart = false;
    ModdingSettings Modding;
    OwnValues Own;

    int& List(GameList list) { return Lists[static_cast<int>(list)]; }
    int List(GameList list) const { return Lists[static_cast<int>(list)]; }
};

// The game's settings the choices stand for.
GameSettings GameSettingsOf(const PlayerChoices& choices);
// The game's settings over the choices, as the window shows a file: a mod it
// does not offer is nothing chosen, a map it does not offer its first map; a
// language, resolution, screenshot format or new-game name that a list does
// not offer is its own value (a missing key keeps a new-game list's choice).
void TakeGameSettings(PlayerChoices& choices, const GameSettings& settings, const ModsAndMaps& offered);

// The profile the choices are saved as; the no-mod entry is saved as its caption.
ProfileSettings ProfileOf(const PlayerChoices& choices, const std::string& noModText);
// A profile over the choices, for the edition it ticks, whose mods and maps
// are offered: a mod or map it names that is not offered (found without
// regard to letter case) is nothing chosen; a modding box it does not hold
// stays as chosen, and so does the frame cap of a profile without one.
// isNoMod tells whether a Mod text is the no-mod entry.
void TakeProfile(PlayerChoices& choices, const ProfileSettings& profile, const ModsAndMaps& offered,
                 const std::function<bool(const std::string&)>& isNoMod);

// The game's settings a profile stands for, as the main window takes them
// when it shows the profile ("-p" writes these).
GameSettings GameSettingsOf(const ProfileSettings& profile, const ModsAndMaps& offered,
                            const std::function<bool(const std::string&)>& isNoMod);

// The save's mod wins over the one chosen: a bare mod folder, empty for no
// mod; none (a header not trusted) keeps the choice.
void TakeSaveMod(PlayerChoices& choices, const std::optional<std::string>& saveMod);

// Every start's plan, from the window, "-p", "-c" or "-f": the edition's own
// folder and settings file, the saves folder when its box is ticked. A saves
// folder that cannot serve is refused here (Exception, quoting it) before
// anything changes; the plan holds it checked.
LaunchPlan PlanLaunch(const InstallState& install, const PlayerChoices& choices, const std::string& saveFile);
