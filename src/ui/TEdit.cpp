/*
 * Creates a one-line edit or a read-only multiline one, and tells whether the text fits by
 * measuring it in the edit's own font against the edit's formatting rectangle.
 */
#include "ui/TEdit.h"
#include "platform/Text.h"
#include "ui/TDeviceContext.h"

TEdit::TEdit(TWinControl& parent, const std::string& name, const TBounds& bounds, TEditStyle style)
    : TControl(&parent, name) {
    const DWORD kind =
        style == TEditStyle::Line ? ES_AUTOHSCROLL : ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
    CreateHandle(L"Edit", "", kind | WS_TABSTOP, WS_EX_CLIENTEDGE, bounds);
}

bool TEdit::ShowsWholeText() const {
    const std::wstring text = Utf8ToWide(Text());
    if (text.empty())
        return true;
    TDeviceContext dc = TDeviceContext::OfWindow(hwnd_);
    if (!dc)
        return true;
    // Uses the edit's font, not the context's default, so the width matches what the edit draws;
    // the old font goes back when dc is destroyed.
    dc.Select(reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    RECT room{};
    SendMessageW(hwnd_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    return size.cx <= room.right - room.left;
}
