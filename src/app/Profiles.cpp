/*
 * Keeps launcher profiles in an ini file: each profile is a section named after it, and its name
 * is also a key in the list section. ProfileSettingsOf copies the main window's controls into a
 * ProfileSettings, Save and Load walk the keys through ForEachKey, and ShowProfile puts the values
 * back on the controls. ShowProfile sets the boxes whose handlers refill lists before it picks
 * entries from those lists. The profile box keeps the last-settings entry last: new names go in
 * before it, and choosing it reads the game's own ini instead of a profile.
 */
#include "app/Profiles.h"
#include "app/GameConfig.h"
#include "app/IniValue.h"
#include "app/LanguageTexts.h"
#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/TMemIniFile.h"
#include "ui/TApplication.h"
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

// A profile's keys in the order they are written; each key name is written here only.
template <class Settings, class Visit> void ForEachKey(Settings& s, Visit&& visit) {
    // Save and Load both walk this one list, so a key added here is written and read under the
    // same name and in the same order; BeyondTheSword is kept out of it.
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
    visit("PathToSavess", s.PathToSavess);
    visit("FlyingCamera", s.FlyingCamera);
    visit("MemSaver", s.MemSaver);
    visit("SSFormat", s.SSFormat);
}

// Written only when true and deleted otherwise, so a profile that lacks the key loads whatever
// default ReadValue leaves; ValuesOf never compares it.
const char BeyondTheSwordKey[] = "BeyondTheSword";

// Most lists are stored as the chosen index, but the mod, the map and the saves path are stored as
// their text, so they survive a refill that reorders the entries.
ProfileSettings ProfileSettingsOf(const TfrmMain& f) {
    ProfileSettings s;
    s.Mod = f.cbMod.Text();
    s.Language = f.cbLanguage.ItemIndex();
    s.Resolution = f.cbResolution.ItemIndex();
    s.FullScreen = f.chbFullScreen.Checked();
    s.AutoSaveMax = f.seAutoSaveMax.Value();
    s.AutoSaveInterval = f.seAutoSaveInterval.Value();
    s.Intro = f.chbIntro.Checked();
    s.NumLock = f.chbNumLock.Checked();
    s.OffRus = f.chbOffRus.Checked();
    s.QuickStart = f.chbQuickStart.Checked();
    s.Map = f.cbMap.Text();
    s.WorldSize = f.cbWorldSize.ItemIndex();
    s.Climate = f.cbClimate.ItemIndex();
    s.SeaLevel = f.cbSeaLevel.ItemIndex();
    s.Era = f.cbEra.ItemIndex();
    s.GameSpeed = f.cbGameSpeed.ItemIndex();
    s.Warlords = f.chbWarlords.Checked();
    s.PathToSaves = f.chbPathToSaves.Checked();
    s.PathToSavess = f.cbPathToSaves.Text();
    s.FlyingCamera = f.chbFlyingCamera.Checked();
    s.MemSaver = f.chbMemSaver.Checked();
    s.SSFormat = f.cbSSFormat.ItemIndex();
    s.BeyondTheSword = f.chbBeyondTheSword.Checked();
    return s;
}

