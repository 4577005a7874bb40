#include "platform/Text.h"
#include <windows.h>

namespace {
std::wstring ToWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty())
        return {};
    int size = static_cast<int>(bytes.size());
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), n);
    return text;
}

// The one encoder. With lossy given, it is set when a character had no form
// in the code page.
std::string FromWide(UINT codePage, std::wstring_view text, BOOL* lossy) {
    if (text.empty())
        return {};
    int size = static_cast<int>(text.size());
    // No best-fit: a character the code page lacks must not turn into a
    // look-alike such as a plain quote or backslash. UTF-8 allows neither the
    // flag nor the default-character check.
    DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    if (codePage == CP_UTF8)
        lossy = nullptr;
    int n = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, lossy);
    if (n <= 0)
        return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), n, nullptr, lossy);
    return bytes;
}
} // namespace

std::wstring Utf8ToWide(std::string_view text) {
    return ToWide(CP_UTF8, text);
}

std::string WideToUtf8(std::wstring_view text) {
    return FromWide(CP_UTF8, text, nullptr);
}

std::string AnsiToUtf8(std::string_view bytes) {
    return WideToUtf8(ToWide(GetACP(), bytes));
}

bool Utf8ToAnsiExact(std::string_view text, std::string& bytes) {
    std::wstring wide = Utf8ToWide(text);
    BOOL lossy = FALSE;
    bytes = FromWide(GetACP(), wide, &lossy);
    // Text that is no valid UTF-8 would not come back as it was.
    return !lossy && bytes.empty() == text.empty() && WideToUtf8(wide) == text;
}

std::wstring UpperCase(const std::wstring& text) {
    if (text.empty())
        return text;
    int size = static_cast<int>(text.size());
    std::wstring upper(text.size(), L'\0');
    int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, upper.data(), size,
                          nullptr, nullptr, 0);
    return n == size ? upper : text;
}

bool SameTextNoCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
    return SameTextNoCase(Utf8ToWide(a), Utf8ToWide(b));
}
