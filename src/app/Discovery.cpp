/*
 * Fills the main window's mod and map lists from the game folder: the folders under Mods and the
 * Python map scripts under PublicMaps, each list sorted by name with letter case ignored. Map
 * names come from FindFilesRecursive through the AddMapName callback. While FillModAndMapLists
 * runs, a CollectMaps guard points AddMapName at a local vector, so the box is filled once with
 * the sorted list. Outside that guard, each name goes straight into the box.
 */
#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/FileNames.h"
#include "platform/FileSearch.h"
#include "platform/Text.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Directory order differs between file systems, so the lists are sorted by
// name, letter case ignored; equal names keep the order of the search.
void SortByName(std::vector<std::string>& names) {
    // Each name is paired with its wide form once, so the comparator converts nothing per
    // comparison; the names are moved into the pairs and moved back in sorted order below.
    std::vector<std::pair<std::wstring, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(Utf8ToWide(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // With TRUE, "archipelago" and "Archipelago" compare equal, so they keep the order the
        // search found them in.
        return CompareStringOrdinal(a.first.c_str(), static_cast<int>(a.first.size()), b.first.c_str(),
                                    static_cast<int>(b.first.size()), TRUE) == CSTR_LESS_THAN;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

// While the map list is rebuilt, the names gather here and reach the control
// in one sorted fill: one message per entry instead of three.
std::vector<std::string>* pendingMaps = nullptr;

// Its lifetime is the collecting window: construction sets pendingMaps and destruction clears it,
// even when the search throws; copying is deleted so no second destructor clears it early.
class CollectMaps {
  public:
    explicit CollectMaps(std::vector<std::string>& names) { pendingMaps = &names; }
    ~CollectMaps() { pendingMaps = nullptr; }
    CollectMaps(const CollectMaps&) = delete;
    CollectMaps& operator=(const CollectMaps&) = delete;
};

} // namespace

// Files are listed as full paths, folders as bare names without "." and "..", so a mod folder
// under Mods appears by its name alone.
void ScanDir(std::string path, std::string mask, std::vector<std::string>& list) {
    if (mask.empty())
        mask = "*.*";
    path = IncludeTrailingBackslash(path);
    TFileSearch search(path + mask);
    TSearchRec entry;
    while (search.Next(entry)) {
        if (!entry.IsDirectory())
            list.push_back(path + entry.Name);
        else if (entry.Name != "." && entry.Name != "..")
            list.push_back(entry.Name);
    }
}

bool FindFilesRecursive(const std::string& pattern, void (*callback)(const std::string& path), int flag) {
    // A nonzero flag first descends into every subfolder not starting with a dot, using the same
    // mask; a failure anywhere below returns false at once.
    if (flag != 0) {
        const std::string full = ExpandFileName(pattern);
        if (full.empty())
            return false;
        const std::string folder = ExtractFilePath(full);
        const std::string mask = ExtractFileName(full);
        TFileSearch subfolders(folder + "*.*");
        TSearchRec entry;
        while (subfolders.Next(entry)) {
            if (entry.IsDirectory() && entry.Name[0] != '.' &&
                !FindFilesRecursive(folder + entry.Name + "\\" + mask, callback, flag))
                return false;
        }
    }

    TFileSearch files(pattern);
    TSearchRec entry;
    std::string folder;
    while (files.Next(entry)) {
        if (entry.IsDirectory())
            continue;
        // The pattern is expanded only on the first file found, and each callback gets that folder
        // joined with the file name.
        if (folder.empty()) {
            const std::string full = ExpandFileName(pattern);
            if (full.empty())
                return false;
            folder = ExtractFilePath(full);
        }
        callback(folder + entry.Name);
    }
    return true;
}

void AddMapName(const std::string& path) {
    // "C:\Game\PublicMaps\Earth.py" becomes "Earth".
    std::string name = ChangeFileExt(ExtractFileName(path), "");
    if (pendingMaps)
        pendingMaps->push_back(std::move(name));
    else
        frmMain->cbMap.Items().Add(name);
}

void FillModAndMapLists() {
    TfrmMain& m = *frmMain;

    std::vector<std::string> mods;
    ScanDir(m.GameDir + "\\Mods", "", mods);
    SortByName(mods);
    // The no-mod entry is inserted after sorting so it stays at row 0, which the next line
    // selects.
    mods.insert(mods.begin(), m.NoModText);
    m.cbMod.Items().Assign(mods);
    m.cbMod.SetItemIndex(0);

    std::vector<std::string> maps;
    {
        CollectMaps collect(maps);
        // Flag 0: PublicMaps itself only, no subfolders.
        FindFilesRecursive(m.GameDir + "\\PublicMaps\\*.py", AddMapName, 0);
    }
    SortByName(maps);
    m.cbMap.Items().Assign(maps);
    m.cbMap.SetItemIndex(0);
}
