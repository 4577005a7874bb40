#include "platform/TMemIniFile.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {
const std::string Utf8Bom = "\xEF\xBB\xBF";
const std::string Utf16LeBom = "\xFF\xFE";
const std::string Utf16BeBom = "\xFE\xFF";
// Beside the file, so the replace stays in one folder; one name per file, so a
// write cut short leaves one file at most, and the next one knows it as its own.
const wchar_t TempSuffix[] = L".korvanta.tmp";

// How long another copy of the program may hold a file before we give up.
constexpr DWORD LockWaitMs = 10000;
// A replace that another program blocks for longer than this is made in place.
constexpr int ReplaceAttempts = 10;
constexpr DWORD ReplaceRetryMs = 50;

// Upper case as the file system compares names (CompareStringOrdinal).
std::wstring UpperCase(const std::wstring& text) {
    if (text.empty())
        return text;
    int size = static_cast<int>(text.size());
    std::wstring upper(text.size(), L'\0');
    int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, upper.data(), size,
                          nullptr, nullptr, 0);
    return n == size ? upper : text;
}

std::string FoldName(std::string_view name) {
    return WideToUtf8(UpperCase(Utf8ToWide(name)));
}

bool EncodeAnsi(std::string_view text, std::string& bytes) {
    std::wstring wide = Utf8ToWide(text);
    bytes.clear();
    if (wide.empty())
        return text.empty();
    UINT codePage = GetACP();
    int size = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    // Neither flag nor default-character check is allowed for UTF-8.
    DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* check = codePage == CP_UTF8 ? nullptr : &lossy;
    int n = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, check);
    if (n <= 0 || lossy)
        return false;
    bytes.resize(static_cast<size_t>(n));
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), n, nullptr, check);
    return !lossy && WideToUtf8(wide) == text;
}

