#pragma once
#include "ui/TButton.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TOpenDialog.h"
#include "ui/TToolTip.h"
#include "app/settings/LauncherConfig.h"
#include <functional>
#include <string>

// What the options dialog hands back to the window that opened it.
struct OptionsHooks {
    // Save: the options as edited, for the window to put in force and store,
    // and whether Beyond the Sword's row was shown. The dialog hides once
    // this returns; when it throws, the dialog stays open.
    std::function<void(const LauncherOptions& edited, bool beyondTheSwordShown)> Saving;
    // A file or folder picked by a browse button.
    std::function<void()> Browsed;
    // The dialog hid, by Save, Cancel or its close box.
    std::function<void()> Hidden;
};

// The options dialog. Members are declared in creation order, which is the
// keyboard order within each parent.
class TfrmOptions : public TForm {
  public:
    explicit TfrmOptions(OptionsHooks hooks);

    // Shows the dialog on these values; what an earlier Cancel left in it goes.
    void Open(const LauncherOptions& options);
    // Captions in the language in force.
    void ApplyLanguage();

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
    // What the game folder holds, a line per edition, read when the dialog opens.
    TLabel lbInstallation;
    TEdit edInstallation;
    TOpenDialog OpenDialog1;
    TOpenDialog OpenDialog2;
    // A path longer than its box, shown whole.
    TToolTip tipPaths;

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
    // A settings file picked in the dialog into its path box.
    void BrowseIniInto(TEdit& path);
    OptionsHooks hooks_;
    LauncherOptions shown_;
};
