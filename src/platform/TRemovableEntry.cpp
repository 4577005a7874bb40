#include "platform/TRemovableEntry.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WidePath.h"

namespace {

const DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Folders open only with backup semantics; the last part of the path is
// never followed when it is a link.
const DWORD NotFollowed = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

std::string FinalPathOf(HANDLE handle, std::string& reason) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD error = ERROR_INSUFFICIENT_BUFFER;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            error = GetLastError();
            break;
        }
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
    handle_ = THandle(CreateFileW(WidePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                  OPEN_EXISTING, NotFollowed, nullptr));
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!handle_ || !GetFileInformationByHandleEx(handle_.Get(), FileAttributeTagInfo, &info, sizeof info)) {
        error_ = GetLastError();
        if (error_ == 0)
            error_ = ERROR_INVALID_NAME;
        handle_.Close();
        return;
    }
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
        reason = SystemErrorMessage(folder.empty() ? ERROR_INVALID_NAME : GetLastError());
        return {};
    }
    return FinalPathOf(handle.Get(), reason);
}
