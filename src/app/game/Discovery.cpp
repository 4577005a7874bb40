/*
 * Lists what a game folder offers. ScanDir reads the Mods folder one level deep, and FindFiles
 * hands each PublicMaps script to AddMapName, which keeps its bare name. Both lists are sorted
 * before Discovery returns them.
 */
#include "app/game/Discovery.h"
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
    std::vector<std::pair<std::wstring, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(Utf8ToWide(name), std::move(name));
    // Each name is converted to UTF-16 once, before sorting, not in every comparison.
    // CompareStringOrdinal with TRUE ignores case by code unit, not by language rules.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return CompareStringOrdinal(a.first.c_str(), static_cast<int>(a.first.size()), b.first.c_str(),
                                    static_cast<int>(b.first.size()), TRUE) == CSTR_LESS_THAN;
    });
    // The names were moved into the pairs, so each is moved back into names, which kept its size,
    // in sorted order.
    for (size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

} // namespace

void ScanDir(std::string path, std::string mask, std::vector<std::string>& list) {
    if (mask.empty())
        mask = "*.*";
    // The path is joined to each file name, so it needs its backslash: "C:\G\Mods" gives
    // "C:\G\Mods\a.txt".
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

bool FindFiles(const std::string& pattern, const std::function<void(const std::string& path)>& callback) {
    TFileSearch files(pattern);
    TSearchRec entry;
    std::string folder;
    while (files.Next(entry)) {
        if (entry.IsDirectory())
            continue;
        // The folder is resolved once, at the first file. A pattern that matches no file is never
        // expanded and returns true without a callback.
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

void AddMapName(std::vector<std::string>& names, const std::string& path) {
    // "C:\Game\PublicMaps\Fractal.py" gives "Fractal".
    names.push_back(ChangeFileExt(ExtractFileName(path), ""));
}

ModsAndMaps Discovery(const std::string& gameDir) {
    ModsAndMaps found;
    ScanDir(gameDir + "\\Mods", "", found.Mods);
    SortByName(found.Mods);
    FindFiles(gameDir + "\\PublicMaps\\*.py", [&](const std::string& path) { AddMapName(found.Maps, path); });
    SortByName(found.Maps);
    return found;
}
