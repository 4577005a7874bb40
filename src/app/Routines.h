#pragma once
#include <string>
#include <vector>

class TStrings;

// The free routines of the main window; they work on frmMain.

// Interface language (Language.cpp)
void ApplyLanguage(const std::string& language);
std::vector<std::string> LanguageNames();
// A message of the interface language in force; the fallback when the
// language file lacks it.
std::string LanguageText(const std::string& key, const std::string& fallback);

// Mods and maps (Discovery.cpp)
void FillModAndMapLists();
void ScanDir(std::string path, std::string mask, TStrings& list);
bool FindFilesRecursive(const std::string& pattern, void (*callback)(const std::string& path), int flag);
void AddMapName(const std::string& path);

// The game's CivilizationIV.ini (GameConfig.cpp)
void ReadGameIni();
void WriteGameIni();

// Russian text files (RussianTexts.cpp)
extern const char* const RussianTextFiles[28];
void RenameToExt(const std::string& path, const std::string& extension);
void SwitchTextFile(const std::string& path, bool SwitchOff);
void SwitchRussianTexts();
void DetectRussianTexts();

// Profiles (Profiles.cpp)
void LoadProfile(const std::string& name);
void SaveProfile(const std::string& name);
void FillProfileList();
// True when the profiles file holds a section of that name that is a profile
// (not the list section); "-p" starts nothing else.
bool IsSavedProfile(const std::string& name);

// Korvanta.ini (LauncherConfig.cpp)
std::string LauncherIniPath();
std::string ProfilesIniPath();
std::string LanguagesIniPath();

// Save-game association (Association.cpp)
void WriteAssociation(bool associated);
// The base game's folder: GameDir without the "\Warlords" that a ticked
// Warlords box appended.
std::string BaseGameDir();
