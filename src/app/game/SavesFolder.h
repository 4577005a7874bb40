#pragma once
#include "platform/GivenFolder.h"
#include <string>

struct LaunchPlan;

// The saves folder the game is to take as its root (/ALTROOT), checked where
// it enters: as typed, browsed or picked in the window, from a profile or
// from Korvanta.ini's list. Its settings file is the one it must be able to
// hold within the classic path limit, as the game is a program of that age.
GivenFolder CheckSavesFolder(const std::string& given);
// Why the game cannot be given the folder, quoting what the player gave,
// in the interface language; empty when it can.
std::string SavesFolderRefusal(const GivenFolder& folder);

// The question before the game is given a usable folder that lies inside
// its install folder, or holds the edition's My Games folder or the install
// folder: the game's settings, saves and logs would land among files of
// its own. Empty when there is nothing to ask.
std::string SavesFolderQuestion(const std::string& folder, const std::string& installDir,
                                const std::string& gameIniPath);
// The same for the plan's saves folder; empty when it has none.
std::string SavesFolderQuestion(const LaunchPlan& plan);
