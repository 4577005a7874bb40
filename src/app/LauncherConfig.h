#pragma once
#include <string>
#include <vector>

class TMemIniFile;

// Korvanta.ini's [General] section. Load keeps a member's value where its key
// is missing, so the caller sets the defaults first; Save writes the five keys
// in the order a new file has always listed them.
struct LauncherGeneral {
    std::string CivDir;
    std::string VIni;
    std::string WIni;
    bool Associated = false;
    std::string Language = "English";

    void Load(const TMemIniFile& ini);
    void Save(TMemIniFile& ini) const;
};

// Korvanta.ini's [SavePaths] section: each folder is a key with an empty value.
// Save adds and empties keys but never removes one.
struct SavePathList {
    std::vector<std::string> Folders;

    void Load(const TMemIniFile& ini);
    void Save(TMemIniFile& ini) const;
};
