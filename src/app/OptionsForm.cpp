#include "app/OptionsForm.h"
#include "app/Association.h"
#include "app/Editions.h"
#include "app/LanguageTexts.h"
#include "app/LauncherConfig.h"
#include "app/MainForm.h"
#include "platform/FileNames.h"
#include "platform/TMemIniFile.h"
#include "ui/TApplication.h"

TfrmOptions* frmOptions = nullptr;

namespace {
const char* const kBrowse = "Обзор";
// The height a row of the settings-file group takes.
const int RowHeight = 28;
const int NameIndent = 45;
} // namespace

// The labels keep their places but get the room up to their control, so a
// caption longer than the Russian one is not cut off. The association box
// sits in the button row: at its designed place (9, 114) the path group box
// would cover it.
TfrmOptions::TfrmOptions()
    : TForm("frmOptions", "Настройки", 402, 180, TBorderStyle::Dialog),
      lbCivPath(*this, "lbCivPath", {8, 40, 121, 13}, "Путь к Civilization IV"),
      edCivDir(*this, "edCivDir", {133, 37, 185, 21}),
      btnBrowseCivDir(*this, "btnBrowseCivDir", {324, 35, 75, 25}, kBrowse),
      btnSave(*this, "btnSave", {243, 151, 75, 25}, "Сохранить"),
      btnCancle(*this, "btnCancle", {324, 151, 75, 25}, "Отмена"),
      chbAssoc(*this, "chbAssoc", {9, 155, 224, 17}, "Асоциировать с сейвами"),
      lbLanguage(*this, "lbLanguage", {8, 6, 60, 13}, "Язык"),
      cbLanguage(*this, "cbLanguage", {72, 3, 161, 21}, TComboBoxStyle::DropDownList),
      gbIniPaths(*this, "gbIniPaths", {7, 64, 391, 81}, "Пути к файлам настроек"),
      lbVanillaIniPath(gbIniPaths, "lbVanillaIniPath", {8, 19, 45, 13}, "Vanilla"),
      lbWarlordsIniPath(gbIniPaths, "lbWarlordsIniPath", {8, 47, 45, 13}, "Warlords"),
      edVanillaIniDir(gbIniPaths, "edVanillaIniDir", {57, 16, 245, 21}),
      edWarlordsIniDir(gbIniPaths, "edWarlordsIniDir", {57, 43, 245, 21}),
      btnBrowseIni(gbIniPaths, "btnBrowseIni", {308, 14, 75, 25}, kBrowse),
      btnBrowseIniW(gbIniPaths, "btnBrowseIniW", {308, 41, 75, 25}, kBrowse),
      lbBeyondTheSwordIniPath(gbIniPaths, "lbBeyondTheSwordIniPath", {8, 75, 45, 13}, "Beyond the Sword"),
      edBeyondTheSwordIniDir(gbIniPaths, "edBeyondTheSwordIniDir", {57, 71, 245, 21}),
      btnBrowseIniB(gbIniPaths, "btnBrowseIniB", {308, 69, 75, 25}, kBrowse), OpenDialog1("OpenDialog1"),
      OpenDialog2("OpenDialog2") {
    OpenDialog1.Filter = "Civilization IV|Civilization4.exe|Все файлы|*";
    OpenDialog2.Filter = "Ini файлы|*.ini|Все файлы|*";

    OnShow = [this](TControl* s) { FormShow(s); };
    OnHide = [this](TControl* s) { FormHide(s); };
    // The close box only hides the dialog; it lives until the program ends.
    OnClose = [this](TControl*) {
        if (Visible())
            Hide();
    };
    btnBrowseCivDir.OnClick = [this](TControl* s) { btnBrowseCivDirClick(s); };
    btnSave.OnClick = [this](TControl* s) { btnSaveClick(s); };
    btnCancle.OnClick = [this](TControl* s) { btnCancleClick(s); };
    btnBrowseIni.OnClick = [this](TControl* s) { btnBrowseIniClick(s); };
    btnBrowseIniW.OnClick = [this](TControl* s) { btnBrowseIniWClick(s); };
    btnBrowseIniB.OnClick = [this](TControl* s) { btnBrowseIniBClick(s); };
    ShowBeyondTheSwordRow(false);
}

void TfrmOptions::ShowBeyondTheSwordRow(bool shown) {
    // The row's name is longer than the others, so the paths move right to make room for it.
    const int extra = shown ? RowHeight : 0;
    const int indent = shown ? NameIndent : 0;
    lbBeyondTheSwordIniPath.SetVisible(shown);
    edBeyondTheSwordIniDir.SetVisible(shown);
    btnBrowseIniB.SetVisible(shown);
    for (TLabel* label : {&lbVanillaIniPath, &lbWarlordsIniPath, &lbBeyondTheSwordIniPath}) {
        TBounds b = label->Bounds();
        b.Width = 45 + indent;
        label->SetBounds(b);
    }
    for (TEdit* edit : {&edVanillaIniDir, &edWarlordsIniDir, &edBeyondTheSwordIniDir}) {
        TBounds b = edit->Bounds();
        b.Left = 57 + indent;
        b.Width = 245 - indent;
        edit->SetBounds(b);
    }
    auto moveTo = [extra](TControl& c, int top) {
        TBounds b = c.Bounds();
        b.Top = top + extra;
        c.SetBounds(b);
    };
    TBounds group = gbIniPaths.Bounds();
    group.Height = 81 + extra;
    gbIniPaths.SetBounds(group);
    moveTo(btnSave, 151);
    moveTo(btnCancle, 151);
    moveTo(chbAssoc, 155);
    SetBounds({0, 0, 402, 180 + extra});
}

namespace {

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
    listedGameDir_ = m.GameDir;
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

    const std::string associationNotice = WriteAssociation(chbAssoc.Checked(), m.InstallDir);
    if (!associationNotice.empty())
        ShowMessage(associationNotice);

    RecaptionLastSettingsEntry(m);

    m.FillModAndMapLists();
    listedGameDir_ = m.GameDir;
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
    if (m.GameDir != listedGameDir_ || (mods.Count() > 0 && mods[0] != m.NoModText)) {
        listedGameDir_ = m.GameDir;
        m.FillModAndMapLists();
    }
}

// Browsing applies nothing yet, so the lists (and the mod and map chosen in
// them) stay unless the main window's folder has moved since they were filled.
void TfrmOptions::RefillIfFolderChanged() {
    TfrmMain& m = *frmMain;
    if (m.GameDir == listedGameDir_)
        return;
    listedGameDir_ = m.GameDir;
    m.FillModAndMapLists();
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

void TfrmOptions::BrowseIniInto(TEdit& path) {
    if (!OpenDialog2.Execute())
        return;
    path.SetText(OpenDialog2.FileName);
    RefillIfFolderChanged();
}

void TfrmOptions::btnBrowseIniClick(TControl*) {
    BrowseIniInto(edVanillaIniDir);
}

void TfrmOptions::btnBrowseIniBClick(TControl*) {
    BrowseIniInto(edBeyondTheSwordIniDir);
}

void TfrmOptions::btnBrowseIniWClick(TControl*) {
    BrowseIniInto(edWarlordsIniDir);
}
