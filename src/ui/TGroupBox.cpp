#include "ui/TGroupBox.h"
#include "ui/TApplication.h"
#include "ui/TMessageRouter.h"
#include <commctrl.h>

namespace {

const UINT_PTR kSubclassId = 0x4742;

// The group box is the real parent of its controls, so it routes their
// notifications and paints the background they show through.
LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    try {
        LRESULT result = 0;
        if (TMessageRouter::Route(hwnd, msg, wParam, lParam, result))
            return result;
        switch (msg) {
        case WM_ERASEBKGND:
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PRINTCLIENT:
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, GroupBoxProc, kSubclassId);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Application->ShowException(e);
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace

TGroupBox::TGroupBox(TWinControl& parent, const std::string& name, const TBounds& bounds,
                     const std::string& caption)
    : TWinControl(&parent, name) {
    CreateHandle(L"Button", caption, BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, bounds);
    SetWindowSubclass(hwnd_, GroupBoxProc, kSubclassId, 0);
}
