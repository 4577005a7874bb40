#pragma once
#include "ui/TControl.h"

// A number edit with arrows: an "Edit" with a "msctls_updown32" buddy.
// Values set are clamped to [MinValue, MaxValue]; text that is no number reads as 0.
class TCSpinEdit : public TControl {
  public:
    TCSpinEdit(TWinControl& parent, const std::string& name, const TBounds& bounds, int minValue,
               int maxValue, int value);
    int Value() const;
    void SetValue(int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    std::string Text() const { return Caption(); }
    HWND UpDown() const { return updown_; }
    void ApplyLayout() override;
    // Leaving the edit puts a number out of range back into it.
    void Command(WORD notifyCode) override;

  private:
    void AttachArrows();
    int min_, max_;
    HWND updown_ = nullptr;
};
