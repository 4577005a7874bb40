#pragma once
#include <windows.h>

// A library from the system's own folder only, so a file of that name beside
// the program is never loaded instead. Loaded when first needed and kept for
// the life of the process; nullptr when it cannot be loaded.
inline HMODULE LoadSystemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The library's function of that name; nullptr when the library or the
// function is missing (an older system).
template <class F> void FindFunction(HMODULE module, const char* name, F& function) {
    function = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
