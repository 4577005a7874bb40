#pragma once
#include "ui/TControl.h"

// A static text ("Static").
class TLabel : public TControl {
  public:
    // wordWrap: a caption longer than the label goes on below, for a label made tall for it.
    TLabel(TWinControl& parent, const std::string& name, const TBounds& bounds, const std::string& caption,
           bool wordWrap = false);
    // Whether the text, in the label's font, fits its width on one line.
    bool Fits(const std::string& text) const;
};
