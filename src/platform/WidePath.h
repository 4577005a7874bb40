#pragma once
#include <string>

// A UTF-8 path as the wide-character file functions take it. A full path too
// long for the classic limit gets the "\\?\" prefix, so it still works.
std::wstring WidePath(const std::string& path);

// The absolute form of a path, of any length; empty when the system cannot make one.
std::wstring FullPath(const std::wstring& path);
