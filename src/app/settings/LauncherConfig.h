#pragma once
#include "app/game/Editions.h"
#include <optional>
#include <string>
#include <vector>

class TMemIniFile;

// Korvanta's own files, beside the program.
std::string LauncherIniPath();
std::string ProfilesIniPath();
std::string LanguagesIniPath();

// Korvanta.ini's [General] section. Load keeps a member's value where its key
// is missing, so the caller sets the defaults first; Save writes the five keys
// in the order a new file has always listed them, then the optional ones that
// are set, so a file of a player without Beyond the Sword keeps its layout.
struct LauncherGeneral {
    std::string CivDir;
    std::string VIni;
    std::string WIni;
    bool Associated = false;
    std::string Language = "English";
    std::optional<std::string> BIni;
    // The edition last started, by its table name; never stored for the base game alone.
    std::optional<std::string> Edition;

    void Load(const TMemIniFile& ini);
    void Save(TMemIniFile& ini) const;
    // The configured game folder; none when the key is missing.
    static std::optional<std::string> StoredCivDir(const TMemIniFile& ini);
    // Stores the edition alone, leaving every other key as it is.
    static void SaveEdition(TMemIniFile& ini, const std::string& edition);
};

// What the options dialog edits: the game's folder, each edition's settings
// file, the interface language, and whether saves open with Korvanta.
struct LauncherOptions {
    InstallState Install;
    std::string Language = "English";
    bool Associated = false;
};
// Whether Korvanta.ini says saves open with Korvanta.
bool StoredAssociation();
// The options into Korvanta.ini, every other key kept; Beyond the Sword's
// file only when the dialog showed its row. Gives back whether saves opened
// with Korvanta before. Throws when the file cannot be written.
bool StoreLauncherOptions(const LauncherOptions& options, bool beyondTheSwordShown);

// Korvanta.ini's [SavePaths] section: each folder is a key; a new one gets an
// empty value. Save adds the folders the section lacks and leaves every line
// it has as it is, so a close that added no folder changes nothing.
struct SavePathList {
    std::vector<std::string> Folders;

    void Load(const TMemIniFile& ini);
    void Save(TMemIniFile& ini) const;
};

// Korvanta.ini's [SeededFolders]: the saves folders a start has seeded as the
// game's own root and told the player of, each a full path under a key of
// its own (Folder1, Folder2, ...), since a path may hold what a key cannot.
// The notice then comes once per folder, even when its settings file is
// later removed and the folder seeded again.
struct SeededFolderList {
    std::vector<std::string> Folders;

    void Load(const TMemIniFile& ini);
    // Letter case is not told apart, as the file system does not.
    bool Holds(const std::string& folder) const;
    // Adds the folder under the next free key, unless the section holds it.
    static void Add(TMemIniFile& ini, const std::string& folder);
};