void ShowProfile(TfrmMain& f, const ProfileSettings& s) {
    // Their handlers reset the game language and refill the mod and map
    // lists, so they go first and the profile's own choices survive.
    f.chbOffRus.SetChecked(s.OffRus);
    // The box to tick goes first, so the lists are refilled once.
    if (s.BeyondTheSword) {
        f.chbBeyondTheSword.SetChecked(true);
        f.chbWarlords.SetChecked(false);
    } else {
        f.chbWarlords.SetChecked(s.Warlords);
        f.chbBeyondTheSword.SetChecked(false);
    }

    // A profile saved in another interface language names the no-mod entry in that language.
    const int mod = f.cbMod.Items().IndexOf(s.Mod);
    // IndexOf gives -1 for an unknown name. A no-mod caption from another language maps to entry
    // 0, which FormHide treats as the no-mod entry; any other missing mod keeps -1.
    f.cbMod.SetItemIndex(mod < 0 && IsNoModCaption(s.Mod) ? 0 : mod);
    f.cbLanguage.SetItemIndex(s.Language);
    f.cbResolution.SetItemIndex(s.Resolution);
    f.chbFullScreen.SetChecked(s.FullScreen);
    // The stored numbers pass through ClampAutoSave, so a hand-edited file cannot push the spin
    // boxes past its range.
    f.seAutoSaveMax.SetValue(ClampAutoSave(s.AutoSaveMax));
    f.seAutoSaveInterval.SetValue(ClampAutoSave(s.AutoSaveInterval));
    f.chbIntro.SetChecked(s.Intro);
    f.chbNumLock.SetChecked(s.NumLock);
    f.chbQuickStart.SetChecked(s.QuickStart);
    f.cbMap.SetItemIndex(f.cbMap.Items().IndexOf(s.Map));
    f.cbWorldSize.SetItemIndex(s.WorldSize);
    f.cbClimate.SetItemIndex(s.Climate);
    f.cbSeaLevel.SetItemIndex(s.SeaLevel);
    f.cbEra.SetItemIndex(s.Era);
    f.cbGameSpeed.SetItemIndex(s.GameSpeed);
    f.chbPathToSaves.SetChecked(s.PathToSaves);
    // The path box and its browse button follow the tick that was just set, so they match the
    // checkbox without depending on its handler.
    f.cbPathToSaves.SetEnabled(s.PathToSaves);
    f.sbBrowsePTS.SetEnabled(s.PathToSaves);
    f.cbPathToSaves.SetText(s.PathToSavess);
    f.chbFlyingCamera.SetChecked(s.FlyingCamera);
    f.chbMemSaver.SetChecked(s.MemSaver);
    f.cbSSFormat.SetItemIndex(s.SSFormat);
}

// Names the ini format cannot hold as a key and a section of their own, or
// that it would merge with the list section.
bool IsStorableName(const std::string& name) {
    // HasBlankAtEnd reads front() and back(), so the empty check has to come first.
    if (name.empty() || HasBlankAtEnd(name) || name.front() == ';')
        return false;
    // An "=" would split the key from its value, brackets would read as a section header, and a
    // line break would start a new line in the file.
    if (name.find_first_of("=[]\r\n") != std::string::npos)
        return false;
    return !IsListSection(name);
}

std::string BadNameMessage() {
    return Text("BadProfileName",
                "A profile name must not be empty, begin or end with a blank, begin with \";\", "
                "contain \"=\", \"[\" or \"]\", or be \"Profiles\" in any letter case.");
}

} // namespace

const char* const ProfileListSection = "Profiles";

bool HasBlankAtEnd(const std::string& name) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Precondition: name is not empty.
    return blank(name.front()) || blank(name.back());
}

// Only ASCII letters are lowered, so "PROFILES" and "pRoFiles" both match, while names with
// non-ASCII letters are compared unchanged.
bool IsListSection(const std::string& name) {
    std::string lower;
    for (char c : name)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower == "profiles";
}

void ProfileSettings::Load(const TMemIniFile& ini, const std::string& name) {
    ForEachKey(*this, [&](const char* key, auto& value) { ReadValue(ini, name, key, value); });
    ReadValue(ini, name, BeyondTheSwordKey, BeyondTheSword);
}

void ProfileSettings::Save(TMemIniFile& ini, const std::string& name) const {
    // Adds the list entry that ProfileNames reads back; only the key matters, and the value is a
    // placeholder.
    ini.WriteString(ProfileListSection, name, "0");
    ForEachKey(*this, [&](const char* key, const auto& value) { WriteValue(ini, name, key, value); });
    if (BeyondTheSword)
        WriteValue(ini, name, BeyondTheSwordKey, true);
    else
        ini.DeleteKey(name, BeyondTheSwordKey);
}

std::vector<std::string> ProfileNames(const TMemIniFile& ini) {
    return ini.ReadSection(ProfileListSection);
}

