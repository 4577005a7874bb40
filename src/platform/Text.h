#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text inside the program is UTF-8; these convert at the Windows boundary.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system ANSI code page (GetACP), as the game reads its own ini file.
std::string AnsiToUtf8(std::string_view bytes);
unsigned AnsiCodePage();
// Bytes of a code page as UTF-8; false when they are no text of that code
// page (a broken double-byte character, a byte the page does not define).
bool CodePageToUtf8(unsigned codePage, std::string_view bytes, std::string& text);
// False, with no best-fit look-alike, when the code page cannot hold the text
// exactly.
bool Utf8ToAnsiExact(std::string_view text, std::string& bytes);
// The characters of the text that the ANSI code page cannot hold, each once,
// in the order they first appear, each as UTF-8.
std::vector<std::string> CharactersAnsiCannotHold(std::string_view text);

// Upper case as the system compares file names and ini names without regard
// to case (the invariant locale's table, one character for one).
std::wstring UpperCase(const std::wstring& text);
// Equal but for letter case, as the lists search for an entry.
bool SameTextNoCase(const std::wstring& a, const std::wstring& b);
bool SameTextNoCase(std::string_view a, std::string_view b);

// A moment given as a FILETIME (UTC, 100 ns since 1601) in local time, as the
// locale writes a short date and a time without seconds; the user's own
// locale when the name is empty or the system knows no such locale. Empty
// when the moment cannot be converted.
std::string LocalDateTimeText(unsigned long long fileTime, const std::string& localeName);
// The user's default locale name, such as "ru-RU"; empty when the system has none.
std::string UserLocaleName();
