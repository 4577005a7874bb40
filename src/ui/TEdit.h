#pragma once
#include "ui/TControl.h"

enum class TEditStyle { Line, ReadOnlyLines };

// An edit ("Edit"): one line, or lines to read and copy but not change,
// wrapped at the box's width, with lines separated by CR LF.
class TEdit : public TControl {
  public:
    TEdit(TWinControl& parent, const std::string& name, const TBounds& bounds,
          TEditStyle style = TEditStyle::Line);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
    // False when the text is longer than the box and part of it is scrolled out of sight.
    bool ShowsWholeText() const;
};
