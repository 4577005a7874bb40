#include "support/Focus.h"

namespace testfocus {

bool TakeFocus(HWND control) {
    const HWND top = GetAncestor(control, GA_ROOT);
    // Activation arrives as messages; each round hands them out before it looks.
    for (int round = 0; round < 100; ++round) {
        if (GetForegroundWindow() != top)
            SetForegroundWindow(top);
        if (GetFocus() != control)
            SetFocus(control);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (GetForegroundWindow() == top && GetFocus() == control)
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

} // namespace testfocus
