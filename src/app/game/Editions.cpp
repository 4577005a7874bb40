/*
 * Describes each edition by a row of the static Editions table and derives folders, executable
 * paths, name lookups, save ownership and the default settings file from it. InfoOf indexes the
 * table by the enum's value, so the rows must stay in Edition's order. IsInstalled and
 * DefaultGameIni check the disk through FileExists; the other functions only build strings.
 */
#include "app/game/Editions.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include <vector>

const EditionInfo Editions[3] = {
    {Edition::Base, "", "Civilization4.exe", "Sid Meier's Civilization 4", "Sid Meier's Civilization 4",
     "Civ4", ".Civ4SavedGame", 3900, "Base"},
    {Edition::Warlords, "Warlords", "Civ4Warlords.exe", "Sid Meier's Civilization 4 - Warlords", "Warlords",
     nullptr, ".CivWarlordsSave", 3990, "Warlords"},
    {Edition::BeyondTheSword, "Beyond the Sword", "Civ4BeyondSword.exe",
     "Sid Meier's Civilization 4 - Beyond the Sword", "Beyond the Sword", "Beyond The Sword",
     ".CivBeyondSwordSave", 8800, "BeyondTheSword"},
};

namespace {

// Trailing separators go first, so "C:\Games\Civ4\Warlords\" gives "Warlords". A colon also
// splits, so a bare "C:" gives an empty result.
std::string LastPart(std::string folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const size_t slash = folder.find_last_of("\\/:");
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

} // namespace

const EditionInfo& InfoOf(Edition edition) {
    return Editions[static_cast<int>(edition)];
}

std::optional<Edition> EditionNamed(const std::string& name) {
    for (const EditionInfo& info : Editions)
        if (SameTextNoCase(name, info.Name))
            return info.Id;
    return std::nullopt;
}

std::string EditionDir(const std::string& installDir, Edition edition) {
    const std::string folder = InfoOf(edition).Folder;
    // The base game's empty Folder leaves installDir itself, with no trailing backslash.
    return folder.empty() ? installDir : installDir + "\\" + folder;
}

std::string EditionExecutable(const std::string& installDir, Edition edition) {
    return EditionDir(installDir, edition) + "\\" + InfoOf(edition).Executable;
}

bool IsInstalled(const std::string& installDir, Edition edition) {
    // With an empty folder the answer is false without a disk check, instead of probing a path
    // that starts with a backslash.
    return !installDir.empty() && FileExists(EditionExecutable(installDir, edition));
}

std::optional<Edition> EditionOfSave(const std::string& path) {
    const std::string extension = ExtractFileExt(path);
    for (const EditionInfo& info : Editions)
        if (info.Id != Edition::Base && SameTextNoCase(extension, info.SaveExtension))
            return info.Id;
    return std::nullopt;
}

std::string DefaultGameIni(const std::string& documentsDir, const std::string& installDir, Edition edition) {
    const EditionInfo& info = InfoOf(edition);
    auto iniIn = [&](const std::string& folder) {
        return documentsDir + "\\My Games\\" + folder + "\\CivilizationIV.ini";
    };
    const std::string usual = iniIn(info.MyGamesFolder);
    if (FileExists(usual))
        return usual;
    std::vector<std::string> others;
    if (info.MyGamesOther)
        others.push_back(info.MyGamesOther);
    // With install "C:\Games\Civ4" and Beyond the Sword, this adds "Beyond the Sword". A name
    // equal to a folder already tried is simply tested again.
    const std::string named = installDir.empty() ? "" : LastPart(EditionDir(installDir, edition));
    if (!named.empty())
        others.push_back(named);
    for (const std::string& folder : others)
        if (FileExists(iniIn(folder)))
            return iniIn(folder);
    // Returns the usual path even when it does not exist, so the caller still gets a place to
    // create the file.
    return usual;
}

Edition EditionTicked(bool warlords, bool beyondTheSword) {
    if (beyondTheSword)
        return Edition::BeyondTheSword;
    return warlords ? Edition::Warlords : Edition::Base;
}
