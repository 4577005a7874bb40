#include "ui/TButton.h"
TButton::TButton(TWinControl& parent, const std::string& name, const TBounds&, const std::string&)
    : TControl(&parent, name) {}
void TButton::Click() {
    if (OnClick)
        OnClick(this);
}
void TButton::Command(WORD) {}
