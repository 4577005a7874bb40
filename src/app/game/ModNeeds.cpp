/*
 * Reads a mod's folder to learn whether the game can load it and which patch level it needs, and
 * turns that into the question asked before a start. ReadModNeeds gathers the facts, ConcernOf
 * weighs them against the installed patch, and StartQuestion renders the chosen concern.
 * StartQuestion(plan) is the entry point: it finds the mod under the plan's edition and reads the
 * installed patch only when the mod states a need.
 */
#include "app/game/ModNeeds.h"
#include "app/game/GameConfig.h"
#include "app/game/GameFiles.h"
#include "app/game/Installation.h"
#include "app/game/Launch.h"
#include "app/game/SaveGame.h"
#include "app/game/SaveHeader.h"
#include "app/settings/LanguageTexts.h"
#include "platform/FileNames.h"
#include "platform/FileSearch.h"
#include "platform/WholeFile.h"
#include <initializer_list>

namespace {

// Far more than a CvModName.py (a few lines) or a mod's GlobalDefines.xml holds.
constexpr size_t MaxModFile = 1 << 20;

// A missing value ranks below any number, and a tie keeps a: Higher(none, 319) is 319, and
// Higher(319, 317) is 319.
std::optional<int> Higher(std::optional<int> a, std::optional<int> b) {
    if (!a || (b && *b > *a))
        return b;
    return a;
}

std::string FolderWithAssets(const std::string& modDir) {
    TFileSearch search(modDir + "\\*");
    TSearchRec entry;
    // The first subfolder in the search's order whose Assets exists is taken; the search does not
    // sort its entries.
    while (search.Next(entry))
        if (entry.IsDirectory() && entry.Name != "." && entry.Name != ".." &&
            DirectoryExists(modDir + "\\" + entry.Name + "\\Assets"))
            return modDir + "\\" + entry.Name;
    return {};
}

} // namespace

std::optional<int> ReadModPatch(const std::string& modDir) {
    std::optional<int> level;
    for (const char* file : {"\\Assets\\Python\\CvModName.py", "\\Assets\\Python\\Contrib\\CvModName.py"})
        level = Higher(level, ParseCvModNameVersion(ReadWholeFile(modDir + file, MaxModFile).Bytes));
    const std::optional<int> minimum =
        ParseGlobalDefines(ReadWholeFile(modDir + "\\Assets\\XML\\GlobalDefines.xml", MaxModFile).Bytes)
            .MinVersion;
    // MIN_VERSION counts only when it is a patch level of some edition.
    if (minimum && IsPatchLevel(*minimum))
        level = Higher(level, minimum);
    return level;
}

ModNeeds ReadModNeeds(const std::string& modDir) {
    ModNeeds needs;
    // A missing folder keeps the defaults (Assets present, no patch), so ConcernOf finds nothing
    // to ask.
    if (!DirectoryExists(modDir))
        return needs;
    needs.HasAssets = DirectoryExists(modDir + "\\Assets");
    // The patch is read only when Assets is in place; otherwise only the folder one level down is
    // sought.
    if (!needs.HasAssets)
        needs.AssetsOneDown = FolderWithAssets(modDir);
    else
        needs.Patch = ReadModPatch(modDir);
    return needs;
}

ModConcern ConcernOf(const ModNeeds& needs, std::optional<int> installedPatch) {
    if (!needs.HasAssets)
        return needs.AssetsOneDown.empty() ? ModConcern::NoAssets : ModConcern::AssetsOneDown;
    // Folder problems are reported before patches, and a newer patch needs both levels known: a
    // mod needing 319 with 317 installed asks.
    if (needs.Patch && installedPatch && *needs.Patch > *installedPatch)
        return ModConcern::NewerPatch;
    return ModConcern::None;
}

std::string ModPatchText(int level) {
    const std::optional<Edition> edition = EditionOfPatch(level);
    // A level that is no patch level leaves the edition's title empty.
    return Text("ModNeedsPatch", "Needs %1 %2", {edition ? EditionTitle(*edition) : "", PatchText(level)});
}

std::string StartQuestion(const std::string& mod, const ModNeeds& needs, Edition edition,
                          std::optional<int> installedPatch) {
    struct Question {
        const char* Key;
        const char* English;
    };
    // In the order of ModConcern.
    const Question questions[] = {
        {"", ""},
        {"StartModNoAssets",
         "The game cannot load the mod %1: its folder holds no Assets folder. Start anyway?"},
        {"StartModNested",
         "The game cannot load the mod %1: its Assets folder is one level down, in %2. Move "
         "that folder up into Mods in place of %1. Start anyway?"},
        {"StartModNeedsPatch", "%1 needs %2; this one is %3. Start anyway?"},
    };
    const ModConcern concern = ConcernOf(needs, installedPatch);
    if (concern == ModConcern::None)
        return {};
    std::string needed, installed;
    if (concern == ModConcern::NewerPatch) {
        const std::optional<Edition> neededEdition = EditionOfPatch(*needs.Patch);
        // A needed level outside every edition borrows the plan's edition for its title.
        needed = std::string(EditionTitle(neededEdition.value_or(edition))) + " " + PatchText(*needs.Patch);
        // The installed version alone when the mod is for this edition.
        installed = PatchText(*installedPatch);
        // With the mod for Beyond the Sword and Warlords chosen, the installed level is shown
        // after the title "Warlords".
        if (neededEdition != edition)
            installed = std::string(EditionTitle(edition)) + " " + installed;
    }
    const Question& question = questions[static_cast<int>(concern)];
    return Text(
        question.Key, question.English,
        {OutsideText(mod), concern == ModConcern::NewerPatch ? needed : needs.AssetsOneDown, installed});
}

std::string StartQuestion(const LaunchPlan& plan) {
    if (!plan.Settings.Mod)
        return {};
    const std::string mod = ModFolderOf(*plan.Settings.Mod);
    // A value that names no single folder under Mods is no mod to look at.
    if (mod.empty() || ModFolderName("Mods\\" + mod) != mod)
        return {};
    const std::string editionDir = plan.GameDir();
    const ModNeeds needs = ReadModNeeds(ModsFolder(editionDir) + "\\" + mod);
    // The installed patch is read only when the mod says what it needs.
    return StartQuestion(mod, needs, plan.GameEdition,
                         needs.Patch ? InstalledPatch(editionDir, plan.GameEdition) : std::nullopt);
}
