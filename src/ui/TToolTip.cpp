#include "ui/TToolTip.h"
#include "platform/Text.h"
#include "ui/TForm.h"
#include "ui/TWindowName.h"
#include <commctrl.h>

TToolTip::TToolTip(TForm& form, const std::string& name) : TControl(&form, name) {
    Attach(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form.Handle(), nullptr,
                           GetModuleHandleW(nullptr), nullptr));
    ApplyLayout();
}

TToolTip::~TToolTip() {
    // An owned popup is no child of the form, so the form's release of its
    // windows misses it.
    if (hwnd_ && IsWindow(hwnd_)) {
        TWindowName::Remove(hwnd_);
        DestroyWindow(hwnd_);
    }
}

void TToolTip::Add(TControl& control, std::function<std::string()> text) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // The tooltip asks the control's container for the text, which hands it here.
    info.hwnd = GetParent(control.Handle());
    info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    info.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    tools_.emplace_back(control.Handle(), std::move(text));
}

void TToolTip::Remove(TControl& control) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = GetParent(control.Handle());
    info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    SendMessageW(hwnd_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    for (auto tool = tools_.begin(); tool != tools_.end();)
        tool = tool->first == control.Handle() ? tools_.erase(tool) : tool + 1;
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
