// The profile box's shortcut menu: delete a saved profile, or put a link that
// starts it ("-p NAME") on the desktop.
#include "app/MainForm.h"
#include "app/Profiles.h"
#include "app/LauncherConfig.h"
#include "app/Routines.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TMemIniFile.h"
#include "platform/TShellLink.h"
#include "ui/TApplication.h"

namespace {

// The texts of the interface language in force; English when a key is missing.
struct MenuTexts {
    explicit MenuTexts(const std::string& language)
        : ini_(LanguagesIniPath(), IniEncoding::Own), language_(language) {}
    std::string operator()(const std::string& key, const std::string& english) const {
        return ini_.ReadString(language_, key, english);
    }
    // The text with its "%s" replaced by name.
    std::string With(const std::string& key, const std::string& english, const std::string& name) const {
        std::string text = (*this)(key, english);
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, name);
        return text;
    }

  private:
    TMemIniFile ini_;
    std::string language_;
};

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
    const MenuTexts text(UiLanguage);
    const TMemIniFile profiles(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly);
    const bool saved = IsSavedProfile(profiles, cbProfile.Text(), LastSettingsText);
    TMenuItem& remove = pmProfile.Item("miDeleteProfile");
    remove.Caption = text("DeleteProfile", "Delete profile");
    remove.Enabled = saved;
    TMenuItem& shortcut = pmProfile.Item("miCreateShortcut");
    shortcut.Caption = text("CreateShortcut", "Create desktop shortcut");
    shortcut.Enabled = saved;
}

void TfrmMain::miDeleteProfileClick(TControl*) {
    const std::string name = cbProfile.Text();
    const MenuTexts text(UiLanguage);
    if (!Application->Ask(text.With("DeleteProfileQuestion", "Delete the profile \"%s\"?", name)))
        return;
    // Read after the answer, so a change made meanwhile by another copy stays.
    TMemIniFile profiles(ProfilesIniPath());
    if (IsSavedProfile(profiles, name, LastSettingsText)) {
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
    const MenuTexts text(UiLanguage);
    const std::string desktop = DesktopFolder();
    if (desktop.empty())
        throw Exception(text("NoDesktopFolder", "The desktop folder cannot be found."));
    const std::string file = ShortcutFileName(name);
    const std::string path = IncludeTrailingBackslash(desktop) + file;
    if (FileExists(path) &&
        !Application->Ask(text.With("ReplaceShortcutQuestion",
                                    "The desktop already has the shortcut \"%s\". Replace it?", file)))
        return;
    TShellLink link;
    link.Target = ProgramPath();
    link.Arguments = "-p " + QuoteArgument(name);
    link.WorkingDirectory = ProgramFolder();
    link.IconPath = ProgramPath();
    link.IconIndex = 0;
    link.SaveToFile(path);
}
