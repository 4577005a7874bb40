#pragma once
#include <string>
#include <string_view>

// Windows path helpers on UTF-8 text. A path's folder part ends at its last
// backslash (or the drive's colon); its extension runs from the last dot of
// the name part, dot included.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);
// A name without a dot gets the extension appended.
std::string ChangeFileExt(const std::string& path, const std::string& extension);
std::string IncludeTrailingBackslash(const std::string& path);
// The path without trailing backslashes; a drive's root keeps its own ("C:\\").
std::string ExcludeTrailingBackslash(std::string path);
// Full path for any length; empty text when the system cannot make one.
std::string ExpandFileName(const std::string& path);

// A character that Windows refuses in a file's name, though a Unix folder
// seen through Wine may list it.
inline bool IsForbiddenInName(char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
}

// The first bytes of a file, count at most, read with full sharing so that a
// program writing it is not disturbed. False when it cannot be opened or
// read: missing, a folder, no access.
bool ReadFileHead(const std::string& path, size_t count, std::string& bytes);

// True only for a file, not a folder.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// A symbolic link, a junction or any other reparse point: the entry itself,
// never what it points to. False for a path that does not exist.
bool IsLink(const std::string& path);
// Renames, replacing a file of the new name. False when the system refuses.
bool RenameFile(const std::string& from, const std::string& to);
// False when the system refuses, or there is no such file.
bool RemoveFile(const std::string& path);
// The same, with the system's reason when it fails.
bool RemoveFile(const std::string& path, std::string& reason);
// Renames only when nothing has the new name. False when the system refuses.
bool RenameFileNoReplace(const std::string& from, const std::string& to);
// The same, with the system's reason when it fails. A folder is renamed so too, on its own volume.
bool RenameFileNoReplace(const std::string& from, const std::string& to, std::string& reason);
// Makes one folder whose parent exists. False, with the system's reason, when
// it cannot be made; a folder already there is such a failure too.
bool MakeFolder(const std::string& path, std::string& reason);
// Removes a folder only while it is empty. False when the system refuses.
bool RemoveEmptyFolder(const std::string& path);
