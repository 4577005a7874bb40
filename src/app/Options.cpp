#include "app/LauncherConfig.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/Routines.h"
#include "platform/FileNames.h"
#include "platform/TMemIniFile.h"

namespace {

// The folder the main window's mod and map lists were last filled from by
// this dialog, so that hiding can tell whether they still match GameDir.
std::string listedGameDir;

std::string GameDirFor(const TfrmMain& m, const std::string& baseDir) {
    return m.chbWarlords.Checked() ? baseDir + "\\Warlords" : baseDir;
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
    general.Load(TMemIniFile(LauncherIniPath()));
    chbAssoc.SetChecked(general.Associated);
    cbLanguage.SetItemIndex(cbLanguage.Items().IndexOf(m.UiLanguage));
    m.SetEnabled(false);
    edCivDir.SetText(BaseGameDir(m));
    edVanillaIniDir.SetText(m.VanillaIni);
    edWarlordsIniDir.SetText(m.WarlordsIni);
    listedGameDir = m.GameDir;
}

void TfrmOptions::btnSaveClick(TControl*) {
    TfrmMain& m = *frmMain;
    ApplyLanguage(cbLanguage.Text());

    // GameDir keeps the form the Warlords box calls for; Korvanta.ini and
    // the association get the base game's folder.
    const std::string baseDir = edCivDir.Text();
    m.GameDir = GameDirFor(m, baseDir);
    m.VanillaIni = edVanillaIniDir.Text();
    m.WarlordsIni = edWarlordsIniDir.Text();

    TMemIniFile ini(LauncherIniPath());
    LauncherGeneral general;
    general.CivDir = baseDir;
    general.VIni = m.VanillaIni;
    general.WIni = m.WarlordsIni;
    general.Associated = chbAssoc.Checked();
    general.Language = cbLanguage.Text();
    general.Save(ini);
    ini.UpdateFile();

    m.GameIniPath = m.chbWarlords.Checked() ? m.WarlordsIni : m.VanillaIni;

    WriteAssociation(chbAssoc.Checked());

    RecaptionLastSettingsEntry(m);

    FillModAndMapLists();
    listedGameDir = m.GameDir;
    Hide();
}

void TfrmOptions::FormHide(TControl*) {
    TfrmMain& m = *frmMain;
    m.GameIniPath = m.chbWarlords.Checked() ? m.WarlordsIni : m.VanillaIni;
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
