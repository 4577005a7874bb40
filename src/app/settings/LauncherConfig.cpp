/*
 * Finds Korvanta's three ini files beside the program and maps sections of Korvanta.ini to
 * structs. LauncherGeneral reads and writes [General] through one key table, so Load and Save
 * share key names and order. SavePathList keeps folders as key names in [SavePaths], and
 * SeededFolderList keeps them as values under numbered keys in [SeededFolders]. The Load, Save,
 * SaveEdition and Add methods work on a TMemIniFile the caller opens. Only StoreLauncherOptions
 * writes its file to disk with UpdateFile.
 */
#include "app/settings/LauncherConfig.h"
#include "app/game/IniValue.h"
#include "platform/IniCodec.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"

namespace {

const char General[] = "General";
const char SavePaths[] = "SavePaths";
const char SeededFolders[] = "SeededFolders";
const char SeededFolderKey[] = "Folder";
const char CivDirKey[] = "CivDir";
const char EditionKey[] = "Edition";

// Pairs each [General] key with its member for both Load and Save. A key added here is read and
// written at this position. The template lets one list serve the const and non-const struct.
template <class Settings, class Visit> void ForEachKey(Settings& s, Visit&& visit) {
    visit(CivDirKey, s.CivDir);
    visit("VIni", s.VIni);
    visit("WIni", s.WIni);
    visit("Associated", s.Associated);
    visit("Language", s.Language);
    visit("BIni", s.BIni);
    visit(EditionKey, s.Edition);
}

} // namespace

// Korvanta's own files lie beside its executable.

std::string LauncherIniPath() {
    return ProgramDir() + "Korvanta.ini";
}

std::string ProfilesIniPath() {
    return ProgramDir() + "KorvantaProfiles.ini";
}

std::string LanguagesIniPath() {
    return ProgramDir() + "KorvantaLanguages.ini";
}

void LauncherGeneral::Load(const TMemIniFile& ini) {
    ForEachKey(*this, [&](const char* key, auto& value) { ReadValue(ini, General, key, value); });
}

void LauncherGeneral::Save(TMemIniFile& ini) const {
    ForEachKey(*this, [&](const char* key, const auto& value) { WriteValue(ini, General, key, value); });
}

std::optional<std::string> LauncherGeneral::StoredCivDir(const TMemIniFile& ini) {
    // Tells a missing key from one set to an empty string: the first gives nullopt, the second an
    // empty path.
    if (!ini.ValueExists(General, CivDirKey))
        return std::nullopt;
    return ini.ReadString(General, CivDirKey, "");
}

void LauncherGeneral::SaveEdition(TMemIniFile& ini, const std::string& edition) {
    // Skips Load and Save, so every other key keeps its exact text in the file.
    ini.WriteString(General, EditionKey, edition);
}

bool StoredAssociation() {
    LauncherGeneral general;
    // Without an Associated key the member keeps its default, false.
    general.Load(TMemIniFile(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly));
    return general.Associated;
}

bool StoreLauncherOptions(const LauncherOptions& options, bool beyondTheSwordShown) {
    TMemIniFile ini(LauncherIniPath());
    LauncherGeneral stored;
    // The stored values are read before anything changes, so the old association can be returned.
    stored.Load(ini);
    // Unset optional keys are left as the file has them.
    LauncherGeneral general;
    general.CivDir = options.Install.InstallDir;
    general.VIni = options.Install.IniOf(Edition::Base);
    general.WIni = options.Install.IniOf(Edition::Warlords);
    if (beyondTheSwordShown)
        general.BIni = options.Install.IniOf(Edition::BeyondTheSword);
    general.Associated = options.Associated;
    general.Language = options.Language;
    general.Save(ini);
    // Only here does anything reach the disk.
    ini.UpdateFile();
    // The value from before the save, so the caller can compare it with options.Associated.
    return stored.Associated;
}

void SavePathList::Load(const TMemIniFile& ini) {
    // A NUL would cut the folder short in the list box, and bytes that are
    // no text would come back as replacement characters: either would return
    // from the close as a key of another name.
    Folders.clear();
    // Each key name is taken as a folder; the values are not read.
    for (std::string& folder : ini.ReadSection(SavePaths))
        if (folder.find('\0') == std::string::npos && IniCodec::IsUtf8(folder) &&
            folder.find("\xEF\xBF\xBD") == std::string::npos)
            Folders.push_back(std::move(folder));
}

void SavePathList::Save(TMemIniFile& ini) const {
    // A line already there is kept as it is, value and all: only the name counts.
    for (const std::string& folder : Folders)
        if (!ini.ValueExists(SavePaths, folder))
            ini.WriteString(SavePaths, folder, "");
}

void SeededFolderList::Load(const TMemIniFile& ini) {
    Folders.clear();
    for (const std::string& key : ini.ReadSection(SeededFolders))
        Folders.push_back(ini.ReadString(SeededFolders, key, ""));
}

bool SeededFolderList::Holds(const std::string& folder) const {
    for (const std::string& known : Folders)
        if (!known.empty() && SameTextNoCase(known, folder))
            return true;
    return false;
}

void SeededFolderList::Add(TMemIniFile& ini, const std::string& folder) {
    SeededFolderList known;
    // Checks the file as it is now rather than an older copy, so adding the same folder twice, in
    // any letter case, writes one line.
    known.Load(ini);
    if (known.Holds(folder))
        return;
    int number = 1;
    // Takes the lowest unused number: with Folder1 and Folder3 present, Folder2 is written. The
    // caller must still call UpdateFile.
    while (ini.ValueExists(SeededFolders, SeededFolderKey + std::to_string(number)))
        ++number;
    ini.WriteString(SeededFolders, SeededFolderKey + std::to_string(number), folder);
}
