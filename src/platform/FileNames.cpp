#include "platform/FileNames.h"
#include "platform/Text.h"
#include <windows.h>

namespace {
size_t NameStart(const std::string& path) {
    size_t p = path.find_last_of("\\:");
    return p == std::string::npos ? 0 : p + 1;
}
} // namespace

std::string ExtractFilePath(const std::string& path) {
    return path.substr(0, NameStart(path));
}
std::string ExtractFileName(const std::string& path) {
    return path.substr(NameStart(path));
}
std::string ExtractFileExt(const std::string& path) {
    size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < NameStart(path) ? std::string() : path.substr(dot);
}
std::string ChangeFileExt(const std::string& path, const std::string& extension) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < NameStart(path))
        return path + extension;
    return path.substr(0, dot) + extension;
}
std::string IncludeTrailingBackslash(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path : path + "\\";
}
std::string ExpandFileName(const std::string& path) {
    std::wstring wide = Utf8ToWide(path);
    DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::wstring out(n, L'\0');
    n = GetFullPathNameW(wide.c_str(), n, out.data(), nullptr);
    out.resize(n);
    return WideToUtf8(out);
}
bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesW(Utf8ToWide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
bool DirectoryExists(const std::string& path) {
    DWORD a = GetFileAttributesW(Utf8ToWide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool RenameFile(const std::string& from, const std::string& to) {
    return MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
