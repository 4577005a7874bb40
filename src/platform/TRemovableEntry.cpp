/*
 * Opens a file-system entry by handle without following a final link, so it can be removed, or its
 * real path read, through that same handle. FinalPathOf turns a handle into a path without the
 * "\\?\" prefix. FinalFolderPath does the same for a folder path. SymbolicLinkTarget tells whether
 * a path is a link and where it leads, including a link to nothing that only a create attempt
 * reveals.
 */
#include "platform/TRemovableEntry.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WidePath.h"

namespace {

// Full sharing, so this handle never keeps others from reading, writing or deleting the entry.
const DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Folders open only with backup semantics; the last part of the path is
// never followed when it is a link.
const DWORD NotFollowed = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

// The first call uses a MAX_PATH buffer. If that is too short, a second call uses the size the
// first one reported. On success the "\\?\" prefix is stripped: "\\?\C:\a" becomes "C:\a", and
// "\\?\UNC\host\share\a" becomes "\\host\share\a".
std::string FinalPathOf(HANDLE handle, std::string& reason) {
    std::wstring path(MAX_PATH, L'\0');
    // If both attempts come back too short, this error gives the reason.
    DWORD error = ERROR_INSUFFICIENT_BUFFER;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            error = GetLastError();
            break;
        }
        // On success n counts the characters without the null, so it is below the buffer size.
        if (n < path.size()) {
            path.resize(n);
            if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
                return WideToUtf8(L"\\\\" + path.substr(8));
            if (path.rfind(L"\\\\?\\", 0) == 0)
                return WideToUtf8(path.substr(4));
            return WideToUtf8(path);
        }
        // Too short: n is the size it takes.
        path.assign(n + 1, L'\0');
    }
    reason = SystemErrorMessage(error);
    return {};
}

} // namespace

TRemovableEntry::TRemovableEntry(const std::string& path) {
    // DELETE access is what Remove needs, and FILE_READ_ATTRIBUTES lets the attributes and the
    // final path be read.
    handle_ = THandle(CreateFileW(WidePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                  OPEN_EXISTING, NotFollowed, nullptr));
    FILE_ATTRIBUTE_TAG_INFO info{};
    // On a failed open or query only the error code is kept, and handle_ is closed, so every later
    // call gives that error as its reason.
    if (!handle_ || !GetFileInformationByHandleEx(handle_.Get(), FileAttributeTagInfo, &info, sizeof info)) {
        error_ = GetLastError();
        // A zero code is replaced so that the reason never reads as success.
        if (error_ == 0)
            error_ = ERROR_INVALID_NAME;
        handle_.Close();
        return;
    }
    // Because the last part of the path is not followed, these are the entry's own attributes; a
    // link keeps its reparse-point attribute.
    attributes_ = info.FileAttributes;
}

std::string TRemovableEntry::FinalPath(std::string& reason) const {
    if (!handle_) {
        reason = SystemErrorMessage(error_);
        return {};
    }
    return FinalPathOf(handle_.Get(), reason);
}

bool TRemovableEntry::Remove(std::string& reason) {
    if (!handle_) {
        reason = SystemErrorMessage(error_);
        return false;
    }
    // Deletion is marked through the handle, so the entry removed is the one that was opened.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(handle_.Get(), FileDispositionInfo, &disposition, sizeof disposition)) {
        reason = SystemErrorMessage(GetLastError());
        return false;
    }
    // The name goes as the last handle to it closes.
    handle_.Close();
    return true;
}

std::string FinalFolderPath(const std::string& folder, std::string& reason) {
    const THandle handle(CreateFileW(WidePath(folder).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                     OPEN_EXISTING, NotFollowed, nullptr));
    if (!handle) {
        // An empty folder name reports ERROR_INVALID_NAME instead of whatever error the open left.
        reason = SystemErrorMessage(folder.empty() ? ERROR_INVALID_NAME : GetLastError());
        return {};
    }
    return FinalPathOf(handle.Get(), reason);
}

// Gives the link's target, empty text for a link whose target is missing, and no value when the
// path is no link or cannot be examined.
std::optional<std::string> SymbolicLinkTarget(const std::string& path) {
    const std::wstring wide = WidePath(path);
    // A path that gives no wide form counts as no link.
    if (wide.empty())
        return std::nullopt;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        // Under Wine a link to nothing looks missing, but its name cannot be
        // taken; a file made there goes again as its handle closes.
        if (THandle(CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)))
            return std::nullopt;
        // If the create succeeded, the name was truly free and the result was no value above. A
        // name that reads as missing yet cannot be created is a link to nothing, reported as empty
        // text.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                   ? std::optional<std::string>(std::string())
                   : std::nullopt;
    }
    // Opening without FILE_FLAG_OPEN_REPARSE_POINT follows any link; a not-found error here means
    // the link leads nowhere.
    const THandle followed(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!followed) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? std::optional<std::string>(std::string())
                   : std::nullopt;
    }
    std::string reason;
    const std::string target = FinalPathOf(followed.Get(), reason);
    // For an entry without the reparse attribute, its own full path is built from its folder's
    // final path and its listed name. If the followed path matches it, ignoring case, the entry is
    // no link; if not, the followed path is returned.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return target;
    // The entry's own name as the folder lists it, not as typed (letter case, a short name).
    std::wstring name = Utf8ToWide(ExtractFileName(path));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(wide.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        name = found.cFileName;
        FindClose(search);
    }
    const std::string folder = FinalFolderPath(ExtractFilePath(path), reason);
    // Without both paths no comparison can be made, so there is no value.
    if (target.empty() || folder.empty())
        return std::nullopt;
    std::string own = folder;
    // A root folder such as "C:\" already ends in a backslash.
    if (own.back() != '\\')
        own += '\\';
    own += WideToUtf8(name);
    if (SameTextNoCase(own, target))
        return std::nullopt;
    return target;
}
