/*
 * Holds the dpi arithmetic and finds newer user32 functions by name. Each function is looked up
 * once, into a function-local static, and an older call is used when it is missing or fails.
 */
#include "ui/TDpi.h"
#include "ui/SystemLibrary.h"
#include "ui/TDeviceContext.h"

namespace {

// Callers treat a null result as the function being absent.
template <class F> F UserFunction(const char* name) {
    F function;
    FindFunction(GetModuleHandleW(L"user32.dll"), name, function);
    return function;
}

// Values of the per-monitor awareness contexts (Windows 10 1607 and later).
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));

} // namespace

int TDpi::Scale(int pixels96, UINT dpi) {
    return MulDiv(pixels96, static_cast<int>(dpi), 96);
}

RECT TDpi::ScaleBounds(const TBounds& bounds, UINT dpi) {
    RECT rect;
    rect.left = Scale(bounds.Left, dpi);
    rect.top = Scale(bounds.Top, dpi);
    rect.right = Scale(bounds.Left + bounds.Width, dpi);
    rect.bottom = Scale(bounds.Top + bounds.Height, dpi);
    return rect;
}

int TDpi::FontHeight(int points, UINT dpi) {
    // For example, 9 points at 96 dpi gives -MulDiv(9, 96, 72) = -12, and at 144 dpi it gives -18.
    return -MulDiv(points, static_cast<int>(dpi), 72);
}

UINT TDpi::ForWindow(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && hwnd) {
        UINT dpi = getDpiForWindow(hwnd);
        // A zero result falls through to the screen's LOGPIXELSY, and to 96 if that fails too.
        if (dpi)
            return dpi;
    }
    TDeviceContext screen = TDeviceContext::OfWindow(nullptr);
    int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void TDpi::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = UserFunction<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    if (adjustForDpi && adjustForDpi(&rect, style, FALSE, exStyle, dpi))
        return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

void TDpi::MakeProcessAware() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    static const auto setContext = UserFunction<SetContextFn>("SetProcessDpiAwarenessContext");
    if (setContext) {
        // V2 is tried first, and a system that refuses it may still take the older per-monitor
        // context.
        if (setContext(kPerMonitorAwareV2) || setContext(kPerMonitorAware))
            return;
        // Refused because the manifest has set the awareness already.
        if (GetLastError() == ERROR_ACCESS_DENIED)
            return;
    }
    // Reached when the function is missing, or when both contexts were refused for a reason other
    // than awareness already being set.
    SetProcessDPIAware();
}
