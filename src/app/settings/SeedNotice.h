#pragma once
#include "app/game/Launch.h"
#include <functional>
#include <string>

// Starts the game as LaunchGame does. When the start seeds a saves folder
// that Korvanta.ini does not list as told, tell shows the player what the
// folder has become, once nothing but the game's start can fail: before the
// game takes the screen, as Korvanta closes after the start. Once it runs,
// the folder is listed, so the notice comes once per folder. A list that
// cannot be written is left as it is: the game runs, and the notice comes
// once more at the next seeding.
void LaunchGameTellingOnce(LaunchPlan plan, const std::function<void(const std::string&)>& tell);
