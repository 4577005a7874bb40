/*
 * Turns the launcher's ini, the profiles file and the command line into a start-up plan, and
 * writes save folders and a changed edition back at close. ReadLauncherState settles the install
 * folder, each edition's game ini and the edition to open. PlanStartUp takes that state and builds
 * a LaunchPlan from the first -p profile that ValueNotAsStored passes against its edition's mods
 * and maps.
 */
#include "app/StartUp.h"
#include "app/Discovery.h"
#include "app/GameConfig.h"
#include "app/InstallSearch.h"
#include "app/LanguageTexts.h"
#include "app/LauncherConfig.h"
#include "platform/IniDocument.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include <initializer_list>

namespace {

// The stored edition when it is installed; else the base game when it is;
// else the newest installed expansion; else the base game.
Edition StartEdition(const std::string& installDir, std::optional<Edition> stored) {
    if (stored && IsInstalled(installDir, *stored))
        return *stored;
    if (IsInstalled(installDir, Edition::Base))
        return Edition::Base;
    // Beyond the Sword is tried before Warlords, so with both installed and the base game not,
    // Beyond the Sword is chosen.
    for (Edition edition : {Edition::BeyondTheSword, Edition::Warlords})
        if (IsInstalled(installDir, edition))
            return edition;
    return Edition::Base;
}

// The folder is the key of its line; these would be read back as another
// key, a comment or a section, so the ini layer refuses them.
bool CanBeIniKey(const std::string& folder) {
    // Only the first non-blank character can start a comment or section: " ;old" is refused, "a;b"
    // passes. An empty or all-blank folder passes both tests.
    const size_t first = folder.find_first_not_of(" \t");
    if (first != std::string::npos && (folder[first] == ';' || folder[first] == '['))
        return false;
    return folder.find_first_of("=\r\n") == std::string::npos;
}

std::string ProfileNotAsStoredMessage(const std::string& name, const std::string& value) {
    return Text("ProfileNotAsStored",
                "The profile \"%1\" cannot be started as it was saved: %2 is not in its list. "
                "Nothing was changed and the game was not started.",
                {name, value});
}

bool Lists(const std::vector<std::string>& entries, const std::string& text) {
    for (const std::string& entry : entries)
        if (SameTextNoCase(entry, text))
            return true;
    return false;
}

// A number key and the values it may hold for the profile.
struct NumberKey {
    const char* Key;
    // Holds gets the whole profile because a key's range can depend on another setting: the
    // Language count depends on OffRus.
    bool (*Holds)(int value, const ProfileSettings& profile);
};

bool IsListPosition(int value, int count) {
    return value >= 0 && value < count;
}

template <GameList List> bool HoldsGameList(int value, const ProfileSettings&) {
    return NameAtPosition(List, value).has_value();
}

// In the order the profile's keys are written; Mod and Map stand between them.
const NumberKey LanguageKeys[] = {
    {"Language",
     [](int v, const ProfileSettings& p) { return IsListPosition(v, GameLanguageCount(p.OffRus)); }},
    {"Resolution", [](int v, const ProfileSettings&) { return IsListPosition(v, ResolutionRows()); }},
    {"AutoSaveMax", [](int v, const ProfileSettings&) { return v >= AutoSaveMin && v <= AutoSaveMax; }},
    {"AutoSaveInterval", [](int v, const ProfileSettings&) { return v >= AutoSaveMin && v <= AutoSaveMax; }},
};
// These are checked after Map, in the order they are written. SSFormat is the only one that is not
// a game list; it asks ScreenShotFormatAt instead.
const NumberKey NewGameKeys[] = {
    {"WorldSize", HoldsGameList<GameList::WorldSize>},
    {"Climate", HoldsGameList<GameList::Climate>},
    {"SeaLevel", HoldsGameList<GameList::SeaLevel>},
    {"Era", HoldsGameList<GameList::Era>},
    {"GameSpeed", HoldsGameList<GameList::GameSpeed>},
    {"SSFormat", [](int v, const ProfileSettings&) { return ScreenShotFormatAt(v).has_value(); }},
};

} // namespace

