#include "ui/TCheckBox.h"
TCheckBox::TCheckBox(TWinControl& parent, const std::string& name, const TBounds&, const std::string&)
    : TControl(&parent, name) {}
bool TCheckBox::Checked() const {
    return false;
}
void TCheckBox::SetChecked(bool) {}
void TCheckBox::Command(WORD) {}
