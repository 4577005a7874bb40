#pragma once
#include "ui/TControl.h"

// A check box ("Button", BS_CHECKBOX). OnClick runs on every change of
// state, from the user or from code, and never when the state stays.
class TCheckBox : public TControl {
  public:
    TCheckBox(TWinControl& parent, const std::string& name, const TBounds& bounds,
              const std::string& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
    void Command(WORD notifyCode) override;
};
