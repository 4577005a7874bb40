#pragma once
#include <windows.h>

// One device context, given back as it was got: a window's (GetDC) with
// ReleaseDC, a memory one (CreateCompatibleDC) with DeleteDC. What Select
// put into it is taken out first.
class TDeviceContext {
  public:
    // The window's client area; the whole screen for no window.
    static TDeviceContext OfWindow(HWND window);
    // A memory context like the given one.
    static TDeviceContext CompatibleWith(HDC dc);
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

    // Selects the object until the context goes; the first object it
    // replaced is put back then.
    void Select(HGDIOBJ object);

  private:
    TDeviceContext(HDC dc, HWND window, bool memory) : dc_(dc), window_(window), memory_(memory) {}

    HDC dc_;
    HWND window_;
    bool memory_;
    HGDIOBJ replaced_ = nullptr;
};
