#pragma once
#include <array>
#include <optional>
#include <string>

// The game's three editions. Each lives in a folder of the install folder
// (the base game in the install folder itself) with its own executable,
// registry key, "My Games" folder and save files.
enum class Edition { Base, Warlords, BeyondTheSword };

struct EditionInfo {
    Edition Id;
    // Under the install folder; empty for the base game.
    const char* Folder;
    const char* Executable;
    // Under HKLM "Software\Firaxis Games\".
    const char* RegistryKey;
    // Under "Documents\My Games"; the second is another store's spelling, or null.
    const char* MyGamesFolder;
    const char* MyGamesOther;
    // Of its save files, dot included.
    const char* SaveExtension;
    int SteamApp;
    // Its value in Korvanta.ini's General/Edition, and in a message.
    const char* Name;
};

// Base game first, then the expansions from oldest to newest.
extern const EditionInfo Editions[3];
const EditionInfo& InfoOf(Edition edition);
std::optional<Edition> EditionNamed(const std::string& name);
// The edition the two expansion boxes choose; Beyond the Sword wins when both are ticked.
Edition EditionTicked(bool warlords, bool beyondTheSword);

// The edition's folder: the install folder, plus the edition's folder.
std::string EditionDir(const std::string& installDir, Edition edition);
std::string EditionExecutable(const std::string& installDir, Edition edition);
bool IsInstalled(const std::string& installDir, Edition edition);

// The expansion a saved game belongs to, by its extension (letter case
// ignored); none for any other file. The base game's extension is less
// certain than the expansions' and decides nothing alone: its saves are told
// by their header (SaveGame.h).
std::optional<Edition> EditionOfSave(const std::string& path);

// The edition's CivilizationIV.ini under documentsDir\My Games: the usual
// place when that file exists; otherwise the first existing file in a folder
// of another store's spelling or named after the edition folder's last part;
// otherwise the usual place.
std::string DefaultGameIni(const std::string& documentsDir, const std::string& installDir, Edition edition);

// The game's installation as Korvanta uses it: the base game's folder and
// each edition's settings file (a row per edition, in the order of Editions).
// The edition chosen is the player's choice, held with the others.
struct InstallState {
    std::string InstallDir;
    std::array<std::string, 3> GameIni;

    std::string GameDir(Edition edition) const { return EditionDir(InstallDir, edition); }
    const std::string& IniOf(Edition edition) const { return GameIni[static_cast<size_t>(edition)]; }
    std::string& IniOf(Edition edition) { return GameIni[static_cast<size_t>(edition)]; }
    // No folder found or configured: nothing can be started.
    bool GameFound() const { return !InstallDir.empty(); }
};
