#include "ui/TMessageRouter.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TPopupMenu.h"
#include "ui/TTabSheet.h"

namespace {

// Labels, check boxes, group boxes and buttons show their container's
// background; edits and combo boxes keep the system's colours.
bool ShowsBackground(HWND child) {
    wchar_t name[16];
    if (!GetClassNameW(child, name, 16))
        return false;
    return SameTextNoCase(name, L"Static") || SameTextNoCase(name, L"Button");
}

} // namespace

bool TMessageRouter::Route(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND: {
        // lParam 0: a menu, an accelerator, or IsDialogMessage's IDOK and
        // IDCANCEL for Enter and Escape, which are the form's to take.
        TControl* control = lParam ? TControl::FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
        if (!control)
            return false;
        const WORD code = HIWORD(wParam);
        Dispatch([control, code](TControl*) { control->Command(code); }, control);
        result = 0;
        return true;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        TControl* control = header ? TControl::FromHandle(header->hwndFrom) : nullptr;
        if (!control)
            return false;
        bool handled = false;
        LRESULT answer = 0;
        Dispatch([&](TControl*) { handled = control->Notify(header, answer); }, control);
        if (handled)
            result = answer;
        return handled;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        TControl* control = item ? TControl::FromHandle(item->hwndItem) : nullptr;
        if (!control)
            return false;
        bool handled = false;
        Dispatch([&](TControl*) { handled = control->DrawItem(*item); }, control);
        result = handled;
        return handled;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        auto child = reinterpret_cast<HWND>(lParam);
        if (!ShowsBackground(child))
            return false;
        auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        result = reinterpret_cast<LRESULT>(Background(child, dc));
        return true;
    }
    case WM_CONTEXTMENU: {
        // The window clicked, or one of a control's own parts (the edit of
        // a combo box): the nearest wrapped window below the container.
        TControl* control = nullptr;
        for (HWND w = reinterpret_cast<HWND>(wParam); w && w != container && !control; w = GetParent(w))
            control = TControl::FromHandle(w);
        if (!control || !control->PopupMenu)
            return false;
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // From the keyboard the point is (-1, -1): open below the control.
        if (at.x == -1 && at.y == -1) {
            RECT r;
            GetWindowRect(control->Handle(), &r);
            at = {r.left, r.bottom};
        }
        TPopupMenu* menu = control->PopupMenu;
        Dispatch([menu, at](TControl* sender) { menu->Popup(sender, at); }, control);
        result = 0;
        return true;
    }
    case WM_ENTERIDLE:
        if (wParam == MSGF_MENU)
            TPopupMenu::NameShownWindow(reinterpret_cast<HWND>(lParam));
        return false;
    default:
        return false;
    }
}

LRESULT TMessageRouter::Handle(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC defaultProc,
                               const std::function<bool(LRESULT& result)>& own) {
    try {
        LRESULT result = 0;
        if (Route(container, msg, wParam, lParam, result) || own(result))
            return result;
    } catch (const std::exception& e) {
        Application->ShowException(e);
        return 0;
    } catch (...) {
        // An exception must not cross into the system's code that called us.
        Application->ShowUnexpected();
        return 0;
    }
    return defaultProc(container, msg, wParam, lParam);
}

HBRUSH TMessageRouter::Background(HWND window, HDC dc) {
    for (HWND w = window; w && (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD); w = GetParent(w)) {
        auto* sheet = dynamic_cast<TTabSheet*>(TControl::FromHandle(w));
        if (!sheet)
            continue;
        HBRUSH brush = sheet->BackgroundBrush();
        if (!brush)
            break;
        // The page is one picture of the sheet's size: line it up with the
        // sheet's origin, wherever in it the painted window lies.
        POINT offset{0, 0};
        MapWindowPoints(window, w, &offset, 1);
        POINT viewport{0, 0};
        GetViewportOrgEx(dc, &viewport);
        SetBrushOrgEx(dc, viewport.x - offset.x, viewport.y - offset.y, nullptr);
        return brush;
    }
    return GetSysColorBrush(COLOR_BTNFACE);
}

void TMessageRouter::PaintBackground(HWND window, HDC dc) {
    RECT rect;
    GetClientRect(window, &rect);
    FillRect(dc, &rect, Background(window, dc));
}
