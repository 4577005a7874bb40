#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/TIniFile.h"
#include "platform/TMemIniFile.h"
#include "ui/TApplication.h"
#include <vector>

namespace {

const char* const ListSection = "Profiles";

enum class Form { Text, Index, Boolean, Integer };

struct Setting {
    const char* Key;
    Form Kind;
    TComboBox* Combo;
    TCheckBox* Box;
    TCSpinEdit* Spin;
};

Setting Text(const char* key, TComboBox& c) {
    return {key, Form::Text, &c, nullptr, nullptr};
}
Setting Index(const char* key, TComboBox& c) {
    return {key, Form::Index, &c, nullptr, nullptr};
}
Setting Boolean(const char* key, TCheckBox& b) {
    return {key, Form::Boolean, nullptr, &b, nullptr};
}
Setting Integer(const char* key, TCSpinEdit& s) {
    return {key, Form::Integer, nullptr, nullptr, &s};
}

// The 22 settings of a profile, in the order they are written.
std::vector<Setting> Settings(TfrmMain& f) {
    return {Text("Mod", f.cbMod),
            Index("Language", f.cbLanguage),
            Index("Resolution", f.cbResolution),
            Boolean("FullScreen", f.chbFullScreen),
            Integer("AutoSaveMax", f.seAutoSaveMax),
            Integer("AutoSaveInterval", f.seAutoSaveInterval),
            Boolean("Intro", f.chbIntro),
            Boolean("NumLock", f.chbNumLock),
            Boolean("OffRus", f.chbOffRus),
            Boolean("QuickStart", f.chbQuickStart),
            Text("Map", f.cbMap),
            Index("WorldSize", f.cbWorldSize),
            Index("Climate", f.cbClimate),
            Index("SeaLevel", f.cbSeaLevel),
            Index("Era", f.cbEra),
            Index("GameSpeed", f.cbGameSpeed),
            Boolean("Warlords", f.chbWarlords),
            Boolean("PathToSaves", f.chbPathToSaves),
            Text("PathToSavess", f.cbPathToSaves),
            Boolean("FlyingCamera", f.chbFlyingCamera),
            Boolean("MemSaver", f.chbMemSaver),
            Index("SSFormat", f.cbSSFormat)};
}

void Store(TIniFile& ini, const std::string& section, const Setting& s) {
    switch (s.Kind) {
    case Form::Text:
        ini.WriteString(section, s.Key, s.Combo->Text());
        break;
    case Form::Index:
        ini.WriteInteger(section, s.Key, s.Combo->ItemIndex());
        break;
    case Form::Boolean:
        ini.WriteBool(section, s.Key, s.Box->Checked());
        break;
    case Form::Integer:
        ini.WriteInteger(section, s.Key, s.Spin->Value());
        break;
    }
}

void Apply(const TIniFile& ini, const std::string& section, const Setting& s) {
    switch (s.Kind) {
    case Form::Text:
        if (s.Combo == &frmMain->cbPathToSaves)
            s.Combo->SetText(ini.ReadString(section, s.Key, "0"));
        else
            s.Combo->SetItemIndex(s.Combo->Items().IndexOf(ini.ReadString(section, s.Key, "0")));
        break;
    case Form::Index:
        s.Combo->SetItemIndex(ini.ReadInteger(section, s.Key, 0));
        break;
    case Form::Boolean:
        s.Box->SetChecked(ini.ReadBool(section, s.Key, false));
        if (s.Box == &frmMain->chbPathToSaves) {
            frmMain->cbPathToSaves.SetEnabled(s.Box->Checked());
            frmMain->sbBrowsePTS.SetEnabled(s.Box->Checked());
        }
        break;
    case Form::Integer:
        s.Spin->SetValue(ini.ReadInteger(section, s.Key, 0));
        break;
    }
}

// Boxes whose handlers rebuild lists that other settings select from.
bool RebuildsLists(const Setting& s) {
    return s.Box == &frmMain->chbOffRus || s.Box == &frmMain->chbWarlords;
}

bool HasBlankAtEnd(const std::string& name) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return blank(name.front()) || blank(name.back());
}

// Ini names match regardless of case, so any spelling of it is the list section.
bool IsListSection(const std::string& name) {
    std::string lower;
    for (char c : name)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower == "profiles";
}

// Names the ini format cannot hold as a key and a section of their own, or
// that it would merge with the list section.
bool IsStorableName(const std::string& name) {
    if (name.empty() || HasBlankAtEnd(name) || name.front() == ';')
        return false;
    if (name.find_first_of("=[]\r\n") != std::string::npos)
        return false;
    return !IsListSection(name);
}

std::string BadNameMessage() {
    return TIniFile(LanguagesIniPath())
        .ReadString(frmMain->UiLanguage, "BadProfileName",
                    "A profile name must not be empty, begin or end with a blank, begin with \";\", "
                    "contain \"=\", \"[\" or \"]\", or be \"Profiles\" in any letter case.");
}

} // namespace

void FillProfileList() {
    TComboBox& box = frmMain->cbProfile;
    std::vector<std::string> items = TIniFile(ProfilesIniPath()).ReadSection(ListSection);
    items.push_back(frmMain->LastSettingsText);
    box.Items().Assign(items);
    box.SetItemIndex(0);
}

bool IsSavedProfile(const std::string& name) {
    if (name.empty() || IsListSection(name))
        return false;
    return TMemIniFile(ProfilesIniPath()).SectionExists(name);
}

void SaveProfile(const std::string& name) {
    TComboBox& box = frmMain->cbProfile;
    if (box.Items().IndexOf(name) < 0) {
        // The last-settings entry stays last, where the options dialog re-captions it.
        const int at = box.Items().Count() > 0 ? box.Items().Count() - 1 : 0;
        box.Items().Insert(at, name);
    }
    TIniFile ini(ProfilesIniPath());
    ini.WriteString(ListSection, name, "0");
    for (const Setting& s : Settings(*frmMain))
        Store(ini, name, s);
}

void LoadProfile(const std::string& name) {
    const TIniFile ini(ProfilesIniPath());
    const std::vector<Setting> settings = Settings(*frmMain);
    // Their handlers reset the game language and refill the mod and map
    // lists, so they go first and the profile's own choices survive.
    for (const Setting& s : settings)
        if (RebuildsLists(s))
            Apply(ini, name, s);
    for (const Setting& s : settings)
        if (!RebuildsLists(s))
            Apply(ini, name, s);
}

void TfrmMain::sbSaveProfileClick(TControl*) {
    const std::string name = cbProfile.Text();
    if (name == ListSection) {
        ShowMessage("Имя профиля не может быть \"Profiles\" ");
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
    if (name == LastSettingsText)
        ReadGameIni();
    else
        LoadProfile(name);
}
