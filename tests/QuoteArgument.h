#pragma once

#include <string>

namespace testcmd {

// One argument quoted so that CommandLineToArgvW gives it back unchanged:
// backslashes double only before a quote. The tests build their command
// lines with this, not with the program's own quoting, which they check.
inline std::wstring QuoteArgument(const std::wstring& argument) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace testcmd
