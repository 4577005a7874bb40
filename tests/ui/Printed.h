#pragma once
#include <windows.h>

const COLORREF kUnpainted = RGB(255, 0, 255);

// What a window paints for WM_PRINTCLIENT, as the screen would get it, into a
// dc clipped to a rectangle (as when a control asks its parent for what lies
// behind it). What it leaves unpainted shows kUnpainted.
class Printed {
  public:
    Printed(HWND window, const RECT& clip) : window_(window), screen_(GetDC(window)) {
        RECT client;
        GetClientRect(window, &client);
        dc_ = CreateCompatibleDC(screen_);
        bitmap_ = CreateCompatibleBitmap(screen_, client.right, client.bottom);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH unpainted = CreateSolidBrush(kUnpainted);
        FillRect(dc_, &client, unpainted);
        DeleteObject(unpainted);
        IntersectClipRect(dc_, clip.left, clip.top, clip.right, clip.bottom);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    ~Printed() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        ReleaseDC(window_, screen_);
    }
    Printed(const Printed&) = delete;
    Printed& operator=(const Printed&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  private:
    HWND window_;
    HDC screen_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};
