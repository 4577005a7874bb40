#pragma once

#include <string>
#include <windows.h>

// UTF-8 and UTF-16 for the tests' own Win32 calls, kept apart from the
// program's conversions so that checks do not go through the code under test.
namespace testtext {

inline std::wstring Widen(const std::string& utf8) {
    if (utf8.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

inline std::string Narrow(const std::wstring& wide) {
    if (wide.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr,
                        nullptr);
    return utf8;
}

// The text in the system's ANSI code page; empty when the code page cannot hold it all.
inline std::string AnsiBytes(const std::wstring& text) {
    BOOL lossy = FALSE;
    const int size = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy)
        return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), n, nullptr, &lossy);
    return lossy ? std::string() : bytes;
}

// Whether the system's ANSI code page holds the whole text.
inline bool AnsiHolds(const std::string& utf8) {
    return utf8.empty() || !AnsiBytes(Widen(utf8)).empty();
}

// ASCII letters in small case, as Windows compares file names that are ASCII.
inline std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace testtext
