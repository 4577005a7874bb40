#pragma once
#include "ui/TControl.h"
#include "ui/TStrings.h"

enum class TComboBoxStyle { DropDown, DropDownList };

// A combo box ("ComboBox"). ItemIndex set from code runs nothing; OnSelect
// runs on the user's choice (CBN_SELCHANGE) only; OnChange when the user
// edits an editable box's text (CBN_EDITCHANGE).
class TComboBox : public TControl {
  public:
    TComboBox(TWinControl& parent, const std::string& name, const TBounds& bounds, TComboBoxStyle style);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const;
    // Outside the list (-1 included): no selection, empty shown text.
    void SetItemIndex(int index);
    // A drop-down list's selected entry, or an editable box's edit text.
    std::string Text() const;
    // Editable box: sets the edit text, and the entry with exactly this text
    // (if any) becomes the selection. Drop-down list: selects the first entry
    // equal to it in any letter case, or none.
    void SetText(const std::string& text);
    TNotifyEvent OnSelect;
    TNotifyEvent OnChange;
    void Command(WORD notifyCode) override;
    void ApplyLayout() override;

  private:
    TComboBoxStyle style_;
    TStrings items_;
};
