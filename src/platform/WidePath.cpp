/*
 * Builds the wide paths the file functions take from UTF-8 ones, adding the extended-length prefix
 * only when the absolute form reaches the classic limit.
 */
#include "platform/WidePath.h"
#include "platform/Text.h"
#include <windows.h>

namespace {
// CreateDirectoryW's limit is the tightest of the classic ones.
constexpr size_t ClassicLimit = MAX_PATH - 12;
} // namespace

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // When the buffer is too small, n is the size needed including the terminator; for example
        // a 300-character result first returns 301, then 300 once the buffer holds 301.
        DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return {};
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

std::wstring WidePath(const std::string& path) {
    std::wstring wide = Utf8ToWide(path);
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    std::wstring full = FullPath(wide);
    // Short paths come back as given, so relative ones stay relative.
    if (full.size() < ClassicLimit)
        return wide;
    // A UNC path such as \\server\share becomes \\?\UNC\server\share.
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return wide;
}
