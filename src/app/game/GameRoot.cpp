/*
 * Readies an alternative root folder for the game so that it appears only once it holds the
 * settings file. RootSeeding's constructor decides whether the file is missing. Prepare builds the
 * missing outer folders under a sibling name ending in SeedingSuffix, together with the standard
 * subfolders. The caller then writes the file at IniPath, and Place renames the built folder into
 * place or adds the subfolders an existing folder lacks. Undo removes what made_ and iniWritten_
 * record, and leftovers of a cut-short build are cleared before the next one. Free functions pick
 * which settings file a start writes and which the window shows.
 */
#include "app/game/GameRoot.h"
#include "app/game/SaveGame.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileSearch.h"
#include "platform/System.h"
#include "platform/TAtomicFile.h"
#include "platform/TRemovableEntry.h"
#include "platform/Text.h"

namespace {

const char IniName[] = "CivilizationIV.ini";

// The editions as a player knows them; the window's boxes name the expansions so in every language.
const char* const EditionTitles[] = {"Civilization IV", "Warlords", "Beyond the Sword"};

std::string ParentOf(const std::string& folder) {
    return ExcludeTrailingBackslash(ExtractFilePath(folder));
}

Exception FolderNotMade(const std::string& folder, const std::string& reason) {
    return Exception(Text("FolderNotMade", "Unable to make the folder %1: %2", {folder, reason}));
}

// A settings file Korvanta wrote into a folder it was building: removed only
// as the plain file the folder's listing names, never through a link.
void RemoveOwnFile(const std::string& folder, const std::string& name) {
    // Nothing is removed when the entry cannot be opened or is a link or a folder.
    TRemovableEntry entry(folder + "\\" + name);
    if (entry.OpenError() != 0 || entry.IsLink() || entry.IsFolder())
        return;
    std::string reason;
    // The resolved path must equal the folder's resolved path plus the name, ignoring case, so
    // only a file really inside the folder goes; a failed resolution removes nothing, and reasons
    // are discarded.
    const std::string finalFolder = FinalFolderPath(folder, reason);
    const std::string final = entry.FinalPath(reason);
    if (!finalFolder.empty() && SameTextNoCase(final, finalFolder + "\\" + name))
        entry.Remove(reason);
}

// What a start cut short left of a folder it was building: the settings
// file, its write's temporary file and the folders, each folder only once
// empty; anything else stays, with the folders that hold it.
void TakeBackBuilt(const std::string& folder) {
    std::vector<std::string> folders;
    TFileSearch search(folder + "\\*");
    for (TSearchRec entry; search.Next(entry);) {
        // Reparse points are skipped, so the recursion never follows a link or junction out of the
        // folder.
        if (entry.Name == "." || entry.Name == ".." || (entry.Attr & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (entry.IsDirectory())
            folders.push_back(entry.Name);
        else if (SameTextNoCase(entry.Name, IniName))
            RemoveOwnFile(folder, entry.Name);
    }
    // Also removes what a cut-short atomic write of the settings file left.
    TAtomicFile(folder + "\\" + IniName).RemoveLeftover();
    for (const std::string& name : folders)
        TakeBackBuilt(folder + "\\" + name);
    // Runs after the subfolders are taken back, so a folder still holding other files stays.
    RemoveEmptyFolder(folder);
}

} // namespace

const char SeedingSuffix[] = ".korvanta-seed";

// Saves comes before its four subfolders, so each folder is made after its parent.
const char* const RootFolders[7] = {"Saves",       "Saves\\single", "Saves\\multi", "Saves\\hotseat",
                                    "Saves\\pbem", "Logs",          "Screenshots"};

std::string StartIniPath(const std::string& gameIniPath, const std::string& altRoot) {
    if (altRoot.empty())
        return gameIniPath;
    return IncludeTrailingBackslash(altRoot) + IniName;
}

std::string ShownIniPath(const std::string& gameIniPath, const std::string& altRoot) {
    const std::string start = StartIniPath(gameIniPath, altRoot);
    // Falls back to the edition's file while the chosen folder has none yet.
    return FileExists(start) ? start : gameIniPath;
}

RootSeeding::RootSeeding(const std::string& altRoot) {
    if (altRoot.empty())
        return;
    root_ = altRoot;
    // needed_ stays false for an empty altRoot.
    needed_ = !FileExists(IncludeTrailingBackslash(root_) + IniName);
}

std::string RootSeeding::Where(const std::string& folder) const {
    if (top_.empty() || placed_)
        return folder;
    // folder must be root_ or lie under top_: with top_ D:\A, Where(D:\A\B\Saves) is building_
    // followed by \B\Saves.
    return building_ + folder.substr(top_.size());
}

std::string RootSeeding::IniPath() const {
    return IncludeTrailingBackslash(Where(root_)) + IniName;
}

std::string RootSeeding::Named(const std::string& message) const {
    if (building_.empty() || placed_)
        return message;
    std::string named = message;
    // Each hit is replaced by top_, a prefix of building_, and the search resumes past that
    // replacement.
    for (size_t at = named.find(building_); at != std::string::npos;
         at = named.find(building_, at + top_.size()))
        named.replace(at, building_.size(), top_);
    return named;
}

void RootSeeding::Prepare() {
    if (!needed_)
        return;
    std::vector<std::string> wanted;
    for (std::string folder = root_; !folder.empty() && !DirectoryExists(folder);) {
        wanted.insert(wanted.begin(), folder);
        const std::string parent = ParentOf(folder);
        // A drive's root has no parent to make.
        if (parent.empty() || parent == folder)
            break;
        folder = parent;
    }
    if (!wanted.empty()) {
        top_ = wanted.front();
        building_ = ExcludeTrailingBackslash(top_) + SeedingSuffix;
        if (FileExists(top_))
            throw FolderNotMade(top_, SystemErrorMessage(ERROR_ALREADY_EXISTS, top_));
        // An earlier start's leftover is taken back; if it still exists afterwards, it holds other
        // content, and the build stops rather than going into it.
        if (DirectoryExists(building_))
            TakeBackBuilt(building_);
        if (DirectoryExists(building_))
            throw FolderNotMade(building_, SystemErrorMessage(ERROR_DIR_NOT_EMPTY, building_));
    }
    for (const char* sub : RootFolders) {
        const std::string folder = IncludeTrailingBackslash(root_) + sub;
        if (FileExists(folder))
            throw FolderNotMade(folder, SystemErrorMessage(ERROR_ALREADY_EXISTS, folder));
        // An existing root only has its subfolder names checked here; Place makes them after the
        // settings file is there.
        if (!top_.empty())
            wanted.push_back(folder);
    }
    for (const std::string& folder : wanted) {
        std::string reason;
        // Made under the building name, but recorded in made_ by the name in place.
        if (!MakeFolder(Where(folder), reason)) {
            // What was made so far is removed before the exception leaves.
            Undo();
            throw FolderNotMade(folder, Named(reason));
        }
        made_.push_back(folder);
    }
}

void RootSeeding::Place() {
    if (!needed_)
        return;
    // Set first, so Undo removes the settings file even if the rename below fails.
    iniWritten_ = true;
    if (!top_.empty()) {
        std::string reason;
        if (!RenameFileNoReplace(building_, top_, reason))
            throw FolderNotMade(top_, reason);
        // From here Where returns names in place, so Undo finds the folders where they now are.
        placed_ = true;
        return;
    }
    for (const char* sub : RootFolders) {
        const std::string folder = IncludeTrailingBackslash(root_) + sub;
        // Subfolders already there are not recorded, so Undo leaves them.
        if (DirectoryExists(folder))
            continue;
        std::string reason;
        if (!MakeFolder(folder, reason))
            throw FolderNotMade(folder, reason);
        made_.push_back(folder);
    }
}

bool RootSeeding::Undo() {
    bool whole = true;
    if (iniWritten_) {
        const std::string ini = IniPath();
        // The file counts as taken back when it is gone, however that came about.
        whole = RemoveFile(ini) || !FileExists(ini);
        iniWritten_ = false;
    }
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
        whole = (RemoveEmptyFolder(Where(*folder)) || !DirectoryExists(Where(*folder))) && whole;
    // Cleared, so a second Undo removes nothing.
    made_.clear();
    return whole;
}

std::string SeededNotice(const std::string& altRoot, Edition edition, const std::string& gameIniPath) {
    // The edition must convert to 0, 1 or 2 to index EditionTitles.
    return Text("SeededNotice",
                "%1 is now the game's own folder for %2: its settings (CivilizationIV.ini), saves, logs and "
                "screenshots live there. The saves in %3 stay where they are, and the game does not see them "
                "while \"%4\" is ticked.",
                {altRoot, EditionTitles[static_cast<int>(edition)], SavesRoot(gameIniPath, ""),
                 Languages().Caption("PathToSaves")});
}
