/*
 * Converts between the player's choices, the game's settings file and saved profiles, and builds
 * the plan that a start runs from. A list position follows one rule throughout: 0 up to count-1
 * picks an entry, count (one past the end) picks the file's own value kept in Own, and -1 picks
 * nothing, so the key is left out. GameSettingsOf and TakeGameSettings map choices to the file and
 * back. ProfileOf and TakeProfile do the same for profiles, which store own values as nothing
 * chosen. PlanLaunch joins the choices with the install and throws for an unusable saves folder.
 */
#include "app/settings/Choices.h"
#include "app/game/SavesFolder.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace {

// The entry a list's search finds for text, as the list holds it.
const std::string* EntryNamed(const std::vector<std::string>& entries, const std::string& text) {
    // The search is linear and ignores letter case, and the first match wins; the pointer refers
    // to the list's own entry.
    for (const std::string& entry : entries)
        if (SameTextNoCase(entry, text))
            return &entry;
    return nullptr;
}

// The result is the list's spelling, not the caller's: "pbmod" against an entry "PBMod" gives
// "PBMod".
std::optional<std::string> Offered(const std::vector<std::string>& entries, const std::string& text) {
    if (const std::string* entry = EntryNamed(entries, text))
        return *entry;
    return std::nullopt;
}

// Gives -1 when value is none or matches no name; names are compared without regard to letter
// case.
int PositionIn(const char* const* names, int count, const std::optional<std::string>& value) {
    for (int i = 0; value && i < count; ++i)
        if (SameTextNoCase(names[i], *value))
            return i;
    return -1;
}

} // namespace

GameSettings GameSettingsOf(const PlayerChoices& c) {
    GameSettings s;
    // No mod (an empty text) is written as "0", and a mod folder goes through ModValueOf. No
    // choice at all removes the key, so the game keeps its own value.
    if (c.Mod)
        s.Mod = c.Mod->empty() ? std::string("0") : ModValueOf(*c.Mod, std::string());
    else
        s.Mod.reset();
    const int languages = GameLanguageCount(c.OffRus);
    // With 5 languages, position 3 writes 3, position 5 writes the own language, and -1 or 7 write
    // nothing.
    if (c.Language >= 0 && c.Language < languages)
        s.Language = c.Language;
    else
        s.Language = c.Language == languages ? c.Own.Language : std::nullopt;
    s.FullScreen = c.FullScreen;
    s.MaxAutoSaves = c.AutoSaveMax;
    s.AutoSaveInterval = c.AutoSaveInterval;
    s.NoIntroMovie = !c.Intro;
    s.ForceNumlock = c.NumLock;
    s.AllowFlying = c.FlyingCamera;
    s.MemSaver = c.MemSaver;
    s.ScreenShotFormat = ScreenShotFormatAt(c.SSFormat);
    // Position one past the formats picks the file's own format.
    if (!s.ScreenShotFormat && c.SSFormat == ScreenShotFormatCount())
        s.ScreenShotFormat = c.Own.SSFormat;
    s.MaxFrameRate = c.FrameCap;
    s.Screen = ResolutionOfRow(c.Resolution);
    if (!s.Screen && c.Resolution == ResolutionRows())
        s.Screen = c.Own.Resolution;
    s.QuickStart = c.QuickStart;
    s.Map = c.Map;
    for (GameList list : GameLists) {
        // The setting is first assigned from the list position, and name is then bound to it, so
        // the own value can still replace a position one past the entries.
        std::optional<std::string>& name = NameOf(s, list) = NameAtPosition(list, c.List(list));
        if (!name && c.List(list) == NameCount(list))
            name = c.Own.Names[static_cast<int>(list)];
    }
    s.Modding = c.Modding;
    return s;
}

