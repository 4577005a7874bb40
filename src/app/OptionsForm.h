#pragma once
#include "ui/TButton.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TOpenDialog.h"
#include <string>

// The options dialog. Members are declared in creation order, which is the
// keyboard order within each parent.
class TfrmOptions : public TForm {
  public:
    TfrmOptions();

    TLabel lbCivPath;
    TEdit edCivDir;
    TButton btnBrowseCivDir;
    TButton btnSave;
    TButton btnCancle;
    TCheckBox chbAssoc;
    TLabel lbLanguage;
    TComboBox cbLanguage;
    TGroupBox gbIniPaths;
    TLabel lbVanillaIniPath;
    TLabel lbWarlordsIniPath;
    TEdit edVanillaIniDir;
    TEdit edWarlordsIniDir;
    TButton btnBrowseIni;
    TButton btnBrowseIniW;
    TLabel lbBeyondTheSwordIniPath;
    TEdit edBeyondTheSwordIniDir;
    TButton btnBrowseIniB;
    TOpenDialog OpenDialog1;
    TOpenDialog OpenDialog2;

    void btnBrowseCivDirClick(TControl* Sender);
    void btnSaveClick(TControl* Sender);
    void FormShow(TControl* Sender);
    void FormHide(TControl* Sender);
    void btnCancleClick(TControl* Sender);
    void btnBrowseIniClick(TControl* Sender);
    void btnBrowseIniWClick(TControl* Sender);
    void btnBrowseIniBClick(TControl* Sender);

    // The Beyond the Sword row, and the room it takes, only for an
    // installation that holds that edition.
    void ShowBeyondTheSwordRow(bool shown);
    bool BeyondTheSwordRowShown() const { return edBeyondTheSwordIniDir.Visible(); }

  private:
    void RefillIfFolderChanged();
    // A settings file picked in the dialog into its path box.
    void BrowseIniInto(TEdit& path);
    // The folder the main window's mod and map lists stood for when the dialog
    // opened or last saved, so that hiding can tell whether they still match GameDir.
    std::string listedGameDir_;
};

extern TfrmOptions* frmOptions;
