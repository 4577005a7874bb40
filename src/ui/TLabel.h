#pragma once
#include "ui/TControl.h"

// A static text ("Static").
class TLabel : public TControl {
  public:
    TLabel(TWinControl& parent, const std::string& name, const TBounds& bounds, const std::string& caption);
};
