#include "app/OptionsForm.h"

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
