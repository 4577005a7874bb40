#include "ui/TCSpinEdit.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "ui/TWindowName.h"
#include <charconv>
#include <commctrl.h>

namespace {

// Decimal text with an optional sign and blanks around it; anything else,
// a number beyond int included, is no number.
bool ParseInt(const std::string& text, int& value) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    auto [ptr, error] = std::from_chars(first, last, value);
    return error == std::errc() && ptr == last;
}

} // namespace

// The arrows write the number into the edit themselves (UDS_SETBUDDYINT);
// the edit's text is the value.
TCSpinEdit::TCSpinEdit(TWinControl& parent, const std::string& name, const TBounds& bounds, int minValue,
                       int maxValue, int value)
    : TControl(&parent, name), min_(minValue), max_(maxValue < minValue ? minValue : maxValue) {
    CreateHandle(L"Edit", "", ES_AUTOHSCROLL | WS_TABSTOP | (min_ >= 0 ? ES_NUMBER : 0), WS_EX_CLIENTEDGE,
                 bounds);
    updown_ = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                              WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                                  UDS_ALIGNRIGHT,
                              0, 0, 0, 0, Parent()->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!updown_)
        throw Exception("Unable to create the window \"" + name + "\"");
    TWindowName::Set(updown_, name + "UpDown");
    AttachArrows();
    SendMessageW(updown_, UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SetValue(value);
}

int TCSpinEdit::Value() const {
    int value = 0;
    return ParseInt(Caption(), value) ? value : 0;
}

void TCSpinEdit::SetValue(int value) {
    if (value < min_)
        value = min_;
    else if (value > max_)
        value = max_;
    SendMessageW(updown_, UDM_SETPOS32, 0, value);
    SetWindowTextW(hwnd_, std::to_wstring(value).c_str());
}

void TCSpinEdit::ApplyLayout() {
    TControl::ApplyLayout();
    AttachArrows();
}

// The arrows take their width from the edit's right end (UDS_ALIGNRIGHT),
// so the edit is at its full width when they are attached.
void TCSpinEdit::AttachArrows() {
    RECT edit;
    GetWindowRect(hwnd_, &edit);
    SetWindowPos(updown_, nullptr, 0, 0, Scale(17), edit.bottom - edit.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd_), 0);
}

void TCSpinEdit::Command(WORD notifyCode) {
    if (notifyCode != EN_KILLFOCUS)
        return;
    const int value = Value();
    if (Caption() != std::to_string(value) || value < min_ || value > max_)
        SetValue(value);
}
