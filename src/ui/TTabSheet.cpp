/*
 * Creates one page of a TPageControl: a tab in the tab control plus a separate window, a child of
 * the tab control's parent, sized to the display area, then registers with the page control, which
 * shows, hides and places it. The window class is registered once per process. The window
 * procedure paints the background through the message router and drops the cached themed brush
 * when size, theme or system colours change, so BackgroundBrush rebuilds it at the new size on its
 * next call.
 */
#include "ui/TTabSheet.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TDeviceContext.h"
#include "ui/TMessageRouter.h"
#include "ui/TPageControl.h"
#include "ui/TTheme.h"
#include <commctrl.h>
#include <vsstyle.h>

namespace {
const wchar_t kSheetClass[] = L"KorvantaTabSheet";
}

// The page is a window of its own beside the tab control, in the tab
// control's display area; only the active page is visible.
TTabSheet::TTabSheet(TPageControl& pages, const std::string& name, const std::string& caption)
    : TWinControl(&pages, name), pages_(pages), index_(pages.PageCount()) {
    // A function-local static: registration runs once, and if it fails sheetClass stays 0 and
    // every later sheet throws as well.
    static const ATOM sheetClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kSheetClass;
        return RegisterClassExW(&wc);
    }();
    if (!sheetClass)
        throw Exception("Unable to register the window class: " + SystemErrorMessage(GetLastError()));

    std::wstring text = Utf8ToWide(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // index_ is the page count before this sheet joins, so the tab goes last and matches the slot
    // pushed into pages_ below.
    if (SendMessageW(pages.Handle(), TCM_INSERTITEMW, index_, reinterpret_cast<LPARAM>(&item)) < 0)
        throw Exception("Unable to create the window \"" + name + "\"");
    const RECT r = pages.DisplayRect();
    // Parented to the tab control's parent, making the page a sibling of the tab control rather
    // than its child.
    HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kSheetClass, text.c_str(),
                                WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, GetParent(pages.Handle()), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    pages.pages_.push_back(this);
    // For the first page no tab is selected yet; TCM_SETCURSEL sends no TCN_SELCHANGE, so
    // ShowActivePage is called directly.
    if (pages.ActivePageIndex() < 0)
        SendMessageW(pages.Handle(), TCM_SETCURSEL, 0, 0);
    pages.ShowActivePage();
    // The new sibling overlaps the tab control, so its region must be cut again.
    pages.UpdateRegion();
}

std::string TTabSheet::TabCaption() const {
    // Captions longer than 1023 characters come back cut short.
    wchar_t buffer[1024] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(pages_.Handle(), TCM_GETITEMW, index_, reinterpret_cast<LPARAM>(&item));
    return WideToUtf8(item.pszText ? item.pszText : L"");
}

void TTabSheet::SetTabCaption(const std::string& caption) {
    std::wstring text = Utf8ToWide(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(pages_.Handle(), TCM_SETITEMW, index_, reinterpret_cast<LPARAM>(&item));
    // The window text follows the tab caption, as the constructor set it.
    SetWindowTextW(hwnd_, text.c_str());
}

// The page control places its pages.
void TTabSheet::ApplyLayout() {
    // Any one sheet's layout places all pages of its control.
    pages_.PlacePages();
}

void TTabSheet::FreeBackground() {
    background_.Close();
    backgroundBitmap_.Close();
}

// The themed page body, drawn once at the sheet's size; controls on the
// page paint their background with it, lined up with the sheet.
HBRUSH TTabSheet::BackgroundBrush() {
    // The cached brush is reused until FreeBackground drops it.
    if (background_)
        return background_.Get();
    TTheme theme(pages_.Handle(), L"TAB");
    if (!theme)
        return nullptr;
    RECT rect;
    GetClientRect(hwnd_, &rect);
    // An empty sheet returns nullptr without caching, so a later call tries again.
    if (rect.right <= 0 || rect.bottom <= 0)
        return nullptr;
    TGdiObject<HBITMAP> bitmap;
    bool drawn = false;
    {
        // The block ends both device contexts before the bitmap is turned into a brush.
        TDeviceContext screen = TDeviceContext::OfWindow(hwnd_);
        bitmap = TGdiObject<HBITMAP>(CreateCompatibleBitmap(screen.Get(), rect.right, rect.bottom));
        TDeviceContext memory = TDeviceContext::CompatibleWith(screen.Get());
        if (memory && bitmap) {
            memory.Select(bitmap.Get());
            // Button face first, so it shows wherever the themed body leaves pixels unpainted.
            FillRect(memory.Get(), &rect, GetSysColorBrush(COLOR_BTNFACE));
            drawn = theme.DrawBackground(memory.Get(), TABP_BODY, 0, rect);
        }
    }
    if (drawn)
        background_ = TGdiObject<HBRUSH>(CreatePatternBrush(bitmap.Get()));
    // The bitmap is kept only when a brush was made; otherwise it is freed on return.
    if (background_)
        backgroundBitmap_ = std::move(bitmap);
    return background_.Get();
}

LRESULT CALLBACK TTabSheet::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* sheet = static_cast<TTabSheet*>(TControl::FromHandle(hwnd));
    // Messages for a window with no sheet found go straight to default handling.
    if (!sheet)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    return TMessageRouter::Handle(hwnd, msg, wParam, lParam, DefWindowProcW, [&](LRESULT& result) {
        switch (msg) {
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT:
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            // Returning 1 reports the background as erased.
            result = 1;
            return true;
        case WM_SIZE:
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            sheet->FreeBackground();
            InvalidateRect(hwnd, nullptr, TRUE);
            // Returning false lets the router go on with its normal handling after the cache is
            // dropped.
            return false;
        default:
            return false;
        }
    });
}