bool StartsWith(const std::string& bytes, const std::string& prefix) {
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

// The "\\?\" form of a full path, so that every length works.
std::wstring LongForm(const std::wstring& full) {
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0)
        return full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The file a path names, through any symbolic link: writing there keeps the
// link. Under Wine a Unix symbolic link resolves here as well.
std::wstring ResolvedPath(const std::string& path) {
    std::wstring given = WidePath(path);
    if (given.empty())
        return given;
    std::wstring full = FullPath(given);
    if (full.empty())
        return {};
    HANDLE file =
        CreateFileW(LongForm(full).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LongForm(full);
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(file);
    if (n == 0 || n >= final.size())
        return LongForm(full);
    final.resize(n);
    return LongForm(final);
}

enum class FileState { Missing, Read, Unreadable };

// The whole file. Opened with full sharing so that a reader never gets in the
// way of another program's own use of the file.
FileState ReadAll(const std::wstring& path, std::string& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? FileState::Missing : FileState::Unreadable;
    }
    bytes.clear();
    // Straight into place at the size the file has; then on to its end, in
    // case it grows meanwhile.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
        bytes.resize(static_cast<size_t>(size.QuadPart));
    FileState state = FileState::Read;
    size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(done + 65536);
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) {
            state = FileState::Unreadable;
            break;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    CloseHandle(file);
    return state;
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
    HANDLE file =
        CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{}, end{}, start{};
    end.QuadPart = static_cast<LONGLONG>(bytes.size());
    // The room first, so that a full disk fails before any byte changes.
    bool ok = GetFileSizeEx(file, &size) &&
              (size.QuadPart >= end.QuadPart ||
               (SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file))) &&
              SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
              SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
              FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

// The new content beside the file, removed unless it replaced the file.
class TempFile {
  public:
    explicit TempFile(std::wstring name) : name_(std::move(name)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        Close();
        if (created_ && !kept_)
            DeleteFileW(name_.c_str());
    }

    bool Create(DWORD attributes) {
        DeleteFileW(name_.c_str());
        handle_ = CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        created_ = handle_ != INVALID_HANDLE_VALUE;
        return created_;
    }

    bool Write(const std::string& bytes) { return WriteAll(handle_, bytes) && Close(); }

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

  private:
    bool Close() {
        if (handle_ == INVALID_HANDLE_VALUE)
            return true;
        bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

    std::wstring name_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool created_ = false;
    bool kept_ = false;
};

// FNV-1a over the UTF-16 units, from two starting points: 128 bits in all.
std::wstring HashName(const std::wstring& text) {
    uint64_t a = 14695981039346656037ull, b = 0x6c62272e07bb0142ull;
    for (wchar_t c : text) {
        for (int shift : {0, 8}) {
            auto byte = static_cast<uint64_t>((static_cast<unsigned>(c) >> shift) & 0xFF);
            a = (a ^ byte) * 1099511628211ull;
            b = (b ^ byte) * 1099511628211ull;
        }
    }
    wchar_t hex[40];
    swprintf(hex, 40, L"%016llx%016llx", static_cast<unsigned long long>(a),
             static_cast<unsigned long long>(b));
    return hex;
}

IniCodec CodecFor(bool ansi) {
    IniCodec codec;
    codec.Fold = FoldName;
    if (ansi) {
        codec.Decode = [](std::string_view line) { return AnsiToUtf8(line); };
        codec.Encode = EncodeAnsi;
    }
    return codec;
}
} // namespace

// A named mutex, one per file whatever the spelling of its path.
class TMemIniFile::Lock {
  public:
    explicit Lock(const std::wstring& target) {
        std::wstring key = target;
        if (key.rfind(L"\\\\?\\UNC\\", 0) == 0)
            key = L"\\\\" + key.substr(8);
        else if (key.rfind(L"\\\\?\\", 0) == 0)
            key = key.substr(4);
        std::wstring name = L"Local\\Korvanta.IniFile." + HashName(UpperCase(key));
        mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
        if (mutex_) {
            DWORD wait = WaitForSingleObject(mutex_, LockWaitMs);
            // An abandoned lock belonged to a copy that ended mid-write.
            owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        }
    }
    ~Lock() {
        if (owned_)
            ReleaseMutex(mutex_);
        if (mutex_)
            CloseHandle(mutex_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool Owned() const { return owned_; }

  private:
    HANDLE mutex_ = nullptr;
    bool owned_ = false;
};

TMemIniFile::TMemIniFile(std::string path, IniEncoding encoding)
    : path_(std::move(path)), encoding_(encoding), target_(ResolvedPath(path_)) {
    if (target_.empty()) {
        readable_ = false;
        return;
    }
    lock_ = std::make_unique<Lock>(target_);
    // Only while no other copy can be writing this file.
    if (lock_->Owned())
        DeleteFileW((target_ + TempSuffix).c_str());

    DWORD attributes = GetFileAttributesW(target_.c_str());
    exists_ = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists_ && GetLastError() != ERROR_FILE_NOT_FOUND)
        readable_ = false;
    std::string bytes;
    // Reads never fail: a file that cannot be read gives every default.
    if (exists_ && ReadAll(target_, bytes) != FileState::Read) {
        readable_ = false;
        bytes.clear();
    }

    std::string_view body = bytes;
    if (!exists_) {
        form_ = encoding_ == IniEncoding::Own ? Form::Utf8 : Form::Ansi;
        bom_ = encoding_ == IniEncoding::Own;
    } else if (StartsWith(bytes, Utf8Bom)) {
        bom_ = true;
        body.remove_prefix(Utf8Bom.size());
    } else if (StartsWith(bytes, Utf16LeBom) || StartsWith(bytes, Utf16BeBom)) {
        form_ = StartsWith(bytes, Utf16LeBom) ? Form::Utf16Le : Form::Utf16Be;
        bom_ = true;
        std::string text;
        // A stray last byte would be lost by a write.
        if (!IniDocument::Utf16ToUtf8(body.substr(2), form_ == Form::Utf16Be, text))
            readable_ = false;
        document_ = IniDocument(text, CodecFor(false));
        return;
    } else if (encoding_ == IniEncoding::Ansi || !IniDocument::IsUtf8(bytes)) {
        form_ = Form::Ansi;
    }
    document_ = IniDocument(body, CodecFor(form_ == Form::Ansi));
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& def) const {
    return document_.Value(section, key).value_or(def);
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    std::optional<std::string> text = document_.Value(section, key);
    int value = 0;
    return text && IniDocument::ParseInteger(*text, value) ? value : def;
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const {
    return document_.Keys(section);
}

std::vector<std::string> TMemIniFile::ReadSections() const {
    return document_.Sections();
}

bool TMemIniFile::SectionExists(const std::string& section) const {
    return document_.HasSection(section);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    IniDocument::SetResult result = document_.TrySet(section, key, value);
    if (result == IniDocument::SetResult::Unencodable && encoding_ == IniEncoding::Own &&
        form_ == Form::Ansi && document_.Reencode(CodecFor(false))) {
        form_ = Form::Utf8;
        bom_ = true;
        modified_ = true;
        result = document_.TrySet(section, key, value);
    }
    if (result == IniDocument::SetResult::Unencodable && encoding_ == IniEncoding::Ansi) {
        std::string bytes;
        for (const std::string* text : {&section, &key, &value})
            if (!EncodeAnsi(*text, bytes))
                throw IniEncodingError(path_, *text);
    }
    if (result != IniDocument::SetResult::Done)
        throw Exception("Unable to write to " + path_);
    modified_ = true;
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::EraseSection(const std::string& section) {
    if (document_.EraseSection(section))
        modified_ = true;
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (document_.DeleteKey(section, key))
        modified_ = true;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return document_.Value(section, key).has_value();
}

void TMemIniFile::UpdateFile() {
    if (!modified_)
        return;
    const Exception failure("Unable to write to " + path_);
    // Without the lock another copy may be writing what we read.
    if (target_.empty() || !readable_ || !lock_ || !lock_->Owned())
        throw failure;
    DWORD attributes = GetFileAttributesW(target_.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Checked here because not every system refuses to replace a read-only file.
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        throw failure;

    std::string bytes;
    switch (form_) {
    case Form::Utf8:
        bytes = (bom_ ? Utf8Bom : std::string()) + document_.Bytes();
        break;
    case Form::Ansi:
        bytes = document_.Bytes();
        break;
    case Form::Utf16Le:
    case Form::Utf16Be:
        bool bigEndian = form_ == Form::Utf16Be;
        bytes =
            (bigEndian ? Utf16BeBom : Utf16LeBom) + IniDocument::Utf8ToUtf16(document_.Bytes(), bigEndian);
        break;
    }

    DWORD kept = exists ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                        : 0;
    TempFile temp(target_ + TempSuffix);
    if (temp.Create(kept ? kept : FILE_ATTRIBUTE_NORMAL)) {
        if (!temp.Write(bytes))
            throw failure;
        if (!temp.ReplaceWith(target_) && !(exists && WriteInPlace(target_, bytes)))
            throw failure;
    } else if (!(exists && WriteInPlace(target_, bytes))) {
        // The folder refuses new files; the file itself may still take the bytes.
        throw failure;
    }
    modified_ = false;
}
