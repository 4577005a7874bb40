#pragma once
#include <windows.h>
#include <string>

// The automation name of a window: the window property "Name", whose value
// is a global atom holding the name the code uses (frmMain, cbMod, ...).
// Forms remove the names of all their windows when they are destroyed.
class TWindowName {
  public:
    static void Set(HWND hwnd, const std::string& name);
    // Removes the property and deletes its atom.
    static void Remove(HWND hwnd);
    // Empty text when the window carries no name.
    static std::string Get(HWND hwnd);
};
