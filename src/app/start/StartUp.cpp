#include "app/start/StartUp.h"
#include "app/game/Discovery.h"
#include "app/game/GameConfig.h"
#include "app/game/InstallSearch.h"
#include "app/game/RussianTexts.h"
#include "app/game/SaveGame.h"
#include "app/game/SavesFolder.h"
#include "app/settings/Choices.h"
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "platform/FileNames.h"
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
    for (Edition edition : {Edition::BeyondTheSword, Edition::Warlords})
        if (IsInstalled(installDir, edition))
            return edition;
    return Edition::Base;
}

// The folder is the key of its line; these would be read back as another
// key, a comment or a section, so the ini layer refuses them.
bool CanBeIniKey(const std::string& folder) {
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

// A number key and the values it may hold for the profile. A list's key
// may also hold -1, what the window saves for a list with nothing chosen.
struct NumberKey {
    const char* Key;
    bool (*Holds)(int value, const ProfileSettings& profile);
    bool List = true;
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
    {"AutoSaveMax", [](int v, const ProfileSettings&) { return v >= AutoSaveMin && v <= AutoSaveMax; },
     false},
    {"AutoSaveInterval", [](int v, const ProfileSettings&) { return v >= AutoSaveMin && v <= AutoSaveMax; },
     false},
};
const NumberKey NewGameKeys[] = {
    {"WorldSize", HoldsGameList<GameList::WorldSize>},
    {"Climate", HoldsGameList<GameList::Climate>},
    {"SeaLevel", HoldsGameList<GameList::SeaLevel>},
    {"Era", HoldsGameList<GameList::Era>},
    {"GameSpeed", HoldsGameList<GameList::GameSpeed>},
    {"SSFormat", [](int v, const ProfileSettings&) { return ScreenShotFormatAt(v).has_value(); }},
    {"MaxFrameRate", [](int v, const ProfileSettings&) { return v >= 0; }},
};

} // namespace

