#pragma once
#include <functional>
#include <string>
#include <vector>

// The mods and maps a game folder offers, each sorted by name, letter case ignored.
struct ModsAndMaps {
    // The bare name of each folder in Mods, the full path of each plain file there.
    std::vector<std::string> Mods;
    // The name of each map script in PublicMaps, without its extension.
    std::vector<std::string> Maps;
};
ModsAndMaps Discovery(const std::string& gameDir);

// Appends the entries of one folder: the full path of each plain file, the bare
// name of each subfolder. An empty mask lists everything.
void ScanDir(std::string path, std::string mask, std::vector<std::string>& list);
// Calls back with the full path of each file (not folder) the pattern matches
// in its folder; false when the pattern names no folder.
bool FindFiles(const std::string& pattern, const std::function<void(const std::string& path)>& callback);
// Appends the file's name without its folder and last extension.
void AddMapName(std::vector<std::string>& names, const std::string& path);
