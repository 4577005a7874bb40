#include "ui/TForm.h"

TForm::TForm(const std::string& name, const std::string&, int, int, TBorderStyle)
    : TWinControl(nullptr, name) {}
TForm::~TForm() = default;
void TForm::Show() {}
void TForm::Hide() {}
void TForm::Close() {}
HFONT TForm::Font(bool) const {
    return nullptr;
}
LRESULT CALLBACK TForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
