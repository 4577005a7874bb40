#pragma once
#include "ui/TControl.h"

// A group box ("Button", BS_GROUPBOX) that holds its controls as children.
class TGroupBox : public TWinControl {
  public:
    TGroupBox(TWinControl& parent, const std::string& name, const TBounds& bounds,
              const std::string& caption);
};
