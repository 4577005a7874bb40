#include "ui/TLabel.h"
#include "platform/Text.h"
#include "ui/TDeviceContext.h"

// No word wrap unless asked: a caption longer than a one-line label is cut,
// never pushed onto a line below. No prefix: an "&" in a caption is shown as
// it is.
TLabel::TLabel(TWinControl& parent, const std::string& name, const TBounds& bounds,
               const std::string& caption, bool wordWrap)
    : TControl(&parent, name) {
    CreateHandle(L"Static", caption, (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOPREFIX, 0, bounds);
}

bool TLabel::Fits(const std::string& text) const {
    const std::wstring wide = Utf8ToWide(text);
    TDeviceContext dc = TDeviceContext::OfWindow(hwnd_);
    if (!dc)
        return true;
    dc.Select(reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    RECT room{};
    GetClientRect(hwnd_, &room);
    return size.cx <= room.right - room.left;
}
