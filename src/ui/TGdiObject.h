#pragma once
#include "platform/TUniqueHandle.h"
#include <windows.h>

// A GDI object (a font, a brush, a bitmap, a region), deleted with
// DeleteObject. It must not be selected into a device context when it goes,
// so a TDeviceContext that selects it must go first.
template <class T> struct GdiObjectTraits {
    using Handle = T;
    static bool Valid(T object) { return object != nullptr; }
    static bool Close(T object) { return DeleteObject(object) != 0; }
};
template <class T> using TGdiObject = TUniqueHandle<GdiObjectTraits<T>>;
