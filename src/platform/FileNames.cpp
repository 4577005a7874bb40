/*
 * Implements UTF-8 path helpers on top of the Windows wide-character file functions. The name
 * helpers work on text alone: NameStart and ExtensionDot find where the name and the extension
 * begin, and the extract and change functions cut at those points. The file functions convert each
 * path with WidePath before calling the system, and refuse an empty path without calling it. The
 * overloads that take a reason turn a failure into a system message.
 */
#include "platform/FileNames.h"
#include "platform/THandle.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <algorithm>

namespace {
// Start of the name part: just past the last backslash or drive colon.
size_t NameStart(const std::string& path) {
    // For "C:\Dir\a.txt" the last backslash is at 6, so the name starts at 7; "C:a.txt" starts at
    // 2, and a bare name starts at 0.
    size_t delimiter = path.find_last_of("\\:");
    return delimiter == std::string::npos ? 0 : delimiter + 1;
}

// Position of the extension's dot, or npos when the name part has none.
size_t ExtensionDot(const std::string& path) {
    size_t dot = path.find_last_of('.');
    // A dot in the folder part is ignored: in "C:\d.x\file" the dot at 4 lies before the name
    // start at 7, so there is no extension.
    return dot == std::string::npos || dot < NameStart(path) ? std::string::npos : dot;
}

DWORD Attributes(const std::string& path) {
    // An empty path counts as missing without asking the system.
    if (path.empty())
        return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(WidePath(path).c_str());
}
} // namespace

std::string ExtractFilePath(const std::string& path) {
    // The folder part keeps its backslash or colon.
    return path.substr(0, NameStart(path));
}

std::string ExtractFileName(const std::string& path) {
    return path.substr(NameStart(path));
}

std::string ExtractFileExt(const std::string& path) {
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
    // A substring up to npos is the whole path, so a name without a dot gets the extension
    // appended.
    return path.substr(0, ExtensionDot(path)) + extension;
}

std::string IncludeTrailingBackslash(const std::string& path) {
    // An empty path becomes a lone backslash.
    return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

std::string ExcludeTrailingBackslash(std::string path) {
    // The loop stops at a backslash that follows a colon, so "C:\" stays, and at a single
    // character, so "\" stays.
    while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':')
        path.pop_back();
    return path;
}

std::string ExpandFileName(const std::string& path) {
    const std::wstring wide = Utf8ToWide(path);
    if (wide.empty())
        return {};
    return WideToUtf8(FullPath(wide));
}

bool ReadFileHead(const std::string& path, size_t count, std::string& bytes) {
    // Cleared first, so bytes is empty after any failure.
    bytes.clear();
    if (path.empty())
        return false;
    THandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    // A folder opens with these flags on some systems; it has no bytes to read.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    bytes.resize(count);
    size_t done = 0;
    while (done < count) {
        DWORD got = 0;
        // Each request is at most 1 MiB, so a count beyond the DWORD range is never cut short by
        // the conversion.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1 << 20));
        if (!ReadFile(file.Get(), bytes.data() + done, chunk, &got, nullptr)) {
            bytes.clear();
            return false;
        }
        // A read of zero bytes is the end of the file; the result is then shorter than count.
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return true;
}

bool FileExists(const std::string& path) {
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsLink(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty())
        return false;
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool RemoveFile(const std::string& path) {
    return !path.empty() && DeleteFileW(WidePath(path).c_str()) != 0;
}

bool RemoveFile(const std::string& path, std::string& reason) {
    if (RemoveFile(path))
        return true;
    // An empty path made no system call, so GetLastError would hold an unrelated code;
    // ERROR_INVALID_NAME is reported instead.
    reason = SystemErrorMessage(path.empty() ? ERROR_INVALID_NAME : GetLastError(), path);
    return false;
}

bool RenameFileNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty())
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists, and without
    // MOVEFILE_COPY_ALLOWED it also fails for a file moved to another volume.
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0) != 0;
}

bool RenameFileNoReplace(const std::string& from, const std::string& to, std::string& reason) {
    if (RenameFileNoReplace(from, to))
        return true;
    // The reason names the target path.
    reason = SystemErrorMessage(from.empty() || to.empty() ? ERROR_INVALID_NAME : GetLastError(), to);
    return false;
}

bool MakeFolder(const std::string& path, std::string& reason) {
    if (!path.empty() && CreateDirectoryW(WidePath(path).c_str(), nullptr))
        return true;
    reason = SystemErrorMessage(path.empty() ? ERROR_INVALID_NAME : GetLastError(), path);
    return false;
}

bool RemoveEmptyFolder(const std::string& path) {
    // RemoveDirectoryW refuses a folder that still holds entries.
    return !path.empty() && RemoveDirectoryW(WidePath(path).c_str()) != 0;
}
