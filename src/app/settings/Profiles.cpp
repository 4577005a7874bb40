/*
 * Reads and writes profiles in KorvantaProfiles.ini and decides which names a profile may take.
 * Each profile is a section of its own name, and the [Profiles] section lists the names as keys.
 * Save adds the list entry and the section's keys, and DeleteSavedProfile removes both and writes
 * the file. ProfileSettings walks one key table for the 22 fixed keys, then handles the edition
 * tick, frame cap and modding boxes: each is written while set and its key deleted otherwise. A
 * profile exists only if the list names it, whatever sections the file holds.
 */
#include "app/settings/Profiles.h"
#include "app/game/GameConfig.h"
#include "app/game/IniValue.h"
#include "app/settings/LanguageTexts.h"
#include "platform/TMemIniFile.h"
#include "platform/Text.h"
#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

// A profile's keys in the order they are written; each key name is written here only.
template <class Settings, class Visit> void ForEachKey(Settings& s, Visit&& visit) {
    visit("Mod", s.Mod);
    visit("Language", s.Language);
    visit("Resolution", s.Resolution);
    visit("FullScreen", s.FullScreen);
    visit("AutoSaveMax", s.AutoSaveMax);
    visit("AutoSaveInterval", s.AutoSaveInterval);
    visit("Intro", s.Intro);
    visit("NumLock", s.NumLock);
    visit("OffRus", s.OffRus);
    visit("QuickStart", s.QuickStart);
    visit("Map", s.Map);
    visit("WorldSize", s.WorldSize);
    visit("Climate", s.Climate);
    visit("SeaLevel", s.SeaLevel);
    visit("Era", s.Era);
    visit("GameSpeed", s.GameSpeed);
    visit("Warlords", s.Warlords);
    visit("PathToSaves", s.PathToSaves);
    // The bool PathToSaves and the string PathToSavess are separate keys.
    visit("PathToSavess", s.PathToSavess);
    visit("FlyingCamera", s.FlyingCamera);
    visit("MemSaver", s.MemSaver);
    visit("SSFormat", s.SSFormat);
}

// Kept out of ForEachKey because these are written only while set.
const char BeyondTheSwordKey[] = "BeyondTheSword";
const char FrameCapKey[] = "MaxFrameRate";

// In the order of ModdingBox.
const char* const ModdingKeys[ModdingBoxCount] = {"WriteLogs", "ShowPythonErrors", "NoCache", "CheatConsole",
                                                  "NoMinSpecWarning"};

} // namespace

// Other spellings are matched to it, ignoring case, through IsListSection.
const char* const ProfileListSection = "Profiles";

bool HasBlankAtEnd(const std::string& name) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Precondition: name is not empty, since front() and back() are read; IsStorableName and
    // IsSavedProfile test emptiness first.
    return blank(name.front()) || blank(name.back());
}

bool IsListSection(const std::string& name) {
    return SameTextNoCase(name, ProfileListSection);
}

bool IsStorableName(const std::string& name) {
    // A leading ';' would make the line an ini comment.
    if (name.empty() || HasBlankAtEnd(name) || name.front() == ';')
        return false;
    // '=' would split the key from its value, '[' and ']' would read as a section header, and a
    // line break would end the line early.
    if (name.find_first_of("=[]\r\n") != std::string::npos)
        return false;
    // A name equal to the list section in any letter case would merge the profile's keys with the
    // list.
    return !IsListSection(name);
}

std::string BadNameMessage() {
    return Text("BadProfileName",
                "A profile name must not be empty, begin or end with a blank, begin with \";\", "
                "contain \"=\", \"[\" or \"]\", or be \"Profiles\" in any letter case.");
}

Edition ProfileSettings::ChosenEdition() const {
    return EditionTicked(Warlords, BeyondTheSword);
}

void ProfileSettings::Load(const TMemIniFile& ini, const std::string& name) {
    ForEachKey(*this, [&](const char* key, auto& value) { ReadValue(ini, name, key, value); });
    ReadValue(ini, name, BeyondTheSwordKey, BeyondTheSword);
    // FrameCap changes only when the key exists, so a fresh struct leaves it unset; -1 is also the
    // "nothing chosen" value.
    if (ini.ValueExists(name, FrameCapKey))
        FrameCap = ini.ReadInteger(name, FrameCapKey, -1);
    for (ModdingBox box : ModdingBoxes) {
        // The enumerator's value indexes ModdingKeys, so that table must follow the enum's order.
        const char* key = ModdingKeys[static_cast<int>(box)];
        // A box whose key is absent keeps its earlier choice, unset in a fresh struct.
        if (ini.ValueExists(name, key))
            Modding[box] = ini.ReadBool(name, key, false);
    }
}

void ProfileSettings::Save(TMemIniFile& ini, const std::string& name) const {
    // The list value is always "0"; only the key name matters to ProfileNames and IsSavedProfile.
    ini.WriteString(ProfileListSection, name, "0");
    ForEachKey(*this, [&](const char* key, const auto& value) { WriteValue(ini, name, key, value); });
    // A false or unset value deletes its key, so saving over a section clears what an earlier save
    // left there.
    if (BeyondTheSword)
        WriteValue(ini, name, BeyondTheSwordKey, true);
    else
        ini.DeleteKey(name, BeyondTheSwordKey);
    if (FrameCap)
        WriteValue(ini, name, FrameCapKey, *FrameCap);
    else
        ini.DeleteKey(name, FrameCapKey);
    for (ModdingBox box : ModdingBoxes) {
        const char* key = ModdingKeys[static_cast<int>(box)];
        if (Modding[box])
            WriteValue(ini, name, key, *Modding[box]);
        else
            ini.DeleteKey(name, key);
    }
}

bool DeleteSavedProfile(TMemIniFile& profiles, const std::string& name, const std::string& lastSettingsText) {
    if (!IsSavedProfile(profiles, name, lastSettingsText))
        return false;
    // Both removals happen in memory and reach the disk in one UpdateFile.
    profiles.DeleteKey(ProfileListSection, name);
    profiles.EraseSection(name);
    profiles.UpdateFile();
    return true;
}

std::vector<std::string> ProfileNames(const TMemIniFile& ini) {
    // Sections that the list does not name are not included.
    return ini.ReadSection(ProfileListSection);
}

bool IsSavedProfile(const TMemIniFile& profiles, const std::string& name,
                    const std::string& lastSettingsText) {
    // Emptiness is tested first, since HasBlankAtEnd reads the first and last characters. The
    // game-settings entry and the list section's own name never count as profiles, even if listed.
    if (name.empty() || HasBlankAtEnd(name) || name == lastSettingsText || IsListSection(name))
        return false;
    return profiles.ValueExists(ProfileListSection, name);
}
