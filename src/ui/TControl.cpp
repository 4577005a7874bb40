#include "ui/TControl.h"
#include "ui/TForm.h"

TControl::TControl(TWinControl* parent, std::string name) : name_(std::move(name)), parent_(parent) {}
TControl::~TControl() = default;
std::string TControl::Caption() const {
    return {};
}
void TControl::SetCaption(const std::string&) {}
bool TControl::Enabled() const {
    return true;
}
void TControl::SetEnabled(bool) {}
bool TControl::Visible() const {
    return false;
}
void TControl::SetVisible(bool) {}
void TControl::SetFocus() {}
void TControl::SetBold(bool) {}
void TControl::Command(WORD) {}
bool TControl::Notify(NMHDR*, LRESULT&) {
    return false;
}
bool TControl::DrawItem(const DRAWITEMSTRUCT&) {
    return false;
}
TControl* TControl::FromHandle(HWND) {
    return nullptr;
}
void TControl::CreateHandle(const wchar_t*, const std::string&, DWORD, DWORD, const TBounds&) {}
void TControl::Attach(HWND hwnd) {
    hwnd_ = hwnd;
}
int TControl::Scale(int pixels96) const {
    return pixels96;
}
TForm* TWinControl::Form() {
    return nullptr;
}
