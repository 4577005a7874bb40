#pragma once
#include "app/game/Editions.h"
#include <optional>
#include <string>
#include <vector>

// The chores of mod makers and players of big mods: the game's cache, its
// logs, and what a mod says it is.

// Where an edition keeps its logs and may keep its cache.
struct ModdingPlaces {
    std::string LogsFolder;
    std::vector<std::string> CacheFolders;
};
// The edition's My Games folder is the one that holds its settings file:
// Logs is in it, or in the saves folder the game is given as its root
// (altRoot, when not empty). The cache is looked for in the local
// application-data folder's My Games, under that folder's name and under
// the edition's usual one, then beside the settings file.
ModdingPlaces ModdingPlacesOf(const std::string& gameIniPath, Edition edition,
                              const std::string& altRoot = std::string());

struct CacheCleared {
    int Files = 0; // removed
    int Found = 0; // in the caches when the clear began
    unsigned long long Bytes = 0;
    // Which files could not be removed (the game still running), each with
    // its reason, the first few named; empty when every file went.
    std::string Problem;
};

// Removes the files of each folder that exists. Every folder is checked
// first, and if one is refused nothing is removed and Exception says why. A
// folder is refused unless
// - it is named "cache";
// - it lies inside the user's own folders: the local application-data folder
//   or the documents folder;
// - no folder on the way down from that folder, neither it nor anything in
//   it, is a link or junction (nothing is ever followed);
// - it holds files only: the game's cache is one flat folder of files, so a
//   folder with subfolders is someone else's;
// - each of its files, opened without following a link, is found by the file
//   system at its own place in the folder: a link that is not marked as one
//   (a Unix link under Wine) opens as what it leads to.
// A file is checked again through the handle that removes it.
CacheCleared ClearCache(const std::vector<std::string>& folders);
// How many files and how much was removed, of how many when some stayed, and
// the problem if there was one.
std::string CacheClearedMessage(const CacheCleared& cleared);

// Why the logs folder cannot be opened (not made yet); empty when it can.
std::string LogsFolderProblem(const std::string& folder);
// Opens the folder in the file manager; Exception with the system's reason.
void OpenLogsFolder(const std::string& folder);

// What a mod says it is in Mods\<folder>\<folder>.ini, [CONFIG] Name and
// Description, read in the game's code page. A name that is missing, empty
// or a text key (TXT_KEY_...) is the folder's name; a description that is a
// text key is left out. Each is outside text, cleaned as OutsideText cleans it. No file: the folder's name
// alone. The patch it needs is what its other files say (ReadModPatch).
struct ModInfo {
    std::string Name;
    std::string Description;
    std::optional<int> Patch = std::nullopt;
};
ModInfo ReadModInfo(const std::string& gameDir, const std::string& folder);
// One line: the name, and the description after a dash when there is one;
// the patch needed on a line of its own.
std::string ModInfoText(const ModInfo& info);