LauncherState ReadLauncherState() {
    LauncherState state;
    const std::string documents = DocumentsFolder();
    const TMemIniFile ini(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
    InstallState& install = state.Install;
    // A configured folder needs no search.
    const std::optional<std::string> configured = LauncherGeneral::StoredCivDir(ini);
    install.InstallDir = configured ? *configured : FindInstallFolder(ProgramDir());
    LauncherGeneral general;
    general.CivDir = install.InstallDir;
    general.VIni = DefaultGameIni(documents, install.InstallDir, Edition::Base);
    general.WIni = DefaultGameIni(documents, install.InstallDir, Edition::Warlords);
    general.Load(ini);
    install.IniOf(Edition::Base) = general.VIni;
    install.IniOf(Edition::Warlords) = general.WIni;
    install.IniOf(Edition::BeyondTheSword) =
        general.BIni ? *general.BIni : DefaultGameIni(documents, install.InstallDir, Edition::BeyondTheSword);
    state.StoredEdition = general.Edition ? EditionNamed(*general.Edition) : std::nullopt;
    state.OpenEdition = StartEdition(install.InstallDir, state.StoredEdition);
    state.Language = general.Language;
    SavePathList saves;
    saves.Load(ini);
    state.SaveFolders = std::move(saves.Folders);
    return state;
}

bool IsNoModText(const std::string& mod) {
    return SameTextNoCase(mod, Languages().Caption("NoMod")) || IsNoModCaption(mod);
}

std::string ValueNotAsStored(const TMemIniFile& profiles, const std::string& name,
                             const ProfileSettings& stored, const ModsAndMaps& offered, bool checkMod) {
    auto present = [&](const char* key) { return profiles.ValueExists(name, key); };
    auto text = [&](const char* key) { return profiles.ReadString(name, key, ""); };
    auto number = [&](const NumberKey& k) -> std::string {
        if (!present(k.Key))
            return {};
        int value = 0;
        const std::string raw = text(k.Key);
        if (IniDocument::ParseInteger(raw, value) && (k.Holds(value, stored) || (k.List && value == -1)))
            return {};
        return std::string(k.Key) + " = " + raw;
    };
    // An empty text is what the mod and map lists save with nothing chosen.
    if (checkMod && present("Mod")) {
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

SaveStart PlanSaveStart(const std::string& savePath, const std::string& installDir) {
    const SaveGameFacts facts = ReadSaveGame(savePath);
    SaveStart start;
    start.SaveEdition = facts.SaveEdition;
    start.Mod = facts.Mod;
    if (facts.SaveEdition && facts.Mod && !facts.Mod->empty()) {
        const std::string editionDir = EditionDir(installDir, *facts.SaveEdition);
        // The game cannot load a save without its mod.
        if (!IsModInstalled(editionDir, *facts.Mod))
            start.Refusal = Text("SaveModMissing",
                                 "The saved game %1 needs the mod \"%2\", which is not in %3. "
                                 "The game was not started.",
                                 {ExtractFileName(savePath), *facts.Mod, ModsFolder(editionDir)});
    }
    return start;
}

StartUpPlan PlanStartUp(const std::vector<std::string>& args, const LauncherState& state,
                        const TMemIniFile& profiles) {
    StartUpPlan plan;
    plan.OpenEdition = state.OpenEdition;
    const std::string lastSettings = Languages().Caption("LastSettings");
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    auto saved = [&](const std::string& name) { return IsSavedProfile(profiles, name, lastSettings); };

    // A mistyped name must not start the game on defaults; all of them are
    // named in one message, before anything starts.
    std::vector<std::string> unknown;
    bool continueNewest = false;
    bool saveGiven = false;
    bool profileAsked = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-p" && !saved(arg(i + 1)))
            unknown.push_back(arg(i + 1));
        if (args[i] == "-p")
            profileAsked = true;
        continueNewest = continueNewest || args[i] == "-c";
        saveGiven = saveGiven || args[i] == "-f";
    }
    if (!unknown.empty())
        plan.Messages.push_back(TextWithNames(
            "UnknownProfile",
            "There is no saved profile named \"%1\". Nothing was changed and the game was not started.",
            unknown));

    // The save's edition and mod; a save whose mod is missing is refused
    // and not loaded, and the window opens on its edition.
    std::optional<SaveStart> save;
    auto takeSave = [&](const std::string& path) {
        save = PlanSaveStart(path, state.Install.InstallDir);
        plan.SaveFileToLoad = path;
        if (save->SaveEdition)
            plan.OpenEdition = *save->SaveEdition;
        plan.SaveMod = save->Mod;
        if (!save->Refusal.empty()) {
            plan.Messages.push_back(save->Refusal);
            plan.SaveFileToLoad.clear();
            plan.SaveMod.reset();
        }
    };
    // "-c": the newest save under the edition's saves root; false when there
    // is none to start.
    auto takeNewest = [&](Edition edition, const std::string& altRoot) {
        const std::string root = SavesRoot(state.Install.IniOf(edition), altRoot);
        const std::optional<SavedGame> newest = NewestSave(root, edition);
        if (!newest) {
            plan.OpenEdition = edition;
            plan.Messages.push_back(NoSavedGameMessage(root));
            return false;
        }
        takeSave(newest->Path);
        return plan.SaveFileToLoad == newest->Path;
    };

    // Beside "-c" a "-f" wins wherever it stands, so it is taken before any profile.
    const bool saveBeforeProfile = continueNewest && saveGiven;
    for (size_t i = 0; saveBeforeProfile && i < args.size(); ++i)
        if (args[i] == "-f")
            takeSave(arg(i + 1));
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-f" && !saveBeforeProfile)
            takeSave(arg(i + 1));
        if (args[i] != "-p" || !saved(arg(i + 1)))
            continue;
        const std::string name = arg(i + 1);
        if (!state.Install.GameFound()) {
            plan.Messages.push_back(GameNotFoundMessage());
            plan.OpenOptions = true;
            break;
        }
        ProfileSettings stored;
        stored.Load(profiles, name);
        // A folder the game cannot be given starts nothing, nor is a save
        // looked for in it: the window opens on the profile, to be put right.
        std::string altRoot;
        if (stored.PathToSaves) {
            const GivenFolder folder = CheckSavesFolder(stored.PathToSavess);
            if (!folder.Usable()) {
                plan.Messages.push_back(SavesFolderRefusal(folder));
                plan.Profile = name;
                plan.ProfileShown = stored;
                plan.ProfileShownAfterFailure = true;
                break;
            }
            altRoot = folder.Path();
        }
        if (continueNewest && !saveGiven) {
            if (!takeNewest(stored.ChosenEdition(), altRoot))
                break;
        } else if (save && !save->Refusal.empty()) {
            break;
        }
        // The save's edition wins; the profile gives its settings for it,
        // but for the mod, which is the save's when its header tells.
        if (save && save->SaveEdition) {
            stored.Warlords = *save->SaveEdition == Edition::Warlords;
            stored.BeyondTheSword = *save->SaveEdition == Edition::BeyondTheSword;
        }
        const Edition edition = stored.ChosenEdition();
        const ModsAndMaps offered = Discovery(EditionDir(state.Install.InstallDir, edition));
        const std::string refused = ValueNotAsStored(profiles, name, stored, offered, !(save && save->Mod));
        if (!refused.empty()) {
            plan.Messages.push_back(ProfileNotAsStoredMessage(name, refused));
            continue;
        }
        PlayerChoices choices;
        TakeProfile(choices, stored, offered, IsNoModText);
        TakeSaveMod(choices, save ? save->Mod : std::nullopt);
        plan.Launch = PlanLaunch(state.Install, choices, plan.SaveFileToLoad);
        plan.Profile = name;
        plan.ProfileShown = stored;
        // The profile as the window then shows it: with the mod that started.
        plan.ProfileShown.Mod = ProfileOf(choices, Languages().Caption("NoMod")).Mod;
        break;
    }

    // "-c" alone: the chosen edition's own settings, taken as the window takes them.
    if (continueNewest && !saveGiven && !profileAsked) {
        if (!state.Install.GameFound()) {
            plan.Messages.push_back(GameNotFoundMessage());
            plan.OpenOptions = true;
        } else if (takeNewest(state.OpenEdition, std::string())) {
            PlayerChoices choices;
            choices.GameEdition = save->SaveEdition.value_or(state.OpenEdition);
            const std::string editionDir = EditionDir(state.Install.InstallDir, choices.GameEdition);
            // Without the translation the window ticks the switch-off box.
            choices.OffRus = !HasRussianTexts(editionDir);
            GameSettings settings;
            settings.Load(TMemIniFile(state.Install.IniOf(choices.GameEdition), IniEncoding::Ansi,
                                      IniAccess::ReadOnly));
            TakeGameSettings(choices, settings, Discovery(editionDir));
            TakeSaveMod(choices, save->Mod);
            plan.Launch = PlanLaunch(state.Install, choices, plan.SaveFileToLoad);
        }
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
