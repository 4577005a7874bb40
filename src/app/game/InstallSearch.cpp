#include "app/game/InstallSearch.h"
#include "app/game/Editions.h"
#include "app/game/SteamFiles.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TRegistry.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <utility>

std::string NormalizedFolder(std::string folder) {
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return ExcludeTrailingBackslash(std::move(folder));
}

std::string ParentFolder(const std::string& folder) {
    const std::string path = NormalizedFolder(folder);
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash + 1 == path.size())
        return {};
    std::string parent = path.substr(0, slash);
    if (!parent.empty() && parent.back() == ':')
        parent += '\\';
    // "\\server" alone names no folder.
    if (parent.rfind("\\\\", 0) == 0 && parent.find('\\', 2) == std::string::npos)
        return {};
    return parent;
}

namespace {

// A folder as the file system compares names: without regard to case.
std::wstring ComparedForm(const std::string& folder) {
    return UpperCase(Utf8ToWide(folder));
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// ---- Places on disk ----

// Steam's files are a few kilobytes; a list of 10 MB is still read, far larger is no such file.
constexpr size_t MaxSteamFile = 16 << 20;

// The file's bytes; empty when it is missing, unreadable or too large.
std::string ReadSmallFile(const std::string& path) {
    return ReadWholeFile(path, MaxSteamFile).Bytes;
}

// A folder relative to whatever the current one is would be a guess.
bool IsFullPath(const std::string& folder) {
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && folder[2] == '\\';
    return drive || folder.rfind("\\\\", 0) == 0;
}

// The candidates tried so far and the first that holds an edition.
class Search {
  public:
    bool Try(const std::string& candidate) {
        const std::string folder = NormalizedFolder(candidate);
        if (!IsFullPath(folder) || !tried_.insert(ComparedForm(folder)).second)
            return false;
        for (const EditionInfo& info : Editions)
            if (IsInstalled(folder, info.Id)) {
                Found = folder;
                return true;
            }
        return false;
    }
    bool TryWithParent(const std::string& folder) { return Try(folder) || Try(ParentFolder(folder)); }

    std::string Found;

  private:
    std::unordered_set<std::wstring> tried_;
};

// ---- Registry ----

// The game is a 32-bit program, so its keys normally live in the 32-bit view;
// read access only, so an account without administrator rights reads them too.
const REGSAM Views[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

// The value in each view where the key has it, 32-bit first.
std::vector<std::string> ReadInViews(HKEY root, const std::string& key, const std::string& name) {
    std::vector<std::string> values;
    for (REGSAM view : Views) {
        TRegistry reg(KEY_READ | view);
        reg.RootKey = root;
        if (!reg.OpenKey(key, false))
            continue;
        const std::string value = reg.ReadString(name);
        if (!value.empty())
            values.push_back(value);
    }
    return values;
}

const char* const FiraxisKey = "Software\\Firaxis Games\\";

bool FromFiraxisKeys(Search& search) {
    for (const std::string& folder : FiraxisInstallDirs())
        if (search.TryWithParent(folder))
            return true;
    return false;
}

std::vector<std::string> SteamFolders() {
    std::vector<std::string> folders;
    TRegistry user(KEY_READ);
    if (user.OpenKey("Software\\Valve\\Steam", false))
        folders.push_back(NormalizedFolder(user.ReadString("SteamPath")));
    for (const std::string& folder : ReadInViews(HKEY_LOCAL_MACHINE, "Software\\Valve\\Steam", "InstallPath"))
        folders.push_back(NormalizedFolder(folder));
    // Inside a Steam game's Proton prefix no key names Steam, but Proton's
    // steam.exe keeps its files where a 32-bit Steam would be installed.
    const std::string programFiles = ProgramFilesX86Folder();
    if (!programFiles.empty())
        folders.push_back(NormalizedFolder(programFiles + "\\Steam"));
    return folders;
}

// More libraries than anyone mounts: the rest of a longer list is ignored.
constexpr size_t MaxSteamLibraries = 64;

// The libraries of every Steam folder, each once by its compared form, each
// Steam folder before those its file lists; at most MaxSteamLibraries.
std::vector<std::string> SteamLibraries() {
    std::vector<std::string> libraries;
    std::unordered_set<std::wstring> seen;
    auto add = [&](const std::string& folder) {
        const std::string library = NormalizedFolder(folder);
        if (!library.empty() && seen.insert(ComparedForm(library)).second)
            libraries.push_back(library);
        return libraries.size() < MaxSteamLibraries;
    };
    for (const std::string& steam : SteamFolders()) {
        // The Steam folder is a library of its own, listed in the file or not.
        if (steam.empty())
            continue;
        if (!add(steam))
            break;
        ForEachSteamLibrary(ReadSmallFile(steam + "\\steamapps\\libraryfolders.vdf"), add);
        if (libraries.size() == MaxSteamLibraries)
            break;
    }
    return libraries;
}

bool FromSteam(Search& search) {
    for (const std::string& library : SteamLibraries()) {
        // Newest edition first: its app holds the expansions as well.
        for (auto info = std::rbegin(Editions); info != std::rend(Editions); ++info) {
            const std::string manifest =
                library + "\\steamapps\\appmanifest_" + std::to_string(info->SteamApp) + ".acf";
            const std::string folder = AcfInstallDir(ReadSmallFile(manifest));
            if (!folder.empty() && search.Try(library + "\\steamapps\\common\\" + folder))
                return true;
        }
    }
    return false;
}

bool FromGog(Search& search) {
    for (const std::string& folder : GogGameFolders())
        if (search.Try(folder))
            return true;
    return false;
}

} // namespace

std::vector<std::string> FiraxisInstallDirs() {
    std::vector<std::string> keys;
    for (const EditionInfo& info : Editions)
        keys.push_back(info.RegistryKey);
    keys.push_back("Sid Meier's Civilization 4 Complete");
    std::vector<std::string> folders;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        for (const std::string& key : keys)
            for (std::string& folder : ReadInViews(root, FiraxisKey + key, "INSTALLDIR"))
                folders.push_back(std::move(folder));
    return folders;
}

std::vector<std::string> GogGameFolders() {
    std::vector<std::string> folders;
    const std::string games = "SOFTWARE\\GOG.com\\Games";
    for (REGSAM view : Views) {
        TRegistry list(KEY_READ | view);
        list.RootKey = HKEY_LOCAL_MACHINE;
        if (!list.OpenKey(games, false))
            continue;
        for (const std::string& id : list.GetKeyNames()) {
            TRegistry game(KEY_READ | view);
            game.RootKey = HKEY_LOCAL_MACHINE;
            if (!game.OpenKey(games + "\\" + id, false))
                continue;
            const std::string name = Lower(game.ReadString("gameName"));
            if (name.find("civilization iv") == std::string::npos ||
                name.find("colonization") != std::string::npos)
                continue;
            const std::string path = game.ReadString("path");
            if (path.empty())
                continue;
            folders.push_back(path);
            folders.push_back(NormalizedFolder(path) + "\\Civ4");
        }
    }
    return folders;
}

std::string FindInstallFolder(const std::string& programDir) {
    Search search;
    if (search.TryWithParent(programDir) || FromFiraxisKeys(search) || FromSteam(search) || FromGog(search))
        return search.Found;
    // With no game found, the base game's own key is taken as it stands, as
    // before the search: the options dialog then shows the folder it names.
    const std::vector<std::string> base = ReadInViews(
        HKEY_LOCAL_MACHINE, FiraxisKey + std::string(InfoOf(Edition::Base).RegistryKey), "INSTALLDIR");
    return base.empty() ? std::string() : base.front();
}
