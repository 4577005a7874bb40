#pragma once
#include "platform/TUniqueHandle.h"
#include <windows.h>

// A kernel handle (a file, a process, a thread, a mutex), closed with
// CloseHandle. Both of the system's "no handle" values, null and
// INVALID_HANDLE_VALUE, are held as null.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static bool Valid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle) { return CloseHandle(handle) != 0; }
};
using THandle = TUniqueHandle<KernelHandleTraits>;
