/*
 * Fills a stub game folder for the end-to-end tests through Installation, and reads it back as a
 * Snapshot for comparison. AddSampleGame combines the executables, AddModsAndMaps, AddTranslations
 * and the sample settings file. GameFiles snapshots the folder without executables or the stub's
 * records, so a test can compare the folder with an expected Snapshot. PutRussianInForce edits
 * such a Snapshot the way swapping one file's Russian version into force changes the folder.
 */
#include "e2e/GameContent.h"
#include "support/StubGame.h"
#include <algorithm>

namespace e2e {

// Paths are relative to the game folder. A readme under each mod's Assets gives the mod folder a
// file.
void AddModsAndMaps(Installation& install) {
    for (const char* file :
         {"Mods\\Rhye's and Fall\\Assets\\readme.txt", "Mods\\afterworld\\Assets\\readme.txt",
          "Mods\\Blue Marble\\Assets\\readme.txt", "PublicMaps\\Continents.py", "PublicMaps\\archipelago.py",
          "PublicMaps\\Fractal.py", "Warlords\\Mods\\Omaha\\Assets\\readme.txt",
          "Warlords\\Mods\\Charlemagne\\Assets\\readme.txt", "Warlords\\PublicMaps\\Hub.py",
          "Warlords\\PublicMaps\\Team_Battleground.py"})
        install.AddGameFile(file);
}

// The same settings text is written to both editions' ini places.
void AddSampleGame(Installation& install) {
    install.AddGameExecutables();
    AddModsAndMaps(install);
    AddTranslations(install);
    WriteBytes(install.VanillaIni(), kGameIni);
    WriteBytes(install.WarlordsIni(), kGameIni);
}

void AddTranslations(Installation& install) {
    struct File {
        const char* path;
        const char* content;
    };
    const File files[] = {
        // Stock in force: the Russian version waits under .wrusik.
        {"Assets\\XML\\Text\\CIV4DiplomacyText.xml", "stock diplomacy"},
        {"Assets\\XML\\Text\\CIV4DiplomacyText.wrusik", "russian diplomacy"},
        {"Assets\\res\\Fonts\\GameFont.tga", "stock font"},
        {"Assets\\res\\Fonts\\GameFont.wrusik", "russian font"},
        {"Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords.xml", "stock warlords text"},
        {"Warlords\\Assets\\XML\\Text\\CIV4GameText_Warlords.wrusik", "russian warlords text"},
        // Russian already in force: the stock version lies under .wrusbak.
        {"Assets\\XML\\Text\\CIV4GameText_Help.xml", "russian help"},
        {"Assets\\XML\\Text\\CIV4GameText_Help.wrusbak", "stock help"},
        // Not translated.
        {"Assets\\res\\Fonts\\sylfaen.ttf", "stock sylfaen"},
        // Both partners: a swap would destroy one of them.
        {"Assets\\Python\\Screens\\CvCivicsScreen.py", "civics screen"},
        {"Assets\\Python\\Screens\\CvCivicsScreen.wrusbak", "civics backup"},
        {"Assets\\Python\\Screens\\CvCivicsScreen.wrusik", "civics russian"},
        // The expansion's own copy of a base entry, used while Warlords is ticked.
        {"Warlords\\Assets\\XML\\Text\\CIV4DiplomacyText.xml", "stock warlords diplomacy"},
        {"Warlords\\Assets\\XML\\Text\\CIV4DiplomacyText.wrusik", "russian warlords diplomacy"},
    };
    // Each file gets the content shown, so a swap can be followed by content in a Snapshot.
    for (const File& file : files)
        install.AddGameFile(file.path, file.content);
}

// Drops names ending in lower-case ".exe" (the comparison is case-sensitive) and any name
// containing either stub record name.
Snapshot GameFiles(const Installation& install) {
    Snapshot files = TakeSnapshot(install.GameDir());
    for (auto it = files.begin(); it != files.end();) {
        const std::string& name = it->first;
        bool skip = name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0;
        skip = skip || name.find(testgame::StubRecordName) != std::string::npos ||
               name.find(testgame::StubIniRecordName) != std::string::npos;
        // erase returns the next element, so the loop never uses an erased iterator.
        it = skip ? files.erase(it) : std::next(it);
    }
    return files;
}

// The order matters: the stock content is copied to .wrusbak before .wrusik overwrites it. For
// example, with stem "Assets\XML\Text\CIV4DiplomacyText" and ".xml", .xml becomes "russian
// diplomacy", .wrusbak holds "stock diplomacy", and .wrusik is gone. at() throws if either source
// is absent.
void PutRussianInForce(Snapshot& files, const std::string& stem, const std::string& extension) {
    files[stem + ".wrusbak"] = files.at(stem + extension);
    files[stem + extension] = files.at(stem + ".wrusik");
    files.erase(stem + ".wrusik");
}

// Returns the first match's position.
int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace e2e
