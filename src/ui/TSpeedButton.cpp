#include "ui/TSpeedButton.h"
#include "ui/TApplication.h"
#include "ui/TMessageRouter.h"
#include "ui/TTheme.h"
#include "platform/Exception.h"
#include <commctrl.h>
#include <vsstyle.h>

namespace {

const UINT_PTR kSubclassId = 0x5342;

// Tracks the mouse so the flat button shows its frame while it is under it.
LRESULT CALLBACK HoverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_MOUSEMOVE: {
        TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
        TrackMouseEvent(&query);
        if (!(query.dwFlags & TME_LEAVE) || query.hwndTrack != hwnd) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        break;
    }
    case WM_MOUSELEAVE:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_GETDLGCODE: {
        // Enter goes to the button, not to the dialog's default, once it can have the focus.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = DefSubclassProc(hwnd, msg, wParam, lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN &&
            (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_TABSTOP))
            return code | DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_TABSTOP)) {
            SendMessageW(GetParent(hwnd), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, HoverProc, kSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void RequireCaption(const std::string& name, const std::string& caption) {
    if (caption.empty())
        throw Exception("The picture button \"" + name + "\" has no name for screen readers");
}

bool MouseIsOver(HWND hwnd) {
    POINT cursor;
    return GetCursorPos(&cursor) && WindowFromPoint(cursor) == hwnd;
}

} // namespace

// Owner-drawn, so BM_CLICK presses it like any button; no tab stop unless
// asked for, as a tool button is reached with the mouse.
TSpeedButton::TSpeedButton(TWinControl& parent, const std::string& name, const TBounds& bounds,
                           const std::string& caption)
    : TControl(&parent, name) {
    RequireCaption(name, caption);
    CreateHandle(L"Button", caption, BS_OWNERDRAW, 0, bounds);
    SetWindowSubclass(hwnd_, HoverProc, kSubclassId, 0);
}

void TSpeedButton::SetCaption(const std::string& caption) {
    RequireCaption(Name(), caption);
    TControl::SetCaption(caption);
}

void TSpeedButton::SetGlyph(TGlyphPainter painter) {
    glyph_ = std::move(painter);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TSpeedButton::MakeTabStop() {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TSpeedButton::Click() {
    if (OnClick)
        OnClick(this);
}

// An owner-drawn button reports the second click of a double click as
// BN_DOUBLECLICKED; each press is a click.
void TSpeedButton::Command(WORD notifyCode) {
    if (notifyCode == BN_CLICKED || notifyCode == BN_DOUBLECLICKED)
        Click();
}

bool TSpeedButton::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    TMessageRouter::PaintBackground(hwnd_, dc);
    const bool enabled = !(item.itemState & ODS_DISABLED);
    const bool pressed = enabled && (item.itemState & ODS_SELECTED);
    if (pressed || (enabled && MouseIsOver(hwnd_))) {
        TTheme theme(hwnd_, L"TOOLBAR");
        if (!theme.DrawBackground(dc, TP_BUTTON, pressed ? TS_PRESSED : TS_HOT, rect))
            DrawEdge(dc, &rect, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    if (glyph_) {
        RECT glyphRect = rect;
        if (pressed)
            OffsetRect(&glyphRect, 1, 1);
        // Whatever the painter selects into the dc is put back, also when it throws.
        struct SavedDc {
            HDC dc;
            int saved;
            ~SavedDc() { RestoreDC(dc, saved); }
        } state{dc, SaveDC(dc)};
        glyph_(dc, glyphRect, enabled);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = rect;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
    return true;
}
