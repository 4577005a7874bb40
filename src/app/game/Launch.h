#pragma once
#include "app/game/Editions.h"
#include "app/game/GameConfig.h"
#include <optional>
#include <string>

// What a start of the game needs, taken from the window or from a profile.
struct LaunchPlan {
    std::string InstallDir;
    Edition GameEdition = Edition::Base;
    // The edition's folder, whose Russian texts are switched, follows from
    // the edition, so the two never disagree.
    std::string GameDir() const { return EditionDir(InstallDir, GameEdition); }
    std::string GameIniPath;
    GameSettings Settings;
    bool OffRus = false;
    // The folder for "/ALTROOT"; none when the game keeps its own.
    std::optional<std::string> SaveFolder;
    // The save for "/FXSLOAD"; empty when none.
    std::string SaveFileToLoad;
    // The edition's cache is cleared after the checks, before anything else changes.
    bool ClearCache = false;
};

// Checks everything first (an empty install folder is a game not found), then clears the game's cache when
// asked, switches the Russian texts, writes the game's ini and starts the game. A refused check changes
// nothing. A cache that cannot be cleared stops the start before any other change, but what it removed stays
// removed (the game rebuilds it). A Russian file whose rename the system refuses stays as it is, and the
// start goes on. When the ini cannot be written or the game cannot be started, the texts are switched back
// and the ini gets its bytes back; an undo that fails itself is what the error then reports.
void LaunchGame(const LaunchPlan& plan);

// The refusal of a start when no game folder is known.
std::string GameNotFoundMessage();
