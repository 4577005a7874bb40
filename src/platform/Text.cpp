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

std::string FromWide(UINT codePage, std::wstring_view text) {
    if (text.empty())
        return {};
    int size = static_cast<int>(text.size());
    // No best-fit: a character the code page lacks must not turn into a
    // look-alike such as a plain quote or backslash.
    DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), n, nullptr, nullptr);
    return bytes;
}
} // namespace

std::wstring Utf8ToWide(std::string_view text) {
    return ToWide(CP_UTF8, text);
}

std::string WideToUtf8(std::wstring_view text) {
    return FromWide(CP_UTF8, text);
}

std::string AnsiToUtf8(std::string_view bytes) {
    return WideToUtf8(ToWide(GetACP(), bytes));
}

std::string Utf8ToAnsi(std::string_view text) {
    return FromWide(GetACP(), Utf8ToWide(text));
}
