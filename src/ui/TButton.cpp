/*
 * Wraps a push button whose OnClick runs both from code through Click and from the BN_CLICKED
 * notification the parent routes to Command.
 */
#include "ui/TButton.h"

TButton::TButton(TWinControl& parent, const std::string& name, const TBounds& bounds,
                 const std::string& caption)
    : TControl(&parent, name) {
    CreateHandle(L"Button", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, bounds);
}

void TButton::Click() {
    if (OnClick)
        OnClick(this);
}

void TButton::Command(WORD notifyCode) {
    if (notifyCode == BN_CLICKED)
        Click();
}
