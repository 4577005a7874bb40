/*
 * Keeps a window's name as a global atom stored in its "Name" property: Set adds the atom, Get
 * turns its text back into UTF-8, and Remove deletes it, so the atom lives until Remove runs.
 */
#include "ui/TWindowName.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace {
const wchar_t kNameProp[] = L"Name";
}

void TWindowName::Set(HWND hwnd, const std::string& name) {
    // Atom names are limited to 255 characters.
    ATOM atom = GlobalAddAtomW(Utf8ToWide(name).c_str());
    if (!atom)
        throw Exception("Unable to name the window \"" + name + "\"");
    if (!SetPropW(hwnd, kNameProp, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)))) {
        // The atom is deleted when the property cannot be set, so a failed Set leaves no atom
        // behind.
        GlobalDeleteAtom(atom);
        throw Exception("Unable to name the window \"" + name + "\"");
    }
}

std::string TWindowName::Get(HWND hwnd) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, kNameProp)));
    if (!atom)
        return {};
    wchar_t buffer[256];
    UINT n = GlobalGetAtomNameW(atom, buffer, 256);
    return WideToUtf8(std::wstring_view(buffer, n));
}

void TWindowName::Remove(HWND hwnd) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(RemovePropW(hwnd, kNameProp)));
    if (atom)
        GlobalDeleteAtom(atom);
}
