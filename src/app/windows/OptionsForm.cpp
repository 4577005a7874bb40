/*
 * Builds and runs the launcher's options dialog, which edits the game folder, each edition's
 * settings file, the interface language and the file association. Open stores the options to show
 * and then shows the form, and FormShow fills every control from that stored copy. Save copies the
 * stored options, overwrites only the fields the dialog edits, hands the result to the Saving hook
 * and then hides. Every way of hiding (Save, Cancel or the close box) passes through FormHide, so
 * each one reaches the Hidden hook. ShowBeyondTheSwordRow lays out the settings-file group and
 * everything below it; it runs once at construction and again at every show.
 */
#include "app/windows/OptionsForm.h"
#include "app/game/Editions.h"
#include "app/game/Installation.h"
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace {
// The height a row of the settings-file group takes.
const int RowHeight = 28;
// How far the labels widen and the path boxes shift right while the Beyond the Sword row is shown.
// The boxes shrink by the same amount, so their right edge stays at 302, clear of the browse
// buttons at 308.
const int NameIndent = 45;
// The installation's label and box, between the group and the buttons.
const int InstallationHeight = 93;
} // namespace

// The labels keep their places but get the room up to their control, so a
// caption longer than the Russian one is not cut off. The association box
// sits in the button row: at its designed place (9, 114) the path group box
// would cover it.
TfrmOptions::TfrmOptions(OptionsHooks hooks)
    : TForm("frmOptions", "", 402, 180, TBorderStyle::Dialog),
      lbCivPath(*this, "lbCivPath", {8, 40, 121, 13}, ""), edCivDir(*this, "edCivDir", {133, 37, 185, 21}),
      btnBrowseCivDir(*this, "btnBrowseCivDir", {324, 35, 75, 25}, ""),
      btnSave(*this, "btnSave", {243, 151, 75, 25}, ""),
      btnCancle(*this, "btnCancle", {324, 151, 75, 25}, ""),
      chbAssoc(*this, "chbAssoc", {9, 155, 224, 17}, ""), lbLanguage(*this, "lbLanguage", {8, 6, 60, 13}, ""),
      cbLanguage(*this, "cbLanguage", {72, 3, 161, 21}, TComboBoxStyle::DropDownList),
      gbIniPaths(*this, "gbIniPaths", {7, 64, 391, 81}, ""),
      lbVanillaIniPath(gbIniPaths, "lbVanillaIniPath", {8, 19, 45, 13}, ""),
      lbWarlordsIniPath(gbIniPaths, "lbWarlordsIniPath", {8, 47, 45, 13}, ""),
      edVanillaIniDir(gbIniPaths, "edVanillaIniDir", {57, 16, 245, 21}),
      edWarlordsIniDir(gbIniPaths, "edWarlordsIniDir", {57, 43, 245, 21}),
      btnBrowseIni(gbIniPaths, "btnBrowseIni", {308, 14, 75, 25}, ""),
      btnBrowseIniW(gbIniPaths, "btnBrowseIniW", {308, 41, 75, 25}, ""),
      lbBeyondTheSwordIniPath(gbIniPaths, "lbBeyondTheSwordIniPath", {8, 75, 45, 13}, ""),
      edBeyondTheSwordIniDir(gbIniPaths, "edBeyondTheSwordIniDir", {57, 71, 245, 21}),
      btnBrowseIniB(gbIniPaths, "btnBrowseIniB", {308, 69, 75, 25}, ""),
      lbInstallation(*this, "lbInstallation", {8, 151, 391, 13}, ""),
      edInstallation(*this, "edInstallation", {7, 166, 391, 72}, TEditStyle::ReadOnlyLines),
      OpenDialog1("OpenDialog1"), OpenDialog2("OpenDialog2"), tipPaths(*this, "tipPaths"),
      hooks_(std::move(hooks)) {
    OnShow = [this](TControl* s) { FormShow(s); };
    OnHide = [this](TControl* s) { FormHide(s); };
    // The close box only hides the dialog; it lives as long as the main window.
    OnClose = [this](TControl*) {
        // Hiding runs FormHide, so the close box reaches the Hidden hook just as Save and Cancel
        // do.
        if (Visible())
            Hide();
    };
    btnBrowseCivDir.OnClick = [this](TControl* s) { btnBrowseCivDirClick(s); };
    btnSave.OnClick = [this](TControl* s) { btnSaveClick(s); };
    btnCancle.OnClick = [this](TControl* s) { btnCancleClick(s); };
    btnBrowseIni.OnClick = [this](TControl* s) { btnBrowseIniClick(s); };
    btnBrowseIniW.OnClick = [this](TControl* s) { btnBrowseIniWClick(s); };
    btnBrowseIniB.OnClick = [this](TControl* s) { btnBrowseIniBClick(s); };
    // Each path box's tip returns the full path only while the box cannot show it whole, and empty
    // text otherwise.
    for (TEdit* path : {&edCivDir, &edVanillaIniDir, &edWarlordsIniDir, &edBeyondTheSwordIniDir})
        tipPaths.Add(*path, [path] { return path->ShowsWholeText() ? std::string() : path->Text(); });
    // The dialog starts with the row hidden and at its shorter height; FormShow decides again from
    // the installation each time the dialog opens.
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
    // Places a control at its designed top plus the row's height, so everything below the group
    // moves with it.
    auto moveTo = [extra](TControl& c, int top) {
        TBounds b = c.Bounds();
        b.Top = top + extra;
        c.SetBounds(b);
    };
    TBounds group = gbIniPaths.Bounds();
    group.Height = 81 + extra;
    gbIniPaths.SetBounds(group);
    moveTo(lbInstallation, 151);
    moveTo(edInstallation, 166);
    moveTo(btnSave, 151 + InstallationHeight);
    moveTo(btnCancle, 151 + InstallationHeight);
    moveTo(chbAssoc, 155 + InstallationHeight);
    SetBounds({0, 0, 402, 180 + InstallationHeight + extra});
}

