#pragma once
#include "app/game/Editions.h"
#include <optional>
#include <string>
#include <string_view>

// What a saved game asks to be started with.
//
// A header that makes sense (ParseSaveHeader, and a mod path that names one
// folder under Mods once decoded) is the save's own word and decides both:
// the edition that wrote it is started whatever its extension says, and its
// mod, or no mod, is the mod of that start. A header that does not make
// sense is not trusted at all: the extension decides the edition as it
// always has (EditionOfSave: an expansion's extension, nothing for any other
// file), and the mod is unknown, so the one shown stays.
struct SaveGameFacts {
    // The edition to start; none when neither the header nor the extension tells.
    std::optional<Edition> SaveEdition;
    // The bare name of the mod folder the save needs, empty for no mod; none
    // when the header is not trusted.
    std::optional<std::string> Mod;
};

// Reads the first MaxSaveHeaderBytes of the file at most, never the whole
// file; a file that cannot be read has no header to trust.
SaveGameFacts ReadSaveGame(const std::string& path);
// The same for a header already read; codePage decodes the mod's ANSI bytes
// (the system's, AnsiCodePage(), for a save of this computer).
SaveGameFacts SaveGameOf(std::string_view header, const std::string& path, unsigned codePage);

// The edition's Mods folder.
std::string ModsFolder(const std::string& editionDir);
// Whether the edition's Mods folder holds a folder of that bare name; a name
// that would lead out of the Mods folder (a "..", a slash, a drive) is none.
bool IsModInstalled(const std::string& editionDir, const std::string& modName);

// ---- The newest save: what Continue starts ----

struct SavedGame {
    std::string Path;
    // The file's name without its extension, as a player knows the save.
    std::string Name;
    // Last written: a FILETIME, UTC, in 100 ns since 1601.
    unsigned long long WriteTime = 0;
};

// The folder that holds the edition's "Saves": the saves folder the game is
// given with /ALTROOT when there is one (the saves-folder box ticked), else
// the edition's My Games folder, the one of its CivilizationIV.ini.
std::string SavesRoot(const std::string& gameIniPath, const std::string& altRoot);
// The folder the single-player saves are in, under that root.
std::string SingleSavesFolder(const std::string& savesRoot);
// The message for an edition with no saved game in its saves folder.
std::string NoSavedGameMessage(const std::string& savesRoot);
// The save of the edition's extension written last in Saves\single, its auto
// and its quick folder under the root; none when there is none. One listing
// of each folder; only the newest file is opened, to see that its header is
// whole: a save still being written gives way to the newest older one that
// is (when none is, the newest is taken). A file of another edition's
// extension is not taken, nor a folder, nor a name that no Windows path can
// hold. Of two saves written at the same moment the one found first (single,
// auto, quick) is taken.
std::optional<SavedGame> NewestSave(const std::string& savesRoot, Edition edition);

// When the save was written, in the date and time format of the interface
// language's locale (its "Locale" in the language file, such as "ru-RU").
// The user's own locale is taken instead when it is of the same language
// (an English player in Britain sees British dates), or when the language
// names none the system knows.
std::string SaveTimeText(unsigned long long writeTime, const std::string& languageLocale);
// The locale SaveTimeText formats in, given the user's own.
std::string DateLocale(const std::string& languageLocale, const std::string& userLocale);
