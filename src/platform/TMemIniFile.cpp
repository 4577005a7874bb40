#include "platform/TMemIniFile.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <algorithm>
#include <initializer_list>
#include <random>

namespace {
const std::string Utf8Bom = "\xEF\xBB\xBF";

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
    FileState state = FileState::Read;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            state = FileState::Unreadable;
            break;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    return state;
}

bool EncodeAnsi(std::string_view text, std::string& bytes) {
    std::wstring wide = Utf8ToWide(text);
    bytes.clear();
    if (wide.empty())
        return text.empty();
    int size = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy)
        return false;
    bytes.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), n, nullptr, &lossy);
    return !lossy;
}

bool SameName(std::string_view a, std::string_view b) {
    std::wstring wa = Utf8ToWide(a), wb = Utf8ToWide(b);
    if (wa.empty() || wb.empty())
        return wa.empty() && wb.empty();
    return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(),
                                static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

// How one file's bytes are held: the bytes after any BOM, in UTF-8 or ANSI.
struct Layout {
    bool Bom = false;
    bool Ansi = false;
    bool Unsupported = false; // UTF-16: a write would garble it
};

Layout LayoutOf(const std::string& bytes, bool exists, IniEncoding encoding) {
    Layout layout;
    if (!exists) {
        layout.Bom = encoding == IniEncoding::Own;
        layout.Ansi = encoding == IniEncoding::Ansi;
    } else if (bytes.rfind(Utf8Bom, 0) == 0) {
        layout.Bom = true;
    } else if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
        layout.Unsupported = true;
    } else {
        layout.Ansi = encoding == IniEncoding::Ansi || !IsValidUtf8(bytes);
    }
    return layout;
}

IniDocument MakeDocument(const std::string& bytes, const Layout& layout) {
    IniCodec codec = IniCodec::Utf8();
    codec.SameName = SameName;
    if (layout.Ansi) {
        codec.Decode = [](std::string_view line) { return AnsiToUtf8(line); };
        codec.Encode = EncodeAnsi;
    }
    if (layout.Unsupported)
        return IniDocument({}, codec);
    return IniDocument(std::string_view(bytes).substr(layout.Bom && !bytes.empty() ? Utf8Bom.size() : 0),
                       codec);
}

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Each temporary file handle is closed on every path out.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        Close();
        if (!name_.empty() && !kept_)
            DeleteFileW(name_.c_str());
    }

    bool Create(const std::wstring& folder, DWORD attributes) {
        std::random_device random;
        for (int attempt = 0; attempt < 16; ++attempt) {
            wchar_t suffix[16];
            swprintf(suffix, 16, L"%08x", static_cast<unsigned>(random()));
            std::wstring name = folder + L"~ini" + suffix + L".tmp";
            handle_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) {
                name_ = name;
                return true;
            }
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
        }
        return false;
    }

    bool Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return FlushFileBuffers(handle_) != 0;
    }

    bool Close() {
        if (handle_ == INVALID_HANDLE_VALUE)
            return true;
        bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

    bool ReplaceWith(const std::wstring& target) {
        if (!Close() ||
            !MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        kept_ = true;
        return true;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::wstring name_;
    bool kept_ = false;
};
} // namespace

TMemIniFile::TMemIniFile(std::string path, IniEncoding encoding)
    : path_(std::move(path)), encoding_(encoding) {
    std::wstring target = WidePath(path_);
    DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
    exists_ = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists_ && GetLastError() != ERROR_FILE_NOT_FOUND)
        readable_ = false;
    attributes_ = exists_ ? attributes : 0;
    std::string bytes;
    // Reads never fail: a file that cannot be read gives every default.
    if (exists_ && ReadAll(target, bytes) != FileState::Read) {
        readable_ = false;
        bytes.clear();
    }
    Layout layout = LayoutOf(bytes, exists_, encoding_);
    bom_ = layout.Bom;
    unsupported_ = layout.Unsupported;
    document_ = MakeDocument(bytes, layout);
}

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
    for (const std::string& name : document_.Sections())
        if (SameName(name, section))
            return true;
    return false;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (!document_.Set(section, key, value)) {
        std::string bytes;
        for (const std::string* text : {&section, &key, &value})
            if (encoding_ == IniEncoding::Ansi && !EncodeAnsi(*text, bytes))
                throw IniEncodingError(path_, *text);
        throw Exception("Unable to write to " + path_);
    }
    modified_ = true;
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::UpdateFile() {
    if (!modified_)
        return;
    const Exception failure("Unable to write to " + path_);
    std::wstring target = WidePath(path_);
    std::wstring folder = FolderOf(target);
    if (target.empty() || folder.size() == target.size() || !readable_ || unsupported_)
        throw failure;
    // Checked here because not every system refuses to replace a read-only file.
    if (exists_ && (attributes_ & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        throw failure;

    DWORD kept = exists_ ? attributes_ & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                          FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                         : 0;
    TempFile temp;
    if (!temp.Create(folder, kept ? kept : FILE_ATTRIBUTE_NORMAL) ||
        !temp.Write((bom_ ? Utf8Bom : std::string()) + document_.Bytes()) || !temp.ReplaceWith(target))
        throw failure;
    modified_ = false;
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
