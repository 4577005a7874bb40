#pragma once
#include "ui/TControl.h"

// A one-line edit ("Edit").
class TEdit : public TControl {
  public:
    TEdit(TWinControl& parent, const std::string& name, const TBounds& bounds);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
    // False when the text is longer than the box and part of it is scrolled out of sight.
    bool ShowsWholeText() const;
};
