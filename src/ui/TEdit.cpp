#include "ui/TEdit.h"
TEdit::TEdit(TWinControl& parent, const std::string& name, const TBounds&) : TControl(&parent, name) {}