void TakeGameSettings(PlayerChoices& c, const GameSettings& s, const ModsAndMaps& offered) {
    // A missing Mod key counts as "0". An empty folder from ModFolderOf means no mod; any other
    // folder must be offered, or Mod becomes none.
    const std::string mod = ModFolderOf(s.Mod.value_or("0"));
    c.Mod = mod.empty() ? std::optional<std::string>(std::string()) : Offered(offered.Mods, mod);
    const int languages = GameLanguageCount(c.OffRus);
    c.Own.Language.reset();
    // A language outside the list is kept as the file's own value. With 5 languages, 7 gives
    // Own.Language 7 and position 5, 2 gives position 2, and a missing key gives -1.
    if (s.Language && (*s.Language < 0 || *s.Language >= languages))
        c.Own.Language = s.Language;
    c.Language = !s.Language ? -1 : c.Own.Language ? languages : *s.Language;
    c.FullScreen = s.FullScreen;
    c.AutoSaveMax = ClampAutoSave(s.MaxAutoSaves);
    c.AutoSaveInterval = ClampAutoSave(s.AutoSaveInterval);
    c.Intro = !s.NoIntroMovie;
    c.NumLock = s.ForceNumlock;
    c.FlyingCamera = s.AllowFlying;
    c.MemSaver = s.MemSaver;
    c.SSFormat = PositionIn(ScreenShotFormats, ScreenShotFormatCount(), s.ScreenShotFormat);
    c.Own.SSFormat.reset();
    // A missing key reads as "0", which chooses nothing.
    if (c.SSFormat < 0 && s.ScreenShotFormat && !s.ScreenShotFormat->empty() && *s.ScreenShotFormat != "0") {
        c.Own.SSFormat = s.ScreenShotFormat;
        c.SSFormat = ScreenShotFormatCount();
    }
    c.FrameCap = s.MaxFrameRate;
    // A missing Screen key leaves both Resolution and Own.Resolution as they were.
    if (s.Screen) {
        const std::optional<int> row = ResolutionRowOf(*s.Screen);
        c.Own.Resolution = row ? std::nullopt : s.Screen;
        c.Resolution = row ? *row : ResolutionRows();
    }
    c.QuickStart = s.QuickStart;
    // A map that is not offered falls back to the first offered map; with no maps offered it stays
    // none.
    c.Map = Offered(offered.Maps, s.Map.value_or(""));
    if (!c.Map && !offered.Maps.empty())
        c.Map = offered.Maps.front();
    for (GameList list : GameLists) {
        const std::optional<std::string>& name = NameOf(s, list);
        std::optional<std::string>& own = c.Own.Names[static_cast<int>(list)];
        own.reset();
        // A missing name, or one that is empty or "0" and matches no position, leaves the list's
        // position unchanged.
        const std::optional<int> position = name ? PositionOfName(list, *name) : std::nullopt;
        if (position)
            c.List(list) = *position;
        else if (name && !name->empty() && *name != "0") {
            own = name;
            c.List(list) = NameCount(list);
        }
    }
    c.Modding = s.Modding;
}

ProfileSettings ProfileOf(const PlayerChoices& c, const std::string& noModText) {
    ProfileSettings p;
    // No choice is saved as an empty text, and no mod as its caption, which TakeProfile recognises
    // through isNoMod.
    p.Mod = c.Mod ? (c.Mod->empty() ? noModText : *c.Mod) : std::string();
    // A value of the file's own is no choice of a list's: the game keeps it.
    p.Language = c.Language < GameLanguageCount(c.OffRus) ? c.Language : -1;
    // Position one past the rows (an own resolution) and -1 are both saved as -1.
    p.Resolution = ResolutionOfRow(c.Resolution) ? c.Resolution : -1;
    p.FullScreen = c.FullScreen;
    p.AutoSaveMax = c.AutoSaveMax;
    p.AutoSaveInterval = c.AutoSaveInterval;
    p.Intro = c.Intro;
    p.NumLock = c.NumLock;
    p.OffRus = c.OffRus;
    p.QuickStart = c.QuickStart;
    p.Map = c.Map.value_or("");
    // Only a position that names an entry is saved; own values and -1 are saved as -1.
    auto listed = [&c](GameList list) { return NameAtPosition(list, c.List(list)) ? c.List(list) : -1; };
    p.WorldSize = listed(GameList::WorldSize);
    p.Climate = listed(GameList::Climate);
    p.SeaLevel = listed(GameList::SeaLevel);
    p.Era = listed(GameList::Era);
    p.GameSpeed = listed(GameList::GameSpeed);
    p.Warlords = c.GameEdition == Edition::Warlords;
    p.BeyondTheSword = c.GameEdition == Edition::BeyondTheSword;
    p.PathToSaves = c.PathToSaves;
    p.PathToSavess = c.SavesFolder;
    p.FlyingCamera = c.FlyingCamera;
    p.MemSaver = c.MemSaver;
    p.SSFormat = ScreenShotFormatAt(c.SSFormat) ? c.SSFormat : -1;
    // No cap is saved as -1.
    p.FrameCap = c.FrameCap.value_or(-1);
    p.Modding = c.Modding.ShownChoices();
    return p;
}

