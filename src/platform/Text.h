#pragma once
#include <string>
#include <string_view>

// Text inside the program is UTF-8; these convert at the Windows boundary.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system ANSI code page (GetACP), as the game reads its own ini file.
std::string AnsiToUtf8(std::string_view bytes);
// False, with no best-fit look-alike, when the code page cannot hold the text
// exactly.
bool Utf8ToAnsiExact(std::string_view text, std::string& bytes);

// Upper case as the system compares file names and ini names without regard
// to case (the invariant locale's table, one character for one).
std::wstring UpperCase(const std::wstring& text);
// Equal but for letter case, as the lists search for an entry.
bool SameTextNoCase(const std::wstring& a, const std::wstring& b);
bool SameTextNoCase(std::string_view a, std::string_view b);
