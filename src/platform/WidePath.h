#pragma once
#include <string>

// A UTF-8 path as the wide-character file functions take it. A full path too
// long for the classic limit gets the "\\?\" prefix, so it still works.
std::wstring WidePath(const std::string& path);
