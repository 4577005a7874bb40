#pragma once
#include <windows.h>

// A visual-styles theme of one window class ("TAB", "TOOLBAR"), through
// uxtheme.dll loaded at run time. Empty when styles are off or missing; the
// caller then paints the classic way.
class TTheme {
  public:
    TTheme(HWND hwnd, const wchar_t* classList);
    ~TTheme();
    TTheme(const TTheme&) = delete;
    TTheme& operator=(const TTheme&) = delete;

    explicit operator bool() const { return theme_ != nullptr; }
    bool DrawBackground(HDC dc, int part, int state, const RECT& rect) const;

  private:
    HANDLE theme_ = nullptr;
};
