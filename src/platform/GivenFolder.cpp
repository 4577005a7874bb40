/*
 * Checks a folder path typed by the player before it is used. Check refuses, in order: empty text,
 * a blank at either end, a device-namespace prefix, and anything not rooted at a drive or a UNC
 * share. It then refuses characters Windows forbids in names and any component that names a
 * device. Finally it resolves the path fully and refuses it when a given file inside it would
 * reach MAX_PATH. GivenFolder keeps the fault, the offending part and the resolved path from that
 * one check, and IsSameOrInside compares two paths as text.
 */
#include "platform/GivenFolder.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <initializer_list>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string> Components(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are kept: two backslashes in a row yield an empty part between them, and an
    // empty text yields one empty part.
    for (size_t end; (end = text.find('\\', start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The system opens these as devices in any folder, whatever follows their
// first dot and the blanks before it; the superscript digits count too.
bool NamesDevice(const std::string& component) {
    // For "nul .txt", the ".txt" and the blank are dropped, leaving "nul", which matches "NUL" in
    // any case and is refused.
    std::string base = component.substr(0, component.find('.'));
    while (!base.empty() && IsBlank(base.back()))
        base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (SameTextNoCase(base, device))
            return true;
    for (const char* port : {"COM", "LPT"}) {
        // Only COM or LPT followed by exactly one further digit or sequence counts: "COM1" is a
        // device, while "COM0" and "COM10" are not.
        if (base.size() < 4 || !SameTextNoCase(std::string_view(base).substr(0, 3), port))
            continue;
        const std::string_view digit = std::string_view(base).substr(3);
        if ((digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
            digit == "\xC2\xB2" || digit == "\xC2\xB3")
            return true;
    }
    return false;
}

struct Checked {
    FolderFault Fault = FolderFault::None;
    std::string Part;
    std::string Path;
};

Checked Check(const std::string& given, const std::string& fileInside) {
    auto refuse = [](FolderFault fault, std::string part = {}) {
        return Checked{fault, std::move(part), {}};
    };
    if (given.empty())
        return refuse(FolderFault::Empty);
    if (IsBlank(given.front()) || IsBlank(given.back()))
        return refuse(FolderFault::OuterBlank);
    std::string text = given;
    // Forward slashes become backslashes first, so the device prefixes are caught whichever slash
    // was typed.
    for (char& c : text)
        if (c == '/')
            c = '\\';
    for (const char* prefix : {"\\\\?\\", "\\\\.\\", "\\??\\"})
        if (text.rfind(prefix, 0) == 0)
            return refuse(FolderFault::DevicePath);

    // What follows the root: "C:\" or "\\server\share\".
    size_t rest = 0;
    if (text.size() >= 3 && IsDriveLetter(text[0]) && text[1] == ':' && text[2] == '\\') {
        rest = 3;
    } else if (text.rfind("\\\\", 0) == 0) {
        const size_t share = text.find('\\', 2);
        // For "\\srv\data\x" the share's backslash is at 5 and the next one is at 10, so rest is
        // 11. A missing server name, or a missing or empty share name, counts as relative.
        if (share == std::string::npos || share == 2 || share + 1 >= text.size() || text[share + 1] == '\\')
            return refuse(FolderFault::Relative);
        const size_t shareEnd = text.find('\\', share + 1);
        rest = shareEnd == std::string::npos ? text.size() : shareEnd + 1;
    } else {
        return refuse(FolderFault::Relative);
    }

    // On a UNC path the check starts just after the leading pair of backslashes, so the server and
    // share names are checked too; on a drive path it starts after "C:\".
    const std::string named = text.substr(text[0] == '\\' ? 2 : rest);
    for (char c : named)
        if (c != '\\' && IsForbiddenInName(c))
            return refuse(FolderFault::ForbiddenCharacter, std::string(1, c));
    for (const std::string& component : Components(named))
        if (NamesDevice(component))
            return refuse(FolderFault::DeviceName, component);

    // Resolves "." and ".." and the system's own trimming, never leaving the root.
    const std::wstring full = FullPath(Utf8ToWide(text));
    if (full.empty())
        return refuse(FolderFault::Relative);
    const std::string path = ExcludeTrailingBackslash(WideToUtf8(full));
    const std::string file = IncludeTrailingBackslash(path) + fileInside;
    // The length is counted in UTF-16 units, as the system counts, not in UTF-8 bytes. The part
    // returned with the fault is the file's whole path.
    if (Utf8ToWide(file).size() >= MAX_PATH)
        return refuse(FolderFault::TooLong, file);
    return Checked{FolderFault::None, {}, path};
}

} // namespace

GivenFolder::GivenFolder(const std::string& given, const std::string& fileInside) : given_(given) {
    Checked checked = Check(given, fileInside);
    fault_ = checked.Fault;
    part_ = std::move(checked.Part);
    path_ = std::move(checked.Path);
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return false;
    const std::string inner = IncludeTrailingBackslash(path);
    const std::string outer = IncludeTrailingBackslash(folder);
    // Both sides end in a backslash, so "C:\Games2" is not inside "C:\Games". The match ignores
    // case and does not resolve ".." or links.
    return inner.size() >= outer.size() &&
           SameTextNoCase(std::string_view(inner).substr(0, outer.size()), outer);
}
