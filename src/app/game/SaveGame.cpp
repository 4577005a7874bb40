#include "app/game/SaveGame.h"
#include "app/game/SaveHeader.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"
#include "platform/FileSearch.h"
#include "platform/Text.h"
#include <algorithm>
#include <vector>

namespace {

// The language part of a locale name: "ru" of "ru-RU".
std::string LanguageOf(const std::string& locale) {
    return locale.substr(0, locale.find_first_of("-_"));
}

// A save the game is still writing has no whole header yet.
bool HeaderIsWhole(const std::string& path) {
    std::string header;
    return ReadFileHead(path, MaxSaveHeaderBytes, header) && ParseSaveHeader(header).has_value();
}

} // namespace

SaveGameFacts SaveGameOf(std::string_view header, const std::string& path, unsigned codePage) {
    SaveGameFacts facts;
    if (const std::optional<SaveHeader> parsed = ParseSaveHeader(header)) {
        std::string mod;
        const bool decoded = CodePageToUtf8(codePage, parsed->ModBytes, mod);
        const std::string name = ModFolderName(mod);
        // A name that does not decode in the code page, or names no folder
        // under Mods once decoded, makes the whole header a guess.
        if (decoded && (mod.empty() || !name.empty())) {
            facts.SaveEdition = EditionOfSaveVersion(parsed->Version);
            facts.Mod = name;
            return facts;
        }
    }
    facts.SaveEdition = EditionOfSave(path);
    return facts;
}

SaveGameFacts ReadSaveGame(const std::string& path) {
    std::string header;
    if (!ReadFileHead(path, MaxSaveHeaderBytes, header))
        header.clear();
    return SaveGameOf(header, path, AnsiCodePage());
}

std::string ModsFolder(const std::string& editionDir) {
    return ExcludeTrailingBackslash(editionDir) + "\\Mods";
}

bool IsModInstalled(const std::string& editionDir, const std::string& modName) {
    // The same rule as for a save's own path, so nothing leads elsewhere.
    if (editionDir.empty() || modName.empty() || ModFolderName("Mods\\" + modName) != modName)
        return false;
    return DirectoryExists(ModsFolder(editionDir) + "\\" + modName);
}

std::string SavesRoot(const std::string& gameIniPath, const std::string& altRoot) {
    if (!altRoot.empty())
        return altRoot;
    return ExcludeTrailingBackslash(ExtractFilePath(gameIniPath));
}

std::string SingleSavesFolder(const std::string& savesRoot) {
    return IncludeTrailingBackslash(savesRoot) + "Saves\\single";
}

std::optional<SavedGame> NewestSave(const std::string& savesRoot, Edition edition) {
    if (savesRoot.empty())
        return std::nullopt;
    const std::string extension = InfoOf(edition).SaveExtension;
    const std::string single = SingleSavesFolder(savesRoot);
    std::vector<SavedGame> saves;
    for (const std::string& folder : {single, single + "\\auto", single + "\\quick"}) {
        TFileSearch search(folder + "\\*" + extension);
        TSearchRec entry;
        while (search.Next(entry)) {
            // A short name can match the pattern too. A name no Windows path
            // can pass on would only be refused at the start.
            if (entry.IsDirectory() || !SameTextNoCase(ExtractFileExt(entry.Name), extension) ||
                std::any_of(entry.Name.begin(), entry.Name.end(), IsForbiddenInName))
                continue;
            saves.push_back({folder + "\\" + entry.Name, ChangeFileExt(entry.Name, ""), entry.WriteTime});
        }
    }
    if (saves.empty())
        return std::nullopt;
    std::stable_sort(saves.begin(), saves.end(),
                     [](const SavedGame& a, const SavedGame& b) { return a.WriteTime > b.WriteTime; });
    // Only the newest is opened, unless it is still being written.
    for (const SavedGame& save : saves)
        if (HeaderIsWhole(save.Path))
            return save;
    return saves.front();
}

std::string DateLocale(const std::string& languageLocale, const std::string& userLocale) {
    if (languageLocale.empty() ||
        (!userLocale.empty() && LanguageOf(userLocale) == LanguageOf(languageLocale)))
        return userLocale;
    return languageLocale;
}

std::string SaveTimeText(unsigned long long writeTime, const std::string& languageLocale) {
    return LocalDateTimeText(writeTime, DateLocale(languageLocale, UserLocaleName()));
}

std::string NoSavedGameMessage(const std::string& savesRoot) {
    return Text("NoSavedGame", "No saved game yet in %1", {SingleSavesFolder(savesRoot)});
}
