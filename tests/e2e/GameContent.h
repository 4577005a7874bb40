#pragma once
#include "SampleGameIni.h"
#include "e2e/Installation.h"
#include <string>
#include <vector>

namespace e2e {

// Mods and map scripts of the base game and of Warlords:
// base mods afterworld, Blue Marble, Rhye's and Fall; maps archipelago,
// Continents, Fractal; Warlords mods Charlemagne, Omaha; maps Hub, Team_Battleground.
void AddModsAndMaps(Installation& install);

// Translated files in each of their states (stock in force, Russian in force,
// not translated, both partners present), under the base game and Warlords.
void AddTranslations(Installation& install);

// The game most tests start: both editions' executables, the mods and maps,
// the translations, and the sample settings file in both editions' places.
void AddSampleGame(Installation& install);

// The game folder's files that are neither executables nor the stub's records.
Snapshot GameFiles(const Installation& install);

// The swap that puts the Russian version of one file in force: its own name
// takes the .wrusik content, the stock content moves to .wrusbak.
void PutRussianInForce(Snapshot& files, const std::string& stem, const std::string& extension);

// Position of an entry in a list, -1 when absent.
int IndexOf(const std::vector<std::string>& items, const std::string& item);

} // namespace e2e
