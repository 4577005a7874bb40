// The profile box's shortcut menu: delete a saved profile, or put a link that
// starts it ("-p NAME") on the desktop.
#include "app/LanguageTexts.h"
#include "app/MainForm.h"
#include "app/Profiles.h"
#include "app/Routines.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/TShellLink.h"
#include "ui/TApplication.h"

namespace {

// A profile the commands may act on: listed in [Profiles], and not the entry
// that stands for the game's own settings, whatever the file says.
bool IsSavedProfile(const TMemIniFile& profiles, const std::string& name) {
    if (name.empty() || HasBlankAtEnd(name) || name == frmMain->LastSettingsText || IsListSection(name))
        return false;
    return profiles.ValueExists(ProfileListSection, name);
}

// Windows refuses these in a file name; the argument keeps the real name.
std::string ShortcutFileName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const bool forbidden =
            static_cast<unsigned char>(c) < 0x20 || std::string("<>:\"/\\|?*").find(c) != std::string::npos;
        safe += forbidden ? '_' : c;
    }
    return "Korvanta - " + safe + ".lnk";
}

// The program's folder as a working folder: no trailing backslash, except
// for the root of a drive.
std::string ProgramFolder() {
    std::string folder = ProgramDir();
    if (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

} // namespace

void TfrmMain::pmProfilePopup(TControl*) {
    const TMemIniFile profiles(ProfilesIniPath());
    const bool saved = IsSavedProfile(profiles, cbProfile.Text());
    TMenuItem& remove = pmProfile.Item("miDeleteProfile");
    remove.Caption = Text("DeleteProfile", "Delete profile");
    remove.Enabled = saved;
    TMenuItem& shortcut = pmProfile.Item("miCreateShortcut");
    shortcut.Caption = Text("CreateShortcut", "Create desktop shortcut");
    shortcut.Enabled = saved;
}

void TfrmMain::miDeleteProfileClick(TControl*) {
    const std::string name = cbProfile.Text();
    if (!Application->Ask(Text("DeleteProfileQuestion", "Delete the profile \"%1\"?", {name})))
        return;
    // Read after the answer, so a change made meanwhile by another copy stays.
    TMemIniFile profiles(ProfilesIniPath());
    if (IsSavedProfile(profiles, name)) {
        profiles.DeleteKey(ProfileListSection, name);
        profiles.EraseSection(name);
        profiles.UpdateFile();
    }
    // The last entry is the last-settings entry even when a name equals it.
    for (int i; (i = cbProfile.Items().IndexOf(name)) >= 0 && i < cbProfile.Items().Count() - 1;)
        cbProfile.Items().Delete(i);
    cbProfile.SetItemIndex(cbProfile.Items().Count() - 1);
}

void TfrmMain::miCreateShortcutClick(TControl*) {
    const std::string name = cbProfile.Text();
    const std::string desktop = DesktopFolder();
    if (desktop.empty())
        throw Exception(Text("NoDesktopFolder", "The desktop folder cannot be found."));
    const std::string file = ShortcutFileName(name);
    const std::string path = IncludeTrailingBackslash(desktop) + file;
    if (FileExists(path) &&
        !Application->Ask(Text("ReplaceShortcutQuestion",
                               "The desktop already has the shortcut \"%1\". Replace it?", {file})))
        return;
    TShellLink link;
    link.Target = ProgramPath();
    link.Arguments = "-p " + QuoteArgument(name);
    link.WorkingDirectory = ProgramFolder();
    link.IconPath = ProgramPath();
    link.IconIndex = 0;
    link.SaveToFile(path);
}