LauncherState ReadLauncherState() {
    LauncherState state;
    state.DocumentsDir = DocumentsFolder();
    const TMemIniFile ini(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
    InstallState& install = state.Install;
    // A configured folder needs no search.
    const std::optional<std::string> configured = LauncherGeneral::StoredCivDir(ini);
    install.InstallDir = configured ? *configured : FindInstallFolder(ProgramDir());
    // The defaults are set before Load reads the file, so they stand for any of these keys that
    // Load does not replace.
    LauncherGeneral general;
    general.CivDir = install.InstallDir;
    general.VIni = DefaultGameIni(state.DocumentsDir, install.InstallDir, Edition::Base);
    general.WIni = DefaultGameIni(state.DocumentsDir, install.InstallDir, Edition::Warlords);
    general.Load(ini);
    install.IniOf(Edition::Base) = general.VIni;
    install.IniOf(Edition::Warlords) = general.WIni;
    install.IniOf(Edition::BeyondTheSword) =
        general.BIni ? *general.BIni
                     : DefaultGameIni(state.DocumentsDir, install.InstallDir, Edition::BeyondTheSword);
    state.StoredEdition = general.Edition ? EditionNamed(*general.Edition) : std::nullopt;
    // plan.OpenEdition starts from Chosen, and only a -f save's edition replaces it; a profile
    // changes the launch's edition, not this one.
    install.Chosen = StartEdition(install.InstallDir, state.StoredEdition);
    state.Language = general.Language;
    SavePathList saves;
    saves.Load(ini);
    state.SaveFolders = std::move(saves.Folders);
    return state;
}

// A mod text means no mod when it matches, letter case ignored, the current language's NoMod
// caption, or when IsNoModCaption takes it.
bool IsNoModText(const std::string& mod) {
    return SameTextNoCase(mod, Languages().Caption("NoMod")) || IsNoModCaption(mod);
}

// Checks the keys in the order the profile writes them and returns only the first refusal, as Key
// = raw for numbers and Key = "text" for Mod and Map. An absent key is never refused. Example:
// Resolution = 9 with 6 resolution rows gives "Resolution = 9".
std::string ValueNotAsStored(const TMemIniFile& profiles, const std::string& name,
                             const ProfileSettings& stored, const ModsAndMaps& offered) {
    auto present = [&](const char* key) { return profiles.ValueExists(name, key); };
    auto text = [&](const char* key) { return profiles.ReadString(name, key, ""); };
    auto number = [&](const NumberKey& k) -> std::string {
        if (!present(k.Key))
            return {};
        int value = 0;
        const std::string raw = text(k.Key);
        if (IniDocument::ParseInteger(raw, value) && k.Holds(value, stored))
            return {};
        return std::string(k.Key) + " = " + raw;
    };
    // An empty text is what a list with no selection saves: nothing chosen.
    if (present("Mod")) {
        const std::string mod = text("Mod");
        if (!mod.empty() && !IsNoModText(mod) && !Lists(offered.Mods, mod))
            return "Mod = \"" + mod + "\"";
    }
    for (const NumberKey& k : LanguageKeys)
        if (std::string refused = number(k); !refused.empty())
            return refused;
    if (present("Map")) {
        const std::string map = text("Map");
        if (!map.empty() && !Lists(offered.Maps, map))
            return "Map = \"" + map + "\"";
    }
    for (const NumberKey& k : NewGameKeys)
        if (std::string refused = number(k); !refused.empty())
            return refused;
    return {};
}

// -f names a save to load and -p a profile to start. The first -p that passes ValueNotAsStored
// fills Launch and ends the scan; each refused one adds a message, and the scan goes on.
StartUpPlan PlanStartUp(const std::vector<std::string>& args, const LauncherState& state,
                        const TMemIniFile& profiles) {
    StartUpPlan plan;
    plan.OpenEdition = state.Install.Chosen;
    const std::string lastSettings = Languages().Caption("LastSettings");
    // An argument past the end reads as empty, so a trailing "-p" or "-f" gets the empty name.
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    auto saved = [&](const std::string& name) { return IsSavedProfile(profiles, name, lastSettings); };

    // A mistyped name must not start the game on defaults; all of them are
    // named in one message, before anything starts.
    std::vector<std::string> unknown;
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "-p" && !saved(arg(i + 1)))
            unknown.push_back(arg(i + 1));
    if (!unknown.empty())
        plan.Messages.push_back(TextWithNames(
            "UnknownProfile",
            "There is no saved profile named \"%1\". Nothing was changed and the game was not started.",
            unknown));

    std::optional<Edition> saveEdition;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-f") {
            // A later -f replaces an earlier one. A save whose edition is unknown keeps the
            // edition chosen so far.
            plan.SaveFileToLoad = arg(i + 1);
            // A save opens in the edition that wrote it.
            saveEdition = EditionOfSave(plan.SaveFileToLoad);
            if (saveEdition)
                plan.OpenEdition = *saveEdition;
        }
        if (args[i] != "-p" || !saved(arg(i + 1)))
            continue;
        const std::string name = arg(i + 1);
        // Without a game folder no profile can launch: the message is given once, the options
        // open, and the scan stops.
        if (!state.Install.GameFound()) {
            plan.Messages.push_back(GameNotFoundMessage());
            plan.OpenOptions = true;
            break;
        }
        ProfileSettings stored;
        stored.Load(profiles, name);
        // The save's edition wins; the profile gives its settings for it.
        if (saveEdition) {
            // For a Warlords save, Warlords is true and BeyondTheSword false, whatever the profile
            // held; a base-game save clears both flags.
            stored.Warlords = *saveEdition == Edition::Warlords;
            stored.BeyondTheSword = *saveEdition == Edition::BeyondTheSword;
        }
        const Edition edition = stored.ChosenEdition();
        // The mods and maps are those of the edition's own folder, so a mod that exists only in
        // another edition's folder refuses the profile.
        const ModsAndMaps offered = Discovery(EditionDir(state.Install.InstallDir, edition));
        const std::string refused = ValueNotAsStored(profiles, name, stored, offered);
        if (!refused.empty()) {
            plan.Messages.push_back(ProfileNotAsStoredMessage(name, refused));
            continue;
        }
        LaunchPlan launch;
        launch.InstallDir = state.Install.InstallDir;
        launch.GameEdition = edition;
        launch.GameDir = EditionDir(launch.InstallDir, edition);
        launch.GameIniPath = state.Install.IniOf(edition);
        launch.Settings = GameSettingsOf(stored, offered, IsNoModText);
        launch.OffRus = stored.OffRus;
        // SaveFolder is set only when the profile's PathToSaves flag is on; otherwise LaunchPlan's
        // own value stands.
        if (stored.PathToSaves)
            launch.SaveFolder = stored.PathToSavess;
        launch.SaveFileToLoad = plan.SaveFileToLoad;
        plan.Launch = std::move(launch);
        plan.Profile = name;
        plan.ProfileShown = stored;
        break;
    }
    return plan;
}

void StoreOnClose(const std::vector<std::string>& saveFolders, std::optional<Edition> stored,
                  std::optional<Edition> started) {
    SavePathList saves;
    for (const std::string& folder : saveFolders)
        if (CanBeIniKey(folder))
            saves.Folders.push_back(folder);
    // Nothing stored means the base game, so its players never get the key.
    const bool newEdition = started && *started != stored.value_or(Edition::Base);
    if (saves.Folders.empty() && !newEdition)
        return;
    // The section is never cleared: folders stored by earlier runs stay.
    TMemIniFile ini(LauncherIniPath());
    saves.Save(ini);
    if (newEdition)
        LauncherGeneral::SaveEdition(ini, InfoOf(*started).Name);
    ini.UpdateFile();
}
