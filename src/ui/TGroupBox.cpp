#include "ui/TGroupBox.h"
TGroupBox::TGroupBox(TWinControl& parent, const std::string& name, const TBounds&, const std::string&)
    : TWinControl(&parent, name) {}
