#include "ui/TToolTip.h"
#include "platform/Text.h"
#include "ui/TForm.h"
#include "ui/TWindowName.h"
#include <algorithm>
#include <commctrl.h>

namespace {

// The tooltips that exist, for Relay. Never destroyed: a list made after
// the application would go at exit before the forms the application still
// holds, whose tips then take themselves out of freed memory.
std::vector<TToolTip*>& LiveTips() {
    static auto* const tips = new std::vector<TToolTip*>;
    return *tips;
}

} // namespace

TToolTip::TToolTip(TForm& form, const std::string& name) : TControl(&form, name) {
    Attach(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form.Handle(), nullptr,
                           GetModuleHandleW(nullptr), nullptr));
    ApplyLayout();
    LiveTips().push_back(this);
}

TToolTip::~TToolTip() {
    std::vector<TToolTip*>& tips = LiveTips();
    tips.erase(std::remove(tips.begin(), tips.end(), this), tips.end());
    // An owned popup is no child of the form, so the form's release of its
    // windows misses it.
    if (hwnd_ && IsWindow(hwnd_)) {
        TWindowName::Remove(hwnd_);
        DestroyWindow(hwnd_);
    }
}

// Without TTF_SUBCLASS: that hook on the control slows every message to it,
// thousands of entries added to a list among them, and under Wine it stays
// even after the tool is deleted.
void TToolTip::Add(TControl& control, std::function<std::string()> text) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    // The tooltip asks the control's container for the text, which hands it here.
    info.hwnd = GetParent(control.Handle());
    info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    info.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // A static text lets the mouse through to its container unless it notifies.
    wchar_t kind[8];
    if (GetClassNameW(control.Handle(), kind, 8) && SameTextNoCase(kind, L"Static"))
        SetWindowLongPtrW(control.Handle(), GWL_STYLE,
                          GetWindowLongPtrW(control.Handle(), GWL_STYLE) | SS_NOTIFY);
    tools_.emplace_back(control.Handle(), std::move(text));
}

void TToolTip::Relay(const MSG& msg) {
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST)
        return;
    for (TToolTip* tip : LiveTips())
        for (const auto& tool : tip->tools_)
            if (tool.first == msg.hwnd) {
                SendMessageW(tip->hwnd_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
                break;
            }
}

std::string TToolTip::TextOf(const TControl& control) const {
    wchar_t buffer[1024] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = GetParent(control.Handle());
    info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    info.lpszText = buffer;
    SendMessageW(hwnd_, TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&info));
    return WideToUtf8(buffer);
}

bool TToolTip::Notify(NMHDR* header, LRESULT& result) {
    if (header->code != TTN_GETDISPINFOW)
        return false;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    for (const auto& [tool, text] : tools_)
        if (reinterpret_cast<UINT_PTR>(tool) == header->idFrom) {
            shown_ = Utf8ToWide(text());
            info->lpszText = shown_.data();
        }
    result = 0;
    return true;
}

void TToolTip::ApplyLayout() {
    if (!hwnd_)
        return;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
    // A long description wraps instead of running off the screen.
    SendMessageW(hwnd_, TTM_SETMAXTIPWIDTH, 0, Scale(400));
}
