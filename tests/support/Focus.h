#pragma once
#include <windows.h>

namespace testfocus {

// Brings the control's window to the front and gives the control the keyboard
// focus, handling the thread's messages until both hold. False when the
// desktop never gave them; a test that needs them asserts on it, and runs
// alone (korvanta_needs_focus) so that no other window takes them after.
bool TakeFocus(HWND control);

} // namespace testfocus
