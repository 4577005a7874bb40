#include "platform/TComPtr.h"
#include <objbase.h>

TComScope::TComScope() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // S_FALSE also takes a reference that must be given back; a thread in
    // the other apartment model can still use the objects in its own.
    owned_ = SUCCEEDED(hr);
}

TComScope::~TComScope() {
    if (owned_)
        CoUninitialize();
}
