#include "ui/TGroupBox.h"
#include "ui/TMessageRouter.h"
#include <commctrl.h>

namespace {

const UINT_PTR kSubclassId = 0x4742;

// The group box is the real parent of its controls, so it routes their
// notifications and paints the background they show through.
LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    return TMessageRouter::Handle(hwnd, msg, wParam, lParam, DefSubclassProc, [&](LRESULT& result) {
        switch (msg) {
        case WM_ERASEBKGND:
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            result = 1;
            return true;
        case WM_PRINTCLIENT:
            // The default procedure then draws the frame and caption on it.
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            return false;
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
