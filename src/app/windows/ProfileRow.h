#pragma once
#include "ui/TComboBox.h"
#include "ui/TPopupMenu.h"
#include <optional>
#include <string>

class TMemIniFile;

// The profile box and its menu: the saved profiles, then the last-settings
// entry, which a change of language re-captions. What a profile holds is the
// window's to show and to read.
class TProfileRow {
  public:
    // lastSettings is the window's caption of that entry, read when used.
    TProfileRow(TComboBox& box, TPopupMenu& menu, const std::string& lastSettings);

    // The saved profiles, then the last-settings entry, which is selected.
    void Fill(const TMemIniFile& profiles);
    // The name typed or chosen, when a profile may be saved under it; none
    // once the player has been told why not.
    std::optional<std::string> NameToSave() const;
    // A name saved for the first time goes into the list.
    void Add(const std::string& name);
    // The last entry in the language in force, the selection kept.
    void Recaption();
    // Whether the last entry lags behind the language in force.
    bool CaptionLags() const;

    void MenuPopup();
    void DeleteChosen();
    void CreateShortcutToChosen();

  private:
    TComboBox& box_;
    TPopupMenu& menu_;
    const std::string& lastSettings_;
};
