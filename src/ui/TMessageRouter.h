#pragma once
#include <windows.h>
#include <functional>

// The one place where a container's window procedure (form, tab sheet,
// group box) hands a child's notification to the child's wrapper, inside
// the layer's dispatch, and paints what lies behind transparent children.
class TMessageRouter {
  public:
    // WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and the colour messages of labels
    // and buttons; false when the message is not one of ours.
    static bool Route(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The frame of a container's window procedure: Route first, then own,
    // which answers the message by returning true (result is 0 unless it
    // sets it); any other message goes to defaultProc. An error escaping
    // goes to the error box and the message is answered with 0.
    static LRESULT Handle(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC defaultProc,
                          const std::function<bool(LRESULT& result)>& own);

    // The brush that paints what shows behind window: the themed page of the
    // tab sheet it lies on, or the button face. It is aligned for dc, a dc
    // of window (possibly offset, as DrawThemeParentBackground offsets it).
    static HBRUSH Background(HWND window, HDC dc);
    static void PaintBackground(HWND window, HDC dc);
};
