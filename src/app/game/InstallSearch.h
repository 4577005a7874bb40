#pragma once
#include <string>
#include <vector>

// The game's install folder: the first place, in this order, that holds the
// executable of one of the editions (IsInstalled), with backslashes and
// without a trailing one (but for a drive's root); empty text when none does.
//  1. programDir (the folder of korvanta.exe) and its parent;
//  2. INSTALLDIR of the game's and expansions' keys under "Software\Firaxis
//     Games", in HKEY_LOCAL_MACHINE then HKEY_CURRENT_USER, each as is and its
//     parent (an expansion's value is its own folder);
//  3. Steam's libraries, each through the app manifests of the editions:
//     those of the Steam folders the registry names, then of "Steam" in the
//     32-bit Program Files folder, where Proton's steam.exe keeps its files;
//  4. GOG's entries for the game, their path and its Civ4 folder.
// When none holds the game, the base game's INSTALLDIR (HKEY_LOCAL_MACHINE)
// as it stands. Only reads: no key is created, no file written. Missing keys and files,
// and files that cannot be parsed, are passed over.
std::string FindInstallFolder(const std::string& programDir);

// Every INSTALLDIR of the game's and expansions' keys under "Software\Firaxis
// Games", as their installers left them, in the order the search tries them.
std::vector<std::string> FiraxisInstallDirs();
// The folders of GOG's entries for the game: each path, then its Civ4 folder.
std::vector<std::string> GogGameFolders();
// Backslashes only and no trailing one, except after a drive ("C:\").
std::string NormalizedFolder(std::string folder);
// The folder above; empty for a drive's root or a server's share.
std::string ParentFolder(const std::string& folder);
