#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/Routines.h"
#include "platform/FileNames.h"
#include "platform/TIniFile.h"

namespace {

// The folder the main window's mod and map lists were last filled from by
// this dialog, so that hiding can tell whether they still match GameDir.
std::string listedGameDir;

std::string GameDirFor(const std::string& baseDir) {
    return frmMain->chbWarlords.Checked() ? baseDir + "\\Warlords" : baseDir;
}

// The last entry is the last-settings entry. Replacing the selected entry's
// text drops the selection, so it is given back; a name typed over the
// selection stays in the box.
void RecaptionLastSettingsEntry() {
    TComboBox& profiles = frmMain->cbProfile;
    const int count = profiles.Items().Count();
    if (count == 0)
        return;
    const std::string shown = profiles.Text();
    const bool showedLastSettings = shown == profiles.Items()[count - 1];
    const int selected = profiles.ItemIndex();
    profiles.Items().Set(count - 1, frmMain->LastSettingsText);
    profiles.SetItemIndex(selected);
    const std::string wanted = showedLastSettings ? frmMain->LastSettingsText : shown;
    if (profiles.Text() != wanted)
        profiles.SetCaption(wanted);
}

} // namespace

void TfrmOptions::FormShow(TControl*) {
    cbLanguage.Items().Assign(LanguageNames());
    chbAssoc.SetChecked(TIniFile(LauncherIniPath()).ReadBool("General", "Associated", false));
    cbLanguage.SetItemIndex(cbLanguage.Items().IndexOf(frmMain->UiLanguage));
    frmMain->SetEnabled(false);
    edCivDir.SetText(BaseGameDir());
    edVanillaIniDir.SetText(frmMain->VanillaIni);
    edWarlordsIniDir.SetText(frmMain->WarlordsIni);
    listedGameDir = frmMain->GameDir;
}

void TfrmOptions::btnSaveClick(TControl*) {
    ApplyLanguage(cbLanguage.Text());

    // GameDir keeps the form the Warlords box calls for; Korvanta.ini and
    // the association get the base game's folder.
    const std::string baseDir = edCivDir.Text();
    frmMain->GameDir = GameDirFor(baseDir);
    frmMain->VanillaIni = edVanillaIniDir.Text();
    frmMain->WarlordsIni = edWarlordsIniDir.Text();

    TIniFile ini(LauncherIniPath());
    ini.WriteString("General", "CivDir", baseDir);
    ini.WriteString("General", "VIni", frmMain->VanillaIni);
    ini.WriteString("General", "WIni", frmMain->WarlordsIni);
    ini.WriteBool("General", "Associated", chbAssoc.Checked());
    ini.WriteString("General", "Language", cbLanguage.Text());

    frmMain->GameIniPath = frmMain->chbWarlords.Checked() ? frmMain->WarlordsIni : frmMain->VanillaIni;

    WriteAssociation(chbAssoc.Checked());

    RecaptionLastSettingsEntry();

    FillModAndMapLists();
    listedGameDir = frmMain->GameDir;
    Hide();
}

void TfrmOptions::FormHide(TControl*) {
    frmMain->GameIniPath = frmMain->chbWarlords.Checked() ? frmMain->WarlordsIni : frmMain->VanillaIni;
    frmMain->SetEnabled(true);
    // A Save that failed after taking the new folder or language leaves the
    // lists behind; the no-mod and last-settings captions are compared with
    // the members when the game starts and when a profile is chosen.
    TfrmMain& m = *frmMain;
    const TStrings& profiles = m.cbProfile.Items();
    if (profiles.Count() > 0 && profiles[profiles.Count() - 1] != m.LastSettingsText)
        RecaptionLastSettingsEntry();
    const TStrings& mods = m.cbMod.Items();
    if (m.GameDir != listedGameDir || (mods.Count() > 0 && mods[0] != m.NoModText)) {
        listedGameDir = m.GameDir;
        FillModAndMapLists();
    }
}

void TfrmOptions::btnCancleClick(TControl*) {
    Hide();
}

void TfrmOptions::btnBrowseCivDirClick(TControl*) {
    if (!OpenDialog1.Execute())
        return;
    edCivDir.SetText(IncludeTrailingBackslash(ExtractFilePath(OpenDialog1.FileName)));
    FillModAndMapLists();
}

void TfrmOptions::btnBrowseIniClick(TControl*) {
    if (!OpenDialog2.Execute())
        return;
    edVanillaIniDir.SetText(OpenDialog2.FileName);
    FillModAndMapLists();
}

void TfrmOptions::btnBrowseIniWClick(TControl*) {
    if (!OpenDialog2.Execute())
        return;
    edWarlordsIniDir.SetText(OpenDialog2.FileName);
    FillModAndMapLists();
}
