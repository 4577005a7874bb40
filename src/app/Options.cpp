#include "app/Editions.h"
#include "app/LanguageTexts.h"
#include "app/LauncherConfig.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/Routines.h"
#include "platform/FileNames.h"
#include "platform/TMemIniFile.h"

namespace {

// The folder the main window's mod and map lists stood for when the dialog
// opened or last saved, so that hiding can tell whether they still match GameDir.
std::string listedGameDir;

// The install folder of a picked executable: an expansion's lies in the
// expansion's own folder under it.
std::string InstallDirOfExecutable(const std::string& executable) {
    const std::string folder = ExtractFilePath(executable);
    for (const EditionInfo& info : Editions) {
        if (!*info.Folder || _stricmp(ExtractFileName(executable).c_str(), info.Executable) != 0)
            continue;
        const std::string tail = std::string("\\") + info.Folder + "\\";
        if (folder.size() > tail.size() &&
            _stricmp(folder.substr(folder.size() - tail.size()).c_str(), tail.c_str()) == 0)
            return folder.substr(0, folder.size() - tail.size() + 1);
    }
    return folder;
}

// The last entry is the last-settings entry. Replacing the selected entry's
// text drops the selection, so it is given back; a name typed over the
// selection stays in the box.
void RecaptionLastSettingsEntry(TfrmMain& m) {
    TComboBox& profiles = m.cbProfile;
    const int count = profiles.Items().Count();
    if (count == 0)
        return;
    const std::string shown = profiles.Text();
    const bool showedLastSettings = shown == profiles.Items()[count - 1];
    const int selected = profiles.ItemIndex();
    profiles.Items().Set(count - 1, m.LastSettingsText);
    profiles.SetItemIndex(selected);
    const std::string wanted = showedLastSettings ? m.LastSettingsText : shown;
    if (profiles.Text() != wanted)
        profiles.SetCaption(wanted);
}

} // namespace

void TfrmOptions::FormShow(TControl*) {
    TfrmMain& m = *frmMain;
    cbLanguage.Items().Assign(LanguageNames());
    LauncherGeneral general;
    general.Load(TMemIniFile(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly));
    chbAssoc.SetChecked(general.Associated);
    cbLanguage.SetItemIndex(cbLanguage.Items().IndexOf(m.UiLanguage));
    m.SetEnabled(false);
    edCivDir.SetText(m.InstallDir);
    edVanillaIniDir.SetText(m.VanillaIni);
    edWarlordsIniDir.SetText(m.WarlordsIni);
    edBeyondTheSwordIniDir.SetText(m.BeyondTheSwordIni);
    ShowBeyondTheSwordRow(IsInstalled(m.InstallDir, Edition::BeyondTheSword));
    listedGameDir = m.GameDir;
}

void TfrmOptions::btnSaveClick(TControl*) {
    TfrmMain& m = *frmMain;
    ApplyLanguage(m, *this, cbLanguage.Text());

    m.InstallDir = edCivDir.Text();
    m.VanillaIni = edVanillaIniDir.Text();
    m.WarlordsIni = edWarlordsIniDir.Text();
    if (BeyondTheSwordRowShown())
        m.BeyondTheSwordIni = edBeyondTheSwordIniDir.Text();
    // A folder without Beyond the Sword has no box for it.
    if (m.ChosenEdition() == Edition::BeyondTheSword && !IsInstalled(m.InstallDir, Edition::BeyondTheSword))
        m.TickEdition(Edition::Base);
    m.ShowEditionBoxes();
    m.GameDir = EditionDir(m.InstallDir, m.ChosenEdition());

    TMemIniFile ini(LauncherIniPath());
    LauncherGeneral general;
    general.CivDir = m.InstallDir;
    general.VIni = m.VanillaIni;
    general.WIni = m.WarlordsIni;
    if (BeyondTheSwordRowShown())
        general.BIni = m.BeyondTheSwordIni;
    general.Associated = chbAssoc.Checked();
    general.Language = cbLanguage.Text();
    general.Save(ini);
    ini.UpdateFile();

    m.ApplyEdition();

    WriteAssociation(chbAssoc.Checked(), m.InstallDir);

    RecaptionLastSettingsEntry(m);

    FillModAndMapLists();
    listedGameDir = m.GameDir;
    Hide();
}

void TfrmOptions::FormHide(TControl*) {
    TfrmMain& m = *frmMain;
    m.ApplyEdition();
    m.SetEnabled(true);
    // A Save that failed after taking the new folder or language leaves the
    // lists behind; the no-mod and last-settings captions are compared with
    // the members when the game starts and when a profile is chosen.
    const TStrings& profiles = m.cbProfile.Items();
    if (profiles.Count() > 0 && profiles[profiles.Count() - 1] != m.LastSettingsText)
        RecaptionLastSettingsEntry(m);
    const TStrings& mods = m.cbMod.Items();
    if (m.GameDir != listedGameDir || (mods.Count() > 0 && mods[0] != m.NoModText)) {
        listedGameDir = m.GameDir;
        FillModAndMapLists();
    }
}

// Browsing applies nothing yet, so the lists (and the mod and map chosen in
// them) stay unless the main window's folder has moved since they were filled.
void TfrmOptions::RefillIfFolderChanged() {
    if (frmMain->GameDir == listedGameDir)
        return;
    listedGameDir = frmMain->GameDir;
    FillModAndMapLists();
}

void TfrmOptions::btnCancleClick(TControl*) {
    Hide();
}

void TfrmOptions::btnBrowseCivDirClick(TControl*) {
    if (!OpenDialog1.Execute())
        return;
    edCivDir.SetText(InstallDirOfExecutable(OpenDialog1.FileName));
    RefillIfFolderChanged();
}

void TfrmOptions::btnBrowseIniClick(TControl*) {
    if (!OpenDialog2.Execute())
        return;
    edVanillaIniDir.SetText(OpenDialog2.FileName);
    RefillIfFolderChanged();
}

void TfrmOptions::btnBrowseIniBClick(TControl*) {
    if (!OpenDialog2.Execute())
        return;
    edBeyondTheSwordIniDir.SetText(OpenDialog2.FileName);
    RefillIfFolderChanged();
}

void TfrmOptions::btnBrowseIniWClick(TControl*) {
    if (!OpenDialog2.Execute())
        return;
    edWarlordsIniDir.SetText(OpenDialog2.FileName);
    RefillIfFolderChanged();
}
