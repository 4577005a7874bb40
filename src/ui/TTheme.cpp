#include "ui/TTheme.h"

namespace {

struct ThemeFunctions {
    HANDLE(WINAPI* Open)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* Close)(HANDLE) = nullptr;
    HRESULT(WINAPI* DrawBackground)(HANDLE, HDC, int, int, const RECT*, const RECT*) = nullptr;
    BOOL(WINAPI* IsAppThemed)() = nullptr;
};

template <class F> void Find(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const ThemeFunctions& Functions() {
    static const ThemeFunctions functions = [] {
        ThemeFunctions f;
        // Loaded once for the life of the process; never freed.
        if (HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll")) {
            Find(uxtheme, "OpenThemeData", f.Open);
            Find(uxtheme, "CloseThemeData", f.Close);
            Find(uxtheme, "DrawThemeBackground", f.DrawBackground);
            Find(uxtheme, "IsAppThemed", f.IsAppThemed);
        }
        if (!f.Open || !f.Close || !f.DrawBackground)
            f.Open = nullptr;
        return f;
    }();
    return functions;
}

} // namespace

TTheme::TTheme(HWND hwnd, const wchar_t* classList) {
    const ThemeFunctions& f = Functions();
    if (f.Open && (!f.IsAppThemed || f.IsAppThemed()))
        theme_ = f.Open(hwnd, classList);
}

TTheme::~TTheme() {
    if (theme_)
        Functions().Close(theme_);
}

bool TTheme::DrawBackground(HDC dc, int part, int state, const RECT& rect) const {
    return theme_ && SUCCEEDED(Functions().DrawBackground(theme_, dc, part, state, &rect, nullptr));
}
