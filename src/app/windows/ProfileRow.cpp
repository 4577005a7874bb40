/*
 * Manages a profile combo box and the popup menu that deletes a profile or makes a desktop
 * shortcut to it. The box's items are the saved profile names followed by one last entry captioned
 * with the window's last-settings text. Each method that changes the list keeps that entry at the
 * end: Add inserts before it, Recaption rewrites only it, and DeleteChosen leaves it in place. The
 * profile file is opened afresh at each menu popup and each deletion rather than held.
 */
#include "app/windows/ProfileRow.h"
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "app/settings/ProfileShortcut.h"
#include "app/settings/Profiles.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "ui/TApplication.h"
#include <vector>

// Only references are kept, so the box, the menu and the caption string must outlive the row; a
// caption the window changes later is seen here.
TProfileRow::TProfileRow(TComboBox& box, TPopupMenu& menu, const std::string& lastSettings)
    : box_(box), menu_(menu), lastSettings_(lastSettings) {}

void TProfileRow::Fill(const TMemIniFile& profiles) {
    std::vector<std::string> items = ProfileNames(profiles);
    items.push_back(lastSettings_);
    box_.Items().Assign(items);
    box_.SetItemIndex(0);
}

std::optional<std::string> TProfileRow::NameToSave() const {
    const std::string name = box_.Text();
    // The name of the section that lists the profiles is refused before the storable-name test.
    if (name == ProfileListSection) {
        ShowMessage(Text("ProfilesNameRefused", "A profile cannot be named \"Profiles\"."));
        return std::nullopt;
    }
    if (!IsStorableName(name)) {
        ShowMessage(BadNameMessage());
        return std::nullopt;
    }
    return name;
}

void TProfileRow::Add(const std::string& name) {
    if (box_.Items().IndexOf(name) >= 0)
        return;
    // The last-settings entry stays last, where a change of language re-captions it.
    const int at = box_.Items().Count() > 0 ? box_.Items().Count() - 1 : 0;
    box_.Items().Insert(at, name);
}

// Replacing the selected entry's text drops the selection, so it is given
// back; a name typed over the selection stays in the box.
void TProfileRow::Recaption() {
    const int count = box_.Items().Count();
    if (count == 0)
        return;
    const std::string shown = box_.Text();
    // Compared before the last entry is rewritten, while it still holds the old caption.
    const bool showedLastSettings = shown == box_.Items()[count - 1];
    const int selected = box_.ItemIndex();
    box_.Items().Set(count - 1, lastSettings_);
    box_.SetItemIndex(selected);
    const std::string wanted = showedLastSettings ? lastSettings_ : shown;
    if (box_.Text() != wanted)
        box_.SetCaption(wanted);
}

bool TProfileRow::CaptionLags() const {
    const TStrings& items = box_.Items();
    // An empty box never lags.
    return items.Count() > 0 && items[items.Count() - 1] != lastSettings_;
}

void TProfileRow::MenuPopup() {
    const TMemIniFile profiles(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
    const bool saved = IsSavedProfile(profiles, box_.Text(), lastSettings_);
    TMenuItem& remove = menu_.Item("miDeleteProfile");
    remove.Caption = Text("DeleteProfile", "Delete profile");
    // Both items need a name saved in the file, which is read again at each popup. The captions
    // are set again too, so they follow the language in force.
    remove.Enabled = saved;
    TMenuItem& shortcut = menu_.Item("miCreateShortcut");
    shortcut.Caption = Text("CreateShortcut", "Create desktop shortcut");
    shortcut.Enabled = saved;
}

void TProfileRow::DeleteChosen() {
    const std::string name = box_.Text();
    if (!Application->Ask(Text("DeleteProfileQuestion", "Delete the profile \"%1\"?", {name})))
        return;
    // Read after the answer, so a change made meanwhile by another copy stays.
    TMemIniFile profiles(ProfilesIniPath());
    DeleteSavedProfile(profiles, name, lastSettings_);
    // The last entry is the last-settings entry even when a name equals it.
    for (int i; (i = box_.Items().IndexOf(name)) >= 0 && i < box_.Items().Count() - 1;)
        box_.Items().Delete(i);
    // After a deletion the last-settings entry is selected.
    box_.SetItemIndex(box_.Items().Count() - 1);
}

void TProfileRow::CreateShortcutToChosen() {
    const std::string name = box_.Text();
    const std::string path = ProfileShortcutPath(name);
    // An existing shortcut of that name is replaced only when the player agrees; when there is
    // none, the shortcut is written straight away.
    if (FileExists(path) && !Application->Ask(Text("ReplaceShortcutQuestion",
                                                   "The desktop already has the shortcut \"%1\". Replace it?",
                                                   {ExtractFileName(path)})))
        return;
    WriteProfileShortcut(path, name);
}
