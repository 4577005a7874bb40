#pragma once
#include <string>
#include <string_view>

// Text inside the program is UTF-8; these convert at the Windows boundary.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system ANSI code page (GetACP), as the game reads its own ini file.
std::string AnsiToUtf8(std::string_view bytes);
// Characters the code page cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view text);
