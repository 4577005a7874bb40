#pragma once
#include "app/game/Editions.h"
#include "app/game/GameConfig.h"
#include <functional>
#include <optional>
#include <string>

// What a start of the game needs, taken from the window or from a profile.
struct LaunchPlan {
    std::string InstallDir;
    Edition GameEdition = Edition::Base;
    // The edition's folder, whose Russian texts are switched, follows from
    // the edition, so the two never disagree.
    std::string GameDir() const { return EditionDir(InstallDir, GameEdition); }
    // The edition's own settings file, in its My Games folder.
    std::string GameIniPath;
    GameSettings Settings;
    bool OffRus = false;
    // The folder for "/ALTROOT", checked where it entered (CheckSavesFolder):
    // a full path, no trailing backslash but a drive root's; none when the
    // game keeps its own. The game
    // takes it as its root, so the settings go into its CivilizationIV.ini,
    // which a folder without one gets as a copy of GameIniPath's.
    std::optional<std::string> SaveFolder;
    std::string StartIniPath() const;
    // The save for "/FXSLOAD"; empty when none.
    std::string SaveFileToLoad;
    // The edition's cache is cleared after the checks, before anything else changes.
    bool ClearCache = false;
    // Told the saves folder's full path when the start seeds it, once the
    // folder is in place with its settings file and only the game's start is
    // left; an exception it throws stops the start as a refused check does.
    std::function<void(const std::string& folder)> Seeding;
};

// Checks everything first (an empty install folder is a game not found), then clears the game's cache when
// asked, switches the Russian texts, writes the game's ini and starts the game. A saves folder without its
// settings file is seeded (RootSeeding): a new one is built beside among the checks, as its file cannot be
// checked without it, and after the cache it is put in place with its file written, before the texts are
// switched. A refused check changes nothing, and takes back what it built. A cache that cannot be cleared
// stops the start before any other change, but what it removed stays removed (the game rebuilds it). A
// Russian file whose rename the system refuses stays as it is, and the start goes on. When the ini cannot be
// written or the game cannot be started, the texts are switched back, the ini gets its bytes back and a
// seeded folder goes, which the error then says; a file an undo cannot put back is named in the error, with
// what to do. A Russian file left without its name by a swap that could not be taken back stops the start.
void LaunchGame(const LaunchPlan& plan);

// The refusal of a start when no game folder is known.
std::string GameNotFoundMessage();