namespace {

// The install folder of a picked executable: an expansion's lies in the
// expansion's own folder under it.
std::string InstallDirOfExecutable(const std::string& executable) {
    // The executable's folder, with its trailing backslash.
    const std::string folder = ExtractFilePath(executable);
    for (const EditionInfo& info : Editions) {
        // Only an edition that has a folder of its own and whose executable name matches, in any
        // case, can move the result up. An executable picked in the install folder itself gives
        // that folder back.
        if (!*info.Folder || !SameTextNoCase(ExtractFileName(executable), info.Executable))
            continue;
        const std::string tail = std::string("\\") + info.Folder + "\\";
        // Take an edition whose Folder is "Sub" and whose Executable is "game.exe", with
        // "C:\Civ\Sub\game.exe" picked. The folder is "C:\Civ\Sub\" and the tail is "\Sub\". The
        // folder is longer than the tail and ends with it, so its first 11 - 5 + 1 = 7 characters,
        // "C:\Civ\", come back with the backslash kept.
        if (folder.size() > tail.size() && SameTextNoCase(folder.substr(folder.size() - tail.size()), tail))
            return folder.substr(0, folder.size() - tail.size() + 1);
    }
    // When no edition matches, the executable's own folder is returned.
    return folder;
}

} // namespace

void TfrmOptions::Open(const LauncherOptions& options) {
    // FormShow reads this copy, so whatever a Cancel left in the controls is replaced at the next
    // Open.
    shown_ = options;
    Show();
}

void TfrmOptions::FormShow(TControl*) {
    // The list is filled before the selection is looked up in it.
    cbLanguage.Items().Assign(LanguageNames());
    chbAssoc.SetChecked(shown_.Associated);
    cbLanguage.SetItemIndex(cbLanguage.Items().IndexOf(shown_.Language));
    const InstallState& install = shown_.Install;
    edCivDir.SetText(install.InstallDir);
    edVanillaIniDir.SetText(install.IniOf(Edition::Base));
    edWarlordsIniDir.SetText(install.IniOf(Edition::Warlords));
    edBeyondTheSwordIniDir.SetText(install.IniOf(Edition::BeyondTheSword));
    // The row follows the installation stored in the options, not the folder being edited in the
    // dialog.
    ShowBeyondTheSwordRow(IsInstalled(install.InstallDir, Edition::BeyondTheSword));
    edInstallation.SetText(InstallationText(install.InstallDir));
}