void FillProfileList(TfrmMain& form, const TMemIniFile& profiles) {
    std::vector<std::string> items = ProfileNames(profiles);
    // The last-settings caption goes at the end. Index 0 selects the first saved profile, or the
    // last-settings entry when there are none.
    items.push_back(form.LastSettingsText);
    form.cbProfile.Items().Assign(items);
    form.cbProfile.SetItemIndex(0);
}

bool IsSavedProfile(const std::string& name) {
    // A section counts even if the list section does not name it.
    if (name.empty() || IsListSection(name))
        return false;
    return TMemIniFile(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly).SectionExists(name);
}

void SaveProfile(const std::string& name) {
    TfrmMain& f = *frmMain;
    TComboBox& box = f.cbProfile;
    // An existing name is not inserted again; saving under it overwrites that section.
    if (box.Items().IndexOf(name) < 0) {
        // The last-settings entry stays last, where the options dialog re-captions it.
        const int at = box.Items().Count() > 0 ? box.Items().Count() - 1 : 0;
        box.Items().Insert(at, name);
    }
    TMemIniFile ini(ProfilesIniPath());
    ProfileSettingsOf(f).Save(ini, name);
    ini.UpdateFile();
}

void LoadProfile(TfrmMain& form, const TMemIniFile& profiles, const std::string& name) {
    ProfileSettings settings;
    settings.Load(profiles, name);
    ShowProfile(form, settings);
}

namespace {

// A profile's values as text, key by key, in file order.
std::vector<std::pair<std::string, std::string>> ValuesOf(const ProfileSettings& s) {
    std::vector<std::pair<std::string, std::string>> values;
    ForEachKey(s, [&](const char* key, const auto& value) {
        // Strings are quoted, and numbers and flags go through to_string, so a message reads like
        // Map = "Earth" or Era = 2.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            values.emplace_back(key, "\"" + value + "\"");
        else
            values.emplace_back(key, std::to_string(value));
    });
    return values;
}

} // namespace

std::string LoadProfileAsStored(TfrmMain& form, const TMemIniFile& profiles, const std::string& name) {
    ProfileSettings stored;
    stored.Load(profiles, name);
    ShowProfile(form, stored);
    // The keys whose value is a place in a list, or an entry of one.
    static const char* const Listed[] = {"Mod",     "Language", "Resolution", "Map",       "WorldSize",
                                         "Climate", "SeaLevel", "Era",        "GameSpeed", "SSFormat"};
    // Both lists come from the same ForEachKey, so entry i names the same key in wanted and in
    // shown.
    const auto wanted = ValuesOf(stored), shown = ValuesOf(ProfileSettingsOf(form));
    for (size_t i = 0; i < wanted.size(); ++i) {
        const bool listed = std::find_if(std::begin(Listed), std::end(Listed), [&](const char* key) {
                                return wanted[i].first == key;
                            }) != std::end(Listed);
        // A key the file lacks was never stored, so its default is no fault of the profile.
        if (listed && wanted[i] != shown[i] && profiles.ValueExists(name, wanted[i].first))
            return wanted[i].first + " = " + wanted[i].second;
    }
    return {};
}

void LoadProfile(const std::string& name) {
    LoadProfile(*frmMain, TMemIniFile(ProfilesIniPath()), name);
}

void TfrmMain::sbSaveProfileClick(TControl*) {
    const std::string name = cbProfile.Text();
    // The exact name gets its own message; other letter cases of it are caught by IsStorableName.
    if (name == ProfileListSection) {
        ShowMessage(Text("ProfilesNameRefused", "A profile cannot be named \"Profiles\"."));
        return;
    }
    if (!IsStorableName(name)) {
        ShowMessage(BadNameMessage());
        return;
    }
    SaveProfile(name);
}

void TfrmMain::cbProfileSelect(TControl*) {
    const std::string name = cbProfile.Text();
    // The last-settings entry loads the game's own settings file, not a profile.
    if (name == LastSettingsText)
        ReadGameIni();
    else
        LoadProfile(name);
}
