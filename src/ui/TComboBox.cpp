#include "ui/TComboBox.h"
TComboBox::TComboBox(TWinControl& parent, const std::string& name, const TBounds&, TComboBoxStyle style)
    : TControl(&parent, name), style_(style), items_(nullptr) {}
int TComboBox::ItemIndex() const {
    return -1;
}
void TComboBox::SetItemIndex(int) {}
std::string TComboBox::Text() const {
    return {};
}
void TComboBox::SetText(const std::string&) {}
void TComboBox::Command(WORD) {}
