#include "ui/TGroupBox.h"
#include "ui/TMessageRouter.h"
#include <commctrl.h>

namespace {

const UINT_PTR kSubclassId = 0x4742;

// True when the dc draws only inside the frame: below the caption's line and
// clear of the frame's edges. A themed check box asks its parent for its
// background on every paint, and drawing the frame and caption for it,
// where nothing of them lies, doubled what a check box costs to paint.
bool InsideFrame(HWND box, HDC dc) {
    RECT clip;
    if (GetClipBox(dc, &clip) == ERROR)
        return false;
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    if (!handle || !GetObjectW(handle, sizeof font, &font))
        return false;
    const int em = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    if (em == 0)
        return false;
    // The caption's line height is under 1.5 em; the frame is a few pixels wide.
    const int edge = (em + 3) / 4;
    RECT inner;
    GetClientRect(box, &inner);
    inner = {inner.left + edge, inner.top + em * 3 / 2, inner.right - edge, inner.bottom - edge};
    return clip.left >= inner.left && clip.top >= inner.top && clip.right <= inner.right &&
           clip.bottom <= inner.bottom;
}

// The group box is the real parent of its controls, so it routes their
// notifications and paints the background they show through.
LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    return TMessageRouter::Handle(hwnd, msg, wParam, lParam, DefSubclassProc, [&](LRESULT& result) {
        switch (msg) {
        case WM_ERASEBKGND:
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            result = 1;
            return true;
        case WM_PRINTCLIENT: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            TMessageRouter::PaintBackground(hwnd, dc);
            // Else the default procedure draws the frame and caption on it.
            if (!InsideFrame(hwnd, dc))
                return false;
            result = 0;
            return true;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, GroupBoxProc, kSubclassId);
            return false;
        default:
            return false;
        }
    });
}

} // namespace

TGroupBox::TGroupBox(TWinControl& parent, const std::string& name, const TBounds& bounds,
                     const std::string& caption)
    : TWinControl(&parent, name) {
    CreateHandle(L"Button", caption, BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, bounds);
    SetWindowSubclass(hwnd_, GroupBoxProc, kSubclassId, 0);
}
