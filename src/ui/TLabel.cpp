#include "ui/TLabel.h"
TLabel::TLabel(TWinControl& parent, const std::string& name, const TBounds&, const std::string&)
    : TControl(&parent, name) {}
