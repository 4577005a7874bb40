#pragma once
#include "app/game/Editions.h"
#include "app/game/Launch.h"
#include "app/settings/Profiles.h"
#include <optional>
#include <string>
#include <vector>

class TMemIniFile;

// What start-up reads before anything is shown: Korvanta.ini over the
// defaults, and the game where none is configured.
struct LauncherState {
    InstallState Install;
    // The edition to open on: the one last started when it is installed;
    // else the base game when it is; else the newest installed expansion.
    Edition OpenEdition = Edition::Base;
    // What Korvanta.ini names as the edition last started; none for the base game.
    std::optional<Edition> StoredEdition;
    std::string Language = "English";
    std::vector<std::string> SaveFolders;
};
LauncherState ReadLauncherState();

// A start with a saved game, decided from its header: the edition and mod it
// is to start with, or why it cannot start.
struct SaveStart {
    // The save's own edition; none when neither its header nor its
    // extension tells (the edition shown is kept then).
    std::optional<Edition> SaveEdition;
    // The bare mod folder, empty for no mod; none when the header is not
    // trusted, so the mod shown stays.
    std::optional<std::string> Mod;
    // Set when the save's mod is not in that edition's Mods folder: the
    // message to show, and nothing is started.
    std::string Refusal;
};
SaveStart PlanSaveStart(const std::string& savePath, const std::string& installDir);

// What the command line asks for, decided from the data alone.
struct StartUpPlan {
    // Refusals, in the order they are to be shown.
    std::vector<std::string> Messages;
    // "-f": the save to load, and the edition the window opens on (the
    // save's own when its extension tells it).
    std::string SaveFileToLoad;
    Edition OpenEdition = Edition::Base;
    // "-p": the profile to start without a window, its name and its settings
    // (for the save's edition when "-f" came first).
    std::optional<LaunchPlan> Launch;
    std::string Profile;
    ProfileSettings ProfileShown;
    // The start of that profile failed, or its saves folder was refused
    // before it: the window opens showing it.
    bool ProfileShownAfterFailure = false;
    // The game was not found, so the options open.
    bool OpenOptions = false;
    // "-f" or "-c": the save's mod, for the mod list; none when the header
    // is not trusted.
    std::optional<std::string> SaveMod;
};

// "-f" and "-p" in the order given; each argument is also tested as a switch
// when it follows one. Unknown profile names are named in one message first.
// "-c" starts the newest save of the chosen edition without a window, or of
// the profile's edition after "-p NAME"; a "-f" given with it, before or
// after, names the save instead. A save
// starts in its own edition with its own mod, and not at all when that mod
// is missing. The texts are in the interface language in force.
StartUpPlan PlanStartUp(const std::vector<std::string>& args, const LauncherState& state,
                        const TMemIniFile& profiles);

// The first value of a listed key that names nothing the profile can be
// started with, as the file has it ("Mod = \"Removed\"", "Resolution =
// 4294967299"); empty when there is none. Numbers are read as numbers: text
// that is no integer, or one outside the list, is such a value; -1 in a
// list's key is not, since the window saves it for nothing chosen. A key the
// section lacks was never stored, so it is no fault. The mod is not checked
// when a save gives it instead.
std::string ValueNotAsStored(const TMemIniFile& profiles, const std::string& name,
                             const ProfileSettings& stored, const ModsAndMaps& offered, bool checkMod = true);

// Whether a Mod text is the no-mod entry: its caption in the interface
// language or in any language of the language file.
bool IsNoModText(const std::string& mod);

// What a close stores in Korvanta.ini: the save folders (the section is never
// cleared) and the edition just started when it differs from the stored one.
// Nothing is written when there is nothing to store.
void StoreOnClose(const std::vector<std::string>& saveFolders, std::optional<Edition> stored,
                  std::optional<Edition> started);
