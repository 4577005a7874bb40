#include "ui/TCSpinEdit.h"
TCSpinEdit::TCSpinEdit(TWinControl& parent, const std::string& name, const TBounds&, int minValue,
                       int maxValue, int)
    : TControl(&parent, name), min_(minValue), max_(maxValue) {}
int TCSpinEdit::Value() const {
    return 0;
}
void TCSpinEdit::SetValue(int) {}
