/*
 * Converts between the program's UTF-8 text and the wide strings Windows functions take, and
 * between either and a code page, chiefly the system ANSI one; it also upper-cases, compares
 * without regard to case and formats dates in a locale. Every conversion goes through ToWide and
 * FromWide, which call the system converter twice: once with no buffer to learn the length, then
 * again to fill a string of exactly that size. Both give empty text when the system refuses the
 * input, so an empty result can also mean failure.
 */
#include "platform/Text.h"
#include <windows.h>
#include <algorithm>

namespace {
std::wstring ToWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty())
        return {};
    int size = static_cast<int>(bytes.size());
    // A null buffer of size 0 only asks for the length in wide characters; nothing is written
    // until the second call.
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
    // With lossy set, the system flags any character it had to replace with the code page's
    // default character.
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
    // GetACP is read on each call, so the result follows the system's current ANSI page.
    return WideToUtf8(ToWide(GetACP(), bytes));
}

unsigned AnsiCodePage() {
    return GetACP();
}

bool CodePageToUtf8(unsigned codePage, std::string_view bytes, std::string& text) {
    text.clear();
    if (bytes.empty())
        return true;
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS makes the system fail instead of substituting, which is how bytes
    // foreign to the page turn into false rather than replacement characters.
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    // The fill must yield the count just measured; anything else is reported as invalid.
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), n) != n)
        return false;
    text = WideToUtf8(wide);
    return true;
}

bool Utf8ToAnsiExact(std::string_view text, std::string& bytes) {
    std::wstring wide = Utf8ToWide(text);
    BOOL lossy = FALSE;
    // For non-empty text a refused conversion comes back as empty bytes, which the
    // empty-against-empty test then rejects.
    bytes = FromWide(GetACP(), wide, &lossy);
    // Text that is no valid UTF-8 would not come back as it was.
    return !lossy && bytes.empty() == text.empty() && WideToUtf8(wide) == text;
}

std::vector<std::string> CharactersAnsiCannotHold(std::string_view text) {
    const std::wstring wide = Utf8ToWide(text);
    std::vector<std::string> missing;
    for (size_t i = 0; i < wide.size();) {
        // A character beyond the basic plane is a surrogate pair.
        const size_t length = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() ? 2 : 1;
        // A high surrogate with nothing after it is taken alone.
        const std::wstring character = wide.substr(i, length);
        i += length;
        const std::string utf8 = WideToUtf8(character);
        // Already listed characters are skipped, so each appears once, in the order first met.
        if (std::find(missing.begin(), missing.end(), utf8) != missing.end())
            continue;
        BOOL lossy = FALSE;
        // Converting one character at a time ties the flag to just that character; the bytes
        // themselves are discarded.
        FromWide(GetACP(), character, &lossy);
        if (lossy)
            missing.push_back(utf8);
    }
    return missing;
}

std::wstring UpperCase(const std::wstring& text) {
    if (text.empty())
        return text;
    int size = static_cast<int>(text.size());
    std::wstring upper(text.size(), L'\0');
    int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, upper.data(), size,
                          nullptr, nullptr, 0);
    // The output buffer holds exactly the input's length, so a mapping that fails (n is 0) or
    // would change the length returns the text unchanged.
    return n == size ? upper : text;
}

bool SameTextNoCase(const std::wstring& a, const std::wstring& b) {
    // TRUE asks for an ordinal comparison ignoring case, with no linguistic rules of any locale.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
    return SameTextNoCase(Utf8ToWide(a), Utf8ToWide(b));
}

std::string UserLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    return GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? WideToUtf8(name) : std::string();
}

std::string LocalDateTimeText(unsigned long long fileTime, const std::string& localeName) {
    // The 64-bit count is split into its low and high 32-bit halves, for example 0x100000002 into
    // 2 and 1.
    FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    SYSTEMTIME universal{}, local{};
    // A null time zone means the zone the system currently uses.
    if (!FileTimeToSystemTime(&utc, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return {};
    const std::wstring wideName = Utf8ToWide(localeName);
    const wchar_t* locale = !wideName.empty() && IsValidLocaleName(wideName.c_str())
                                ? wideName.c_str()
                                : LOCALE_NAME_USER_DEFAULT;
    wchar_t date[128] = {}, time[128] = {};
    // Text that needs more than 128 characters fails here, and then the whole result is empty.
    if (GetDateFormatEx(locale, DATE_SHORTDATE, &local, nullptr, date, 128, nullptr) <= 0 ||
        GetTimeFormatEx(locale, TIME_NOSECONDS, &local, nullptr, time, 128) <= 0)
        return {};
    return WideToUtf8(date) + " " + WideToUtf8(time);
}
