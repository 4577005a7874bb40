/*
 * Finds where an edition keeps its logs and caches, clears cache folders, and reads what a mod's
 * ini file says about it. ClearCache works in two passes. First, CheckCacheFolder vets every
 * folder and lists its files, throwing before anything is removed if any folder is refused. Then
 * each listed file is reopened through TRemovableEntry, checked again with NotPlainFile and
 * removed. Files that stay are gathered with their reasons into CacheCleared.Problem, which
 * CacheClearedMessage appends to its counts.
 */
#include "app/game/Modding.h"
#include "app/game/GameFiles.h"
#include "app/game/ModNeeds.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileSearch.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/TRemovableEntry.h"
#include "platform/Text.h"
#include <initializer_list>

namespace {

const char CacheName[] = "cache";

// The last part of a folder path.
std::string FolderName(const std::string& folder) {
    return ExtractFileName(ExcludeTrailingBackslash(folder));
}

// The comparison ignores case, so one folder spelled two ways is kept once, at the place it was
// first added.
void AddOnce(std::vector<std::string>& folders, const std::string& folder) {
    for (const std::string& known : folders)
        if (SameTextNoCase(known, folder))
            return;
    folders.push_back(folder);
}

// The user's folder (local application data or documents) that holds path;
// empty when none does. Both are full paths.
std::string UserFolderHolding(const std::string& path) {
    // Local application data is tried first, so when both roots hold the path, that one is
    // returned.
    for (const std::string& given : {LocalAppDataFolder(), DocumentsFolder()}) {
        if (given.empty())
            continue;
        const std::string root = ExcludeTrailingBackslash(ExpandFileName(given));
        // The backslash test at root.size() keeps a sibling such as C:\Docs2 from counting as
        // inside C:\Docs. The size test needs at least one character after that backslash, so the
        // root itself is not held.
        if (root.empty() || path.size() <= root.size() + 1 || path[root.size()] != '\\')
            continue;
        if (SameTextNoCase(std::string_view(path).substr(0, root.size()), root))
            return root;
    }
    return {};
}

Exception Refusal(const std::string& key, const std::string& english,
                  const std::vector<std::string>& values) {
    return Exception(Text(key, english, values));
}

Exception LinkRefusal(const std::string& folder, const std::string& link) {
    return Refusal("CacheLink",
                   "%1 was not cleared: %2 is a link or junction, which Korvanta never follows. Nothing was "
                   "removed.",
                   {folder, link});
}

Exception HoldsFolderRefusal(const std::string& folder, const std::string& name) {
    return Refusal("CacheHoldsFolder",
                   "%1 was not cleared: it holds the folder %2, and the game's cache holds files only. "
                   "Nothing was removed.",
                   {folder, name});
}

Exception UnknownPlaceRefusal(const std::string& folder, const std::string& path, const std::string& reason) {
    return Refusal("CacheUnknownPlace",
                   "%1 was not cleared: Korvanta cannot tell where %2 leads (%3). Nothing was removed.",
                   {folder, path, reason});
}

struct CacheFile {
    std::string Folder;      // as it was given, for the messages
    std::string FinalFolder; // as the file system names it
    std::string Name;
    std::string Path;
    unsigned long long Size;
};

// Why the opened entry is not plainly a file of the cache, as the refusal of
// its folder; empty when it is. It must be where the listing has it: a link
// the file system does not mark (a Unix one, under Wine) opens as its target,
// elsewhere.
std::string NotPlainFile(const CacheFile& file, const TRemovableEntry& entry) {
    // The checks return the message instead of throwing it. CheckCacheFolder throws it, while
    // ClearCache only asks whether it is empty.
    if (entry.IsLink())
        return LinkRefusal(file.Folder, file.Path).Message();
    if (entry.IsFolder())
        return HoldsFolderRefusal(file.Folder, file.Name).Message();
    std::string reason;
    const std::string final = entry.FinalPath(reason);
    if (final.empty())
        return UnknownPlaceRefusal(file.Folder, file.Path, reason).Message();
    // The final path of the handle must equal the resolved folder plus the listed name, ignoring
    // case. A file that resolves anywhere else, even to another name in the same folder, is
    // refused.
    if (!SameTextNoCase(final, file.FinalFolder + "\\" + file.Name))
        return Text("CacheLeadsOut",
                    "%1 was not cleared: %2 leads to %3, and Korvanta never follows a link. Nothing was "
                    "removed.",
                    {file.Folder, file.Path, final});
    return {};
}

// A file that vanished between the listing and the open counts as already gone: it is skipped,
// neither removed nor reported.
bool Gone(unsigned long error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The folder's files, after the checks that let it be cleared; throws the refusal.
void CheckCacheFolder(const std::string& folder, std::vector<CacheFile>& files) {
    // Expanding first means a relative path or a trailing backslash still ends in its real last
    // part before the name test.
    const std::string full = ExcludeTrailingBackslash(ExpandFileName(folder));
    if (!SameTextNoCase(FolderName(full), CacheName))
        throw Refusal("CacheNotNamedCache",
                      "%1 was not cleared: only a folder named \"cache\" is the game's cache. Nothing was "
                      "removed.",
                      {folder});
    const std::string root = UserFolderHolding(full);
    if (root.empty())
        throw Refusal("CacheOutsideUserFolders",
                      "%1 was not cleared: it is not inside your own folders (local application data or "
                      "Documents). Nothing was removed.",
                      {folder});
    // Every folder below the user's own, the cache included; the user's own
    // may be moved elsewhere by the system, which is theirs to do.
    for (size_t at = full.find('\\', root.size() + 1);; at = full.find('\\', at + 1)) {
        const std::string step = at == std::string::npos ? full : full.substr(0, at);
        if (IsLink(step))
            throw LinkRefusal(folder, step);
        if (at == std::string::npos)
            break;
    }
    std::string reason;
    const std::string finalFolder = FinalFolderPath(full, reason);
    if (finalFolder.empty())
        throw UnknownPlaceRefusal(folder, full, reason);
    // A reparse point is refused from the listing's attribute alone, before any open.
    TFileSearch search(full + "\\*");
    for (TSearchRec entry; search.Next(entry);) {
        if (entry.Name == "." || entry.Name == "..")
            continue;
        if (entry.Attr & FILE_ATTRIBUTE_REPARSE_POINT)
            throw LinkRefusal(folder, full + "\\" + entry.Name);
        if (entry.IsDirectory())
            throw HoldsFolderRefusal(folder, entry.Name);
        const CacheFile file{folder, finalFolder, entry.Name, full + "\\" + entry.Name, entry.Size};
        // The flags of the listing are not trusted: each file is asked
        // through a handle. One the running game holds is named when it
        // cannot be removed.
        const TRemovableEntry opened(file.Path);
        // Only a successful open is checked with NotPlainFile. A failed open for any reason except
        // the file being gone still lists the file, and ClearCache reports its error.
        if (opened.OpenError() == 0) {
            const std::string refused = NotPlainFile(file, opened);
            if (!refused.empty())
                throw Exception(refused);
        } else if (Gone(opened.OpenError())) {
            continue;
        }
        // Files of all folders go into one list, so a refusal in a later folder throws after
        // earlier folders were listed but before anything is removed.
        files.push_back(file);
    }
}

// Megabytes round to nearest and kilobytes round up. For example, 1,572,864 bytes gives (1572864 +
// 524288) / 1048576 = 2 MB, and 1,000 bytes gives (1000 + 1023) / 1024 = 1 KB. Zero gives 0 KB.
std::string SizeText(unsigned long long bytes) {
    const unsigned long long kb = 1024, mb = kb * 1024;
    if (bytes >= mb)
        return Text("SizeMB", "%1 MB", {std::to_string((bytes + mb / 2) / mb)});
    return Text("SizeKB", "%1 KB", {std::to_string((bytes + kb - 1) / kb)});
}

bool IsTextKey(const std::string& value) {
    const std::string prefix = "TXT_KEY_";
    return value.size() >= prefix.size() &&
           SameTextNoCase(std::string_view(value).substr(0, prefix.size()), prefix);
}

// The files that stayed, each with its reason: the first few, and how many more.
std::string StayedText(const std::vector<std::pair<std::string, std::string>>& stayed) {
    if (stayed.empty())
        return {};
    if (stayed.size() == 1)
        return Text("CacheRemoveFailed", "Unable to remove %1 from the game's cache: %2",
                    {stayed[0].first, stayed[0].second});
    // For example, 8 stayed files list the first 5 and end with "and 3 more."
    const size_t named = 5;
    std::string text =
        Text("CacheFilesStayed",
             "Unable to remove %1 files from the game's cache:", {std::to_string(stayed.size())});
    for (size_t i = 0; i < stayed.size() && i < named; ++i)
        text += "\n" + Text("CacheFileStayed", "%1: %2", {stayed[i].first, stayed[i].second});
    if (stayed.size() > named)
        text += "\n" + Text("CacheMoreStayed", "and %1 more.", {std::to_string(stayed.size() - named)});
    return text;
}

} // namespace

// altRoot changes only the logs folder; every cache candidate comes from the settings file's
// folder or local application data.
ModdingPlaces ModdingPlacesOf(const std::string& gameIniPath, Edition edition, const std::string& altRoot) {
    ModdingPlaces places;
    const std::string myGames = ExcludeTrailingBackslash(ExtractFilePath(gameIniPath));
    const std::string root = altRoot.empty() ? myGames : altRoot;
    // With no settings path and no altRoot, LogsFolder stays empty, which LogsFolderProblem
    // reports as not made yet.
    if (!root.empty())
        places.LogsFolder = IncludeTrailingBackslash(root) + "Logs";
    const std::string local = LocalAppDataFolder();
    if (!local.empty()) {
        const std::string base = IncludeTrailingBackslash(local) + "My Games\\";
        if (!myGames.empty())
            AddOnce(places.CacheFolders, base + FolderName(myGames) + "\\" + CacheName);
        // When the settings folder already has the edition's usual name, AddOnce drops this second
        // copy.
        AddOnce(places.CacheFolders, base + InfoOf(edition).MyGamesFolder + "\\" + CacheName);
    }
    if (!myGames.empty())
        AddOnce(places.CacheFolders, myGames + "\\" + CacheName);
    return places;
}

CacheCleared ClearCache(const std::vector<std::string>& folders) {
    std::vector<CacheFile> files;
    for (const std::string& folder : folders)
        if (DirectoryExists(folder) || IsLink(folder))
            CheckCacheFolder(folder, files);
    CacheCleared cleared;
    // Found counts every listed file, including any found gone below, so Files can fall short of
    // Found while Problem stays empty.
    cleared.Found = static_cast<int>(files.size());
    std::vector<std::pair<std::string, std::string>> stayed;
    for (const CacheFile& file : files) {
        // Opened again, and checked again through the handle it goes by.
        TRemovableEntry entry(file.Path);
        std::string reason;
        if (entry.OpenError() != 0) {
            if (Gone(entry.OpenError()))
                continue;
            reason = SystemErrorMessage(entry.OpenError());
        } else if (!NotPlainFile(file, entry).empty()) {
            reason = Text("CacheFileChanged", "It changed while the cache was cleared, and was left alone.");
        } else if (entry.Remove(reason)) {
            ++cleared.Files;
            cleared.Bytes += file.Size;
            continue;
        }
        stayed.emplace_back(file.Path, reason);
    }
    cleared.Problem = StayedText(stayed);
    return cleared;
}

std::string CacheClearedMessage(const CacheCleared& cleared) {
    // The size comes from Bytes, which counts removed files only.
    const std::string size = SizeText(cleared.Bytes);
    std::string message;
    if (!cleared.Problem.empty())
        message = cleared.Files == 0
                      ? Text("CacheNothingRemoved", "Nothing was removed from the game's cache.")
                      : Text("CachePartlyCleared", "Removed %1 of %2 files (%3) from the game's cache.",
                             {std::to_string(cleared.Files), std::to_string(cleared.Found), size});
    else if (cleared.Files == 0)
        message = Text("CacheEmpty", "The game's cache holds no files; nothing was removed.");
    else if (cleared.Files == 1)
        message = Text("CacheClearedOne", "Removed 1 file (%1) from the game's cache.", {size});
    else
        message = Text("CacheCleared", "Removed %1 files (%2) from the game's cache.",
                       {std::to_string(cleared.Files), size});
    if (!cleared.Problem.empty())
        message += "\n\n" + cleared.Problem;
    return message;
}

std::string LogsFolderProblem(const std::string& folder) {
    // An empty path reads as not made yet, the same as a missing folder.
    if (!folder.empty() && DirectoryExists(folder))
        return {};
    return Text("LogsMissing", "No logs yet: the game makes its Logs folder when it first writes a log.");
}

void OpenLogsFolder(const std::string& folder) {
    // An empty result from OpenFolderWindow means the window opened.
    const std::string problem = OpenFolderWindow(folder);
    if (!problem.empty())
        throw Exception(Text("OpenLogsFailed", "Unable to open %1: %2", {folder, problem}));
}

ModInfo ReadModInfo(const std::string& gameDir, const std::string& folder) {
    // Name starts as the folder's name, so it stands whenever the ini gives none or gives a text
    // key.
    ModInfo info{OutsideText(folder), {}, {}};
    // A folder of the mod list is one name; anything else would read another file.
    if (folder.empty() || folder.find_first_of("\\/:") != std::string::npos || folder == "." ||
        folder == "..")
        return info;
    const std::string modDir = IncludeTrailingBackslash(gameDir) + "Mods\\" + folder;
    // The patch is read even when the ini file is absent.
    info.Patch = ReadModPatch(modDir);
    const std::string path = modDir + "\\" + folder + ".ini";
    if (!FileExists(path))
        return info;
    const TMemIniFile ini(path, IniEncoding::Ansi, IniAccess::ReadOnly);
    const std::string name = OutsideText(ini.ReadString("CONFIG", "Name", ""));
    if (!name.empty() && !IsTextKey(name))
        info.Name = name;
    const std::string description = OutsideText(ini.ReadString("CONFIG", "Description", ""));
    // An empty description is kept as empty; a text key is dropped, which leaves it empty too.
    if (!IsTextKey(description))
        info.Description = description;
    return info;
}

std::string ModInfoText(const ModInfo& info) {
    // Without a description the line is the name alone. The patch text follows on its own line
    // after CRLF.
    std::string text = info.Description.empty() ? info.Name : info.Name + " \xE2\x80\x94 " + info.Description;
    if (info.Patch)
        text += "\r\n" + ModPatchText(*info.Patch);
    return text;
}
