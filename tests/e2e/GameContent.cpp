#include "e2e/GameContent.h"
#include <algorithm>

namespace e2e {

const char kGameIni[] = "\r\n"
                        "[CONFIG]\r\n"
                        "\r\n"
                        "; Load a mod at start (Mods\\ModName), 0 for none\r\n"
                        "Mod = 0\r\n"
                        "\r\n"
                        "; Language of the game's texts\r\n"
                        "Language = 0\r\n"
                        "\r\n"
                        "; Run full screen instead of in a window\r\n"
                        "FullScreen = 1\r\n"
                        "\r\n"
                        "; Autosaves kept, and turns between them\r\n"
                        "MaxAutoSaves = 5\r\n"
                        "AutoSaveInterval = 4\r\n"
                        "\r\n"
                        "; Skip the opening movie\r\n"
                        "NoIntroMovie = 1\r\n"
                        "ForceNumlock = 0\r\n"
                        "AllowFlying = 1\r\n"
                        "MemSaver = 0\r\n"
                        "\r\n"
                        "; Screenshot format (JPG, TGA, BMP)\r\n"
                        "ScreenShot Format = JPG\r\n"
                        "\r\n"
                        "; Show the Python console\r\n"
                        "ShowPythonConsole = 0\r\n"
                        "CheckForUpdates = 1\r\n"
                        "\r\n"
                        "[DEBUG]\r\n"
                        "\r\n"
                        "; Window size; 0 keeps the desktop's\r\n"
                        "ScreenWidth = 1280\r\n"
                        "ScreenHeight = 1024\r\n"
                        "HideMinSpecWarning = 1\r\n"
                        "\r\n"
                        "[GAME]\r\n"
                        "\r\n"
                        "; Skip the set-up screens\r\n"
                        "QuickStart = 0\r\n"
                        "Map = Continents\r\n"
                        "WorldSize = WORLDSIZE_STANDARD\r\n"
                        "Climate = CLIMATE_TEMPERATE\r\n"
                        "SeaLevel = SEALEVEL_MEDIUM\r\n"
                        "Era = ERA_ANCIENT\r\n"
                        "GameSpeed = GAMESPEED_NORMAL\r\n"
                        "Difficulty = HANDICAP_NOBLE\r\n"
                        "NumCivs = 0\r\n"
                        "\r\n"
                        "[AUTOLOG]\r\n"
                        "AutoLogEnabled = 0\r\n";

void AddModsAndMaps(Installation& install) {
    for (const char* file :
         {"Mods\\Rhye's and Fall\\Assets\\readme.txt", "Mods\\afterworld\\Assets\\readme.txt",
          "Mods\\Blue Marble\\Assets\\readme.txt", "PublicMaps\\Continents.py", "PublicMaps\\archipelago.py",
          "PublicMaps\\Fractal.py", "Warlords\\Mods\\Omaha\\Assets\\readme.txt",
          "Warlords\\Mods\\Charlemagne\\Assets\\readme.txt", "Warlords\\PublicMaps\\Hub.py",
          "Warlords\\PublicMaps\\Team_Battleground.py"})
        install.AddGameFile(file);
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
    for (const File& file : files)
        install.AddGameFile(file.path, file.content);
}

Snapshot GameFiles(const Installation& install) {
    Snapshot files = TakeSnapshot(install.GameDir());
    for (auto it = files.begin(); it != files.end();) {
        const std::string& name = it->first;
        bool skip = name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0;
        skip = skip || name.find("stubgame-commandline.txt") != std::string::npos;
        it = skip ? files.erase(it) : std::next(it);
    }
    return files;
}

void PutRussianInForce(Snapshot& files, const std::string& stem, const std::string& extension) {
    files[stem + ".wrusbak"] = files.at(stem + extension);
    files[stem + extension] = files.at(stem + ".wrusik");
    files.erase(stem + ".wrusik");
}

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace e2e
