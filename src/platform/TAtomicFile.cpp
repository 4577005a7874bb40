#include "platform/TAtomicFile.h"
#include "platform/PlatformText.h"
#include "platform/System.h"
#include "platform/THandle.h"
#include "platform/WidePath.h"
#include "platform/WholeFile.h"
#include <windows.h>
#include <algorithm>
#include <limits>

namespace {

// A folder's listing shows a link to nothing, which the file's attributes do not.
bool AnyEntryNamed(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// Beside the file, so the replace stays in one folder; one name per file, so a
// write cut short leaves one file at most, and the next one knows it as its own.
const wchar_t TempSuffix[] = L".korvanta.tmp";

// A replace that another program blocks for longer than this is made in place.
constexpr int ReplaceAttempts = 10;
constexpr DWORD ReplaceRetryMs = 50;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The "\\?\" form of a full path, so that every length works.
std::wstring LongForm(const std::wstring& full) {
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0)
        return full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

THandle Open(const std::wstring& path, DWORD access, DWORD creation = OPEN_EXISTING) {
    return THandle(
        CreateFileW(path.c_str(), access, ShareAll, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return FlushFileBuffers(file) != 0;
}

// As the platform's own ini functions write: over the old bytes. Not whole or
// nothing, so only when a replace cannot be made.
bool WriteInPlace(const std::wstring& target, const std::string& bytes) {
    THandle file = Open(target, GENERIC_WRITE);
    if (!file)
        return false;
    LARGE_INTEGER size{}, end{}, start{};
    end.QuadPart = static_cast<LONGLONG>(bytes.size());
    HANDLE h = file.Get();
    // The room first, so that a full disk fails before any byte changes.
    bool ok = GetFileSizeEx(h, &size) &&
              (size.QuadPart >= end.QuadPart ||
               (SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h))) &&
              SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && WriteAll(h, bytes) &&
              SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h) && FlushFileBuffers(h);
    return file.Close() && ok;
}

// The new content beside the file, removed unless it replaced the file.
class TempFile {
  public:
    explicit TempFile(std::wstring name) : name_(std::move(name)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        file_.Close();
        if (created_ && !kept_)
            DeleteFileW(name_.c_str());
    }

    bool Create(DWORD attributes) {
        DeleteFileW(name_.c_str());
        file_ =
            THandle(CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
        created_ = static_cast<bool>(file_);
        return created_;
    }

    bool Write(const std::string& bytes) { return WriteAll(file_.Get(), bytes) && file_.Close(); }

    // False when another program keeps the file from being replaced.
    bool ReplaceWith(const std::wstring& target) {
        for (int attempt = 0; attempt < ReplaceAttempts; ++attempt) {
            if (attempt > 0)
                Sleep(ReplaceRetryMs);
            if (MoveFileExW(name_.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                kept_ = true;
                return true;
            }
            DWORD error = GetLastError();
            if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
                error != ERROR_LOCK_VIOLATION)
                return false;
        }
        return false;
    }

    // The whole file appears under the new name in one step, or nothing does.
    // A second name for the written file is refused by any entry of that
    // name, a symbolic link to nothing included, which a move onto it would
    // replace under Wine. Where the volume refuses second names (FAT, many
    // network shares, each with its own error), a move that replaces nothing.
    bool PlaceAsNew(const std::wstring& target) {
        const std::optional<unsigned long> refused = TestOverrides().SecondNameRefused;
        if (!refused && CreateHardLinkW(target.c_str(), name_.c_str(), nullptr))
            return true;
        const DWORD error = refused ? *refused : GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS || AnyEntryNamed(target)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
        kept_ = MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        return kept_;
    }

  private:
    std::wstring name_;
    THandle file_;
    bool created_ = false;
    bool kept_ = false;
};

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
} // namespace

TAtomicFile::TAtomicFile(const std::string& path) {
    std::wstring given = WidePath(path);
    if (given.empty())
        return;
    std::wstring full = FullPath(given);
    if (full.empty())
        return;
    target_ = LongForm(full);
    THandle file = Open(target_, 0);
    if (!file) {
        // The name is there but what it points to is not: a link to nothing.
        dangling_ =
            IsMissing(GetLastError()) && GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
        return;
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(file.Get(), final.data(), static_cast<DWORD>(final.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(file.Get(), final.data(), static_cast<DWORD>(final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (n != 0 && n < final.size()) {
        final.resize(n);
        target_ = LongForm(final);
    }
}

TAtomicFile::ReadResult TAtomicFile::Read(std::string& bytes, std::string& problem) const {
    WholeFile file = ReadWholeFile(target_, std::numeric_limits<std::size_t>::max());
    bytes = std::move(file.Bytes);
    problem.clear();
    if (file.Read())
        return ReadResult::Read;
    if (file.Error == ERROR_FILE_NOT_FOUND)
        return ReadResult::Missing;
    problem = std::move(file.Problem);
    return ReadResult::Failed;
}

std::string TAtomicFile::WriteProblem() const {
    if (target_.empty())
        return SystemErrorMessage(ERROR_INVALID_NAME);
    if (dangling_)
        return PlatformText("FileDanglingLink", "It is a symbolic link to a file that does not exist.");
    DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        // A missing file is made; a missing folder is not.
        if (error != ERROR_FILE_NOT_FOUND)
            return SystemErrorMessage(error);
        // Under Wine a link to nothing looks missing too, but its name cannot
        // be taken: a file made there is gone again when its handle closes.
        if (THandle(CreateFileW(target_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)))
            return {};
        error = GetLastError();
        if (GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES)
            return {}; // made meanwhile by another program; the write decides
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return PlatformText("FileDanglingLink", "It is a symbolic link to a file that does not exist.");
        return SystemErrorMessage(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PlatformText("FileIsFolder", "It is a folder.");
    // Checked here because not every system refuses to replace a read-only file.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return PlatformText("FileReadOnly", "The file is read-only.");
    // Nothing holds it open without delete sharing: it can be replaced.
    if (Open(target_, DELETE))
        return {};
    DWORD error = GetLastError();
    // Otherwise it must take the bytes in place.
    if (Open(target_, GENERIC_WRITE))
        return {};
    return SystemErrorMessage(error);
}

bool TAtomicFile::Write(const std::string& bytes) const {
    if (target_.empty() || dangling_)
        return false;
    DWORD attributes = GetFileAttributesW(target_.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    DWORD kept = exists ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                        : 0;
    TempFile temp(target_ + TempSuffix);
    // The folder refuses new files; the file itself may still take the bytes.
    if (!temp.Create(kept ? kept : FILE_ATTRIBUTE_NORMAL))
        return exists && WriteInPlace(target_, bytes);
    if (!temp.Write(bytes))
        return false;
    if (!exists)
        return temp.PlaceAsNew(target_);
    return temp.ReplaceWith(target_) || WriteInPlace(target_, bytes);
}

void TAtomicFile::RemoveLeftover() const {
    if (!target_.empty())
        DeleteFileW((target_ + TempSuffix).c_str());
}
