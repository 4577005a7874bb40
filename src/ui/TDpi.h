#pragma once
#include "ui/TControl.h"

// Scaling of the 96-dpi layout to a window's dpi. The dpi functions of newer
// systems are looked up at run time, so the program still starts on Windows 7.
class TDpi {
  public:
    static int Scale(int pixels96, UINT dpi);
    // The edges are scaled rather than the sizes, so controls that meet at
    // 96 dpi still meet at any dpi.
    static RECT ScaleBounds(const TBounds& bounds, UINT dpi);
    // The height to ask of a font of this many points (negative: em height).
    static int FontHeight(int points, UINT dpi);

    static UINT ForWindow(HWND hwnd);
    // Grows a client rectangle to the window rectangle of this style.
    static void AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);
    // Per-monitor (v2 where the system has it), else system dpi awareness.
    static void MakeProcessAware();
};