void TfrmOptions::btnSaveClick(TControl*) {
    // Starting from the shown copy keeps every option the dialog does not edit.
    LauncherOptions edited = shown_;
    edited.Install.InstallDir = edCivDir.Text();
    edited.Install.IniOf(Edition::Base) = edVanillaIniDir.Text();
    edited.Install.IniOf(Edition::Warlords) = edWarlordsIniDir.Text();
    // While the row is hidden, the Beyond the Sword path keeps the value it was opened with rather
    // than the hidden box's text.
    if (BeyondTheSwordRowShown())
        edited.Install.IniOf(Edition::BeyondTheSword) = edBeyondTheSwordIniDir.Text();
    edited.Language = cbLanguage.Text();
    edited.Associated = chbAssoc.Checked();
    if (hooks_.Saving)
        hooks_.Saving(edited, BeyondTheSwordRowShown());
    // Reached only when Saving returns; an exception from the hook skips this line and leaves the
    // dialog open with the edits in it.
    Hide();
}

void TfrmOptions::FormHide(TControl*) {
    if (hooks_.Hidden)
        hooks_.Hidden();
}

void TfrmOptions::btnCancleClick(TControl*) {
    Hide();
}

void TfrmOptions::btnBrowseCivDirClick(TControl*) {
    if (!OpenDialog1.Execute())
        return;
    // The picked executable is turned into the install folder, and the installation summary is
    // read again for that folder.
    edCivDir.SetText(InstallDirOfExecutable(OpenDialog1.FileName));
    edInstallation.SetText(InstallationText(edCivDir.Text()));
    if (hooks_.Browsed)
        hooks_.Browsed();
}

// Shared by the three settings-file buttons, all of them through OpenDialog2. A cancelled pick
// returns before Browsed is called.
void TfrmOptions::BrowseIniInto(TEdit& path) {
    if (!OpenDialog2.Execute())
        return;
    path.SetText(OpenDialog2.FileName);
    if (hooks_.Browsed)
        hooks_.Browsed();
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

void TfrmOptions::ApplyLanguage() {
    const LanguageTexts& texts = Languages();
    // Caption takes only a key; Text, used below, also takes the English text for a key that a
    // language file may lack.
    auto text = [&](const std::string& key) { return texts.Caption(key); };
    SetCaption(text("Perfences"));
    lbLanguage.SetCaption(text("Language"));
    lbCivPath.SetCaption(text("CivPath"));
    gbIniPaths.SetCaption(text("IniPaths"));
    lbVanillaIniPath.SetCaption(text("VanillaIniPath"));
    lbWarlordsIniPath.SetCaption(text("WarlordsIniPath"));
    // Newer than the language files players may have made themselves.
    lbBeyondTheSwordIniPath.SetCaption(texts.Text("BeyondTheSwordIniPath", "Beyond the Sword"));
    chbAssoc.SetCaption(text("Assoc"));
    lbInstallation.SetCaption(texts.Text("Installation", "Installation"));
    const std::string browse = text("Browse");
    for (TButton* button : {&btnBrowseCivDir, &btnBrowseIni, &btnBrowseIniW, &btnBrowseIniB})
        button->SetCaption(browse);
    btnSave.SetCaption(text("Save"));
    // The file dialogs' filters are newer than some players' language files.
    const std::string allFiles = texts.Text("AllFiles", "All files");
    // Filters are pairs of a description and a pattern, separated by bars. The first pair limits
    // the pick to the game's executable and the second allows any file. They are rebuilt at every
    // call, so they follow the language in force.
    OpenDialog1.Filter = "Civilization IV|Civilization4.exe|" + allFiles + "|*";
    OpenDialog2.Filter = texts.Text("IniFiles", "Ini files") + "|*.ini|" + allFiles + "|*";
    btnCancle.SetCaption(text("Cancle"));
}
