#include "app/game/GameRoot.h"
#include "app/game/SaveGame.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"

namespace {

const char IniName[] = "CivilizationIV.ini";

// The editions as a player knows them; the window's boxes name the expansions so in every language.
const char* const EditionTitles[] = {"Civilization IV", "Warlords", "Beyond the Sword"};

std::string ParentOf(const std::string& folder) {
    return ExcludeTrailingBackslash(ExtractFilePath(folder));
}

} // namespace

const char* const RootFolders[7] = {"Saves",       "Saves\\single", "Saves\\multi", "Saves\\hotseat",
                                    "Saves\\pbem", "Logs",          "Screenshots"};

std::string StartIniPath(const std::string& gameIniPath, const std::string& altRoot) {
    if (altRoot.empty())
        return gameIniPath;
    return IncludeTrailingBackslash(altRoot) + IniName;
}

std::string ShownIniPath(const std::string& gameIniPath, const std::string& altRoot) {
    const std::string start = StartIniPath(gameIniPath, altRoot);
    return FileExists(start) ? start : gameIniPath;
}

RootSeeding::RootSeeding(const std::string& altRoot) {
    if (altRoot.empty())
        return;
    root_ = altRoot;
    needed_ = !FileExists(IncludeTrailingBackslash(root_) + IniName);
}

void RootSeeding::MakeFolders() {
    if (!needed_)
        return;
    std::vector<std::string> wanted;
    for (std::string folder = root_; !folder.empty() && !DirectoryExists(folder);) {
        wanted.insert(wanted.begin(), folder);
        const std::string parent = ParentOf(folder);
        // A drive's root, or a relative name, has no parent to make.
        if (parent.empty() || parent == folder)
            break;
        folder = parent;
    }
    for (const char* sub : RootFolders) {
        const std::string folder = IncludeTrailingBackslash(root_) + sub;
        if (!DirectoryExists(folder))
            wanted.push_back(folder);
    }
    for (const std::string& folder : wanted) {
        std::string reason;
        if (!MakeFolder(folder, reason)) {
            Undo();
            throw Exception(Text("FolderNotMade", "Unable to make the folder %1: %2", {folder, reason}));
        }
        made_.push_back(folder);
    }
}

void RootSeeding::Undo() {
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
        RemoveEmptyFolder(*folder);
    made_.clear();
}

std::string SeededNotice(const std::string& altRoot, Edition edition, const std::string& gameIniPath) {
    return Text("SeededNotice",
                "%1 is now the game's own folder for %2: its settings (CivilizationIV.ini), saves, logs and "
                "screenshots live there. The saves in %3 stay where they are, and the game does not see them "
                "while \"%4\" is ticked.",
                {altRoot, EditionTitles[static_cast<int>(edition)], SavesRoot(gameIniPath, ""),
                 Languages().Caption("PathToSaves")});
}
