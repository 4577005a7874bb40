#pragma once
#include "ui/TControl.h"

// A push button ("Button"). Never the default or cancel button.
class TButton : public TControl {
  public:
    TButton(TWinControl& parent, const std::string& name, const TBounds& bounds, const std::string& caption);
    // Runs OnClick as a user's click does.
    void Click();
    TNotifyEvent OnClick;
    void Command(WORD notifyCode) override;
};