void TakeProfile(PlayerChoices& c, const ProfileSettings& p, const ModsAndMaps& offered,
                 const std::function<bool(const std::string&)>& isNoMod) {
    c.GameEdition = p.ChosenEdition();
    // A profile saved in another interface language names the no-mod entry in that language.
    const std::optional<std::string> mod = Offered(offered.Mods, p.Mod);
    // A name that is not offered is read as no mod only when isNoMod recognises it; otherwise Mod
    // is none.
    c.Mod = !mod && isNoMod(p.Mod) ? std::optional<std::string>(std::string()) : mod;
    c.OffRus = p.OffRus;
    // The range uses the profile's OffRus, which was just copied into the choices, so the range
    // matches the language list it picks from.
    c.Language = p.Language >= 0 && p.Language < GameLanguageCount(p.OffRus) ? p.Language : -1;
    c.Resolution = ResolutionOfRow(p.Resolution) ? p.Resolution : -1;
    c.FullScreen = p.FullScreen;
    c.AutoSaveMax = ClampAutoSave(p.AutoSaveMax);
    c.AutoSaveInterval = ClampAutoSave(p.AutoSaveInterval);
    c.Intro = p.Intro;
    c.NumLock = p.NumLock;
    c.QuickStart = p.QuickStart;
    c.Map = Offered(offered.Maps, p.Map);
    // The positions are listed in GameList order and indexed by the enum's value, so this order
    // must match the enum.
    const int positions[] = {p.WorldSize, p.Climate, p.SeaLevel, p.Era, p.GameSpeed};
    for (GameList list : GameLists) {
        const int position = positions[static_cast<int>(list)];
        c.List(list) = NameAtPosition(list, position) ? position : -1;
    }
    c.PathToSaves = p.PathToSaves;
    c.SavesFolder = p.PathToSavess;
    c.FlyingCamera = p.FlyingCamera;
    c.MemSaver = p.MemSaver;
    c.SSFormat = ScreenShotFormatAt(p.SSFormat) ? p.SSFormat : -1;
    // A profile without a frame cap keeps the current cap, and a negative one clears it to none.
    if (p.FrameCap)
        c.FrameCap = *p.FrameCap >= 0 ? p.FrameCap : std::nullopt;
    c.Modding.Choose(p.Modding);
}

GameSettings GameSettingsOf(const ProfileSettings& profile, const ModsAndMaps& offered,
                            const std::function<bool(const std::string&)>& isNoMod) {
    // The choices start from their defaults, so whatever the profile does not set (own values, a
    // frame cap) comes from those defaults.
    PlayerChoices choices;
    TakeProfile(choices, profile, offered, isNoMod);
    return GameSettingsOf(choices);
}

void TakeSaveMod(PlayerChoices& choices, const std::optional<std::string>& saveMod) {
    // An empty text sets no mod, and none keeps the choice.
    if (saveMod)
        choices.Mod = *saveMod;
}

LaunchPlan PlanLaunch(const InstallState& install, const PlayerChoices& choices,
                      const std::string& saveFile) {
    LaunchPlan plan;
    plan.InstallDir = install.InstallDir;
    plan.GameEdition = choices.GameEdition;
    plan.GameIniPath = install.IniOf(choices.GameEdition);
    plan.Settings = GameSettingsOf(choices);
    plan.OffRus = choices.OffRus;
    plan.SaveFileToLoad = saveFile;
    // The folder is checked only when its box is ticked. An unusable folder throws with the
    // refusal text before any plan is returned, and SaveFolder holds the checked path rather than
    // the text as typed.
    if (choices.PathToSaves) {
        const GivenFolder folder = CheckSavesFolder(choices.SavesFolder);
        if (!folder.Usable())
            throw Exception(SavesFolderRefusal(folder));
        plan.SaveFolder = folder.Path();
    }
    return plan;
}
