/*
 * OfWindow and CompatibleWith record how the context was got, so the destructor can put back the
 * first object Select replaced and then give the context back the matching way.
 */
#include "ui/TDeviceContext.h"

TDeviceContext TDeviceContext::OfWindow(HWND window) {
    return TDeviceContext(GetDC(window), window, false);
}

TDeviceContext TDeviceContext::CompatibleWith(HDC dc) {
    return TDeviceContext(CreateCompatibleDC(dc), nullptr, true);
}

TDeviceContext::~TDeviceContext() {
    if (!dc_)
        return;
    if (replaced_)
        SelectObject(dc_, replaced_);
    if (memory_)
        DeleteDC(dc_);
    else
        ReleaseDC(window_, dc_);
}

void TDeviceContext::Select(HGDIOBJ object) {
    if (!dc_)
        return;
    HGDIOBJ old = SelectObject(dc_, object);
    if (!replaced_)
        replaced_ = old;
}
