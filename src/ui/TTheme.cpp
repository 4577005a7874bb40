/*
 * Looks up uxtheme.dll's theme functions once per process and wraps one opened theme handle,
 * closed on destruction. If open, close or draw is missing, Open is nulled so every TTheme stays
 * empty; a missing IsAppThemed is taken as styles on. DrawBackground returns false for an empty
 * theme or a failed draw, so callers fall back to classic painting.
 */
#include "ui/TTheme.h"
#include "ui/SystemLibrary.h"

namespace {

struct ThemeFunctions {
    HANDLE(WINAPI* Open)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* Close)(HANDLE) = nullptr;
    HRESULT(WINAPI* DrawBackground)(HANDLE, HDC, int, int, const RECT*, const RECT*) = nullptr;
    BOOL(WINAPI* IsAppThemed)() = nullptr;
};

const ThemeFunctions& Functions() {
    static const ThemeFunctions functions = [] {
        ThemeFunctions f;
        const HMODULE uxtheme = LoadSystemLibrary(L"uxtheme.dll");
        FindFunction(uxtheme, "OpenThemeData", f.Open);
        FindFunction(uxtheme, "CloseThemeData", f.Close);
        FindFunction(uxtheme, "DrawThemeBackground", f.DrawBackground);
        FindFunction(uxtheme, "IsAppThemed", f.IsAppThemed);
        // Nulling Open alone suffices, as the constructor checks only Open.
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
    // theme_ is set only when Open was found, and then Close was found too.
    if (theme_)
        Functions().Close(theme_);
}

bool TTheme::DrawBackground(HDC dc, int part, int state, const RECT& rect) const {
    return theme_ && SUCCEEDED(Functions().DrawBackground(theme_, dc, part, state, &rect, nullptr));
}
