#pragma once
#include <windows.h>
#include <string>

// The automation name of a window: the window property "Name", whose value
// is a global atom holding the name the code uses (frmMain, cbMod, ...).
// Property and atom go away when the window is destroyed.
class TWindowName {
  public:
    static void Set(HWND hwnd, const std::string& name);
    // Empty text when the window carries no name.
    static std::string Get(HWND hwnd);
};
