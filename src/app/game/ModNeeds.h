#pragma once
#include "app/game/Editions.h"
#include <optional>
#include <string>

struct LaunchPlan;

// What a mod needs of the game, from its own files, and what a start asks
// before it changes anything when the chosen edition cannot give it.

struct ModNeeds {
    // The patch level its files say it needs: civVersion in
    // Assets\Python\CvModName.py or Assets\Python\Contrib\CvModName.py,
    // MIN_VERSION in its Assets\XML\GlobalDefines.xml; the highest of them.
    // None when they say nothing; a number that is no patch level of any
    // edition says nothing, so the start asks nothing of it.
    std::optional<int> Patch;
    // The game loads a mod only from a folder that holds Assets.
    bool HasAssets = true;
    // Without Assets: the folder one level down that holds them (an unzip
    // nested one folder too deep), the first found; empty when none does.
    std::string AssetsOneDown;
};
// The mod's folder is read only when it exists; a missing one needs nothing.
ModNeeds ReadModNeeds(const std::string& modDir);
// Only the patch, for what the mod list's tip says.
std::optional<int> ReadModPatch(const std::string& modDir);

// Why a start with the mod asks first; nothing for a mod that says nothing,
// and nothing when the installed patch is unknown (also when its file names
// no patch of the edition).
enum class ModConcern { None, NoAssets, AssetsOneDown, NewerPatch };
ModConcern ConcernOf(const ModNeeds& needs, std::optional<int> installedPatch);

// The question before a start with the plan's mod in the plan's edition,
// in the interface language, naming what the mod needs and what is
// installed; empty when there is nothing to ask.
std::string StartQuestion(const LaunchPlan& plan);
// The question for a mod's needs; empty for ModConcern::None.
std::string StartQuestion(const std::string& mod, const ModNeeds& needs, Edition edition,
                          std::optional<int> installedPatch);
// "Needs Beyond the Sword 3.19", for the mod's tip.
std::string ModPatchText(int level);
