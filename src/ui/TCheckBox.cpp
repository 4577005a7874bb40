#include "ui/TCheckBox.h"

// BS_CHECKBOX, not BS_AUTOCHECKBOX: the click changes the state through
// SetChecked, so user and code take the same path.
TCheckBox::TCheckBox(TWinControl& parent, const std::string& name, const TBounds& bounds,
                     const std::string& caption)
    : TControl(&parent, name) {
    CreateHandle(L"Button", caption, BS_CHECKBOX | WS_TABSTOP, 0, bounds);
}

bool TCheckBox::Checked() const {
    return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
    if (Checked() == checked)
        return;
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick)
        OnClick(this);
}

void TCheckBox::Command(WORD notifyCode) {
    if (notifyCode == BN_CLICKED)
        SetChecked(!Checked());
}
