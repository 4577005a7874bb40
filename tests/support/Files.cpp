#include "support/Files.h"
#include "TestTree.h"
#include <atomic>
#include <functional>
#include <stdexcept>

namespace testfiles {

std::wstring Extended(const std::string& path) {
    const std::wstring wide = Widen(path);
    // A path that is already extended passes through unchanged.
    if (wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    // The prefix takes no "/", "." or "..": the full path has none.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    // If the full path cannot be found, the path is used as given.
    if (size == 0)
        return wide;
    std::wstring full(size, L'\0');
    // The second call returns the length without the terminator, so resize drops the NUL that the
    // first size counted.
    full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    // A UNC path \\server\share becomes \\?\UNC\server\share.
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        MakeFolders(path.substr(0, slash));
    // CREATE_ALWAYS replaces any existing file; a failed create or a short write throws.
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + path);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

void Copy(const std::string& from, const std::string& to) {
    const size_t slash = to.find_last_of("\\/");
    if (slash != std::string::npos)
        MakeFolders(to.substr(0, slash));
    if (!CopyFileW(Extended(from).c_str(), Extended(to).c_str(), FALSE))
        throw std::runtime_error("cannot copy " + from + " to " + to);
}

std::string ReadBytes(const std::string& path) {
    // Read, write and delete are all shared, so a file another handle holds open can still be
    // read.
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened reads as the text <missing> instead of throwing.
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // Reads in 64 KiB pieces until ReadFile fails or returns zero bytes at the end of the file.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

std::string PlainText(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    std::string text;
    // Drops a leading UTF-8 byte-order mark and every CR, so CRLF and LF files give the same text.
    for (size_t i = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r')
            text += bytes[i];
    return text;
}

bool Exists(const std::string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Extended(path).c_str());
}

void MakeFolders(const std::string& path) {
    const std::wstring wide = Extended(path);
    // Past "\\?\C:\" or "\\?\UNC\server\share\".
    size_t start = wide.rfind(L"\\\\?\\UNC\\", 0) == 0 ? wide.find(L'\\', wide.find(L'\\', 8) + 1) : 7;
    // Creates each prefix that ends at a backslash, and then the whole path. Failures are ignored
    // because existing folders fail too; the check below decides.
    for (size_t i = start; i != std::wstring::npos && i <= wide.size(); ++i)
        if (i == wide.size() || wide[i] == L'\\')
            CreateDirectoryW(wide.substr(0, i).c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("cannot create the folder " + path);
}

// Names only, without . and .., in the order FindNextFileW gives them. A missing folder gives an
// empty list.
std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((Extended(folder) + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Narrow(name));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

namespace {

// Keys are paths relative to the top folder joined by backslashes, such as sub\a.txt. Folders
// leave no entry of their own, so an empty folder does not show in a snapshot.
void Walk(const std::string& folder, const std::string& prefix, Snapshot& files) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((Extended(folder) + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Narrow(entry.cFileName);
        if (name == "." || name == "..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Walk(folder + "\\" + name, prefix + name + "\\", files);
        else
            files[prefix + name] = ReadBytes(folder + "\\" + name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

} // namespace

Snapshot TakeSnapshot(const std::string& folder) {
    Snapshot files;
    Walk(folder, "", files);
    return files;
}

std::string ProgramFolder() {
    // 32768 wide characters is the longest path Windows allows, so the name is not cut. The folder
    // is everything before the last backslash.
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    const std::wstring path(self, n);
    return Narrow(path.substr(0, path.find_last_of(L'\\')));
}

TempFolder::TempFolder(const std::string& label, const std::string& parent) {
    wchar_t temp[MAX_PATH + 1];
    // GetTempPathW returns the length it wrote, which builds the base; the trailing backslash goes
    // next.
    std::wstring base = parent.empty() ? std::wstring(temp, GetTempPathW(MAX_PATH + 1, temp)) : Widen(parent);
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    // Process ids are reused soon under Wine; the clock tells runs apart.
    static std::atomic<unsigned> counter{0};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Up to 100 names are tried, each with a new counter value. Only a name clash leads to another
    // try; any other failure throws at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "korvanta-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(++counter) + "-" + std::to_string(now.QuadPart % 100000000) +
                                 (label.empty() ? "" : "-" + label);
        const std::string path = Narrow(base) + "\\" + name;
        if (CreateDirectoryW(Extended(path).c_str(), nullptr)) {
            path_ = path;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // When KORVANTA_TEST_KEEP is set, the folder is left in place.
    if (path_.empty() || GetEnvironmentVariableW(L"KORVANTA_TEST_KEEP", nullptr, 0) != 0)
        return;
    // A program started by a test may still hold its files for a moment.
    for (int attempt = 0; attempt < 100 && Exists(path_); ++attempt) {
        // Up to 100 removals 100 ms apart, about ten seconds in all; a folder that still remains
        // is not reported.
        testtree::RemoveTree(Extended(path_));
        if (Exists(path_))
            Sleep(100);
    }
}

std::string WriteBytesMinutesAgo(const std::string& path, const std::string& bytes, int minutes) {
    WriteBytes(path, bytes);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER when{};
    when.LowPart = now.dwLowDateTime;
    when.HighPart = now.dwHighDateTime;
    // FILETIME counts 100 ns steps, so one minute is 60 * 10,000,000; for example, 5 minutes moves
    // the time back 3,000,000,000 steps.
    when.QuadPart -= static_cast<ULONGLONG>(minutes) * 60 * 10000000;
    const FILETIME written{when.LowPart, when.HighPart};
    HANDLE file =
        CreateFileW(Extended(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only the last-write time is set; the creation and access times are left as they are.
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &written);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!set)
        throw std::runtime_error("cannot date " + path);
    return path;
}

std::string UnixPath(const std::string& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    // wine_get_unix_file_name is exported only by Wine's kernel32, so outside Wine this gives an
    // empty text. The name it returns is freed from the process heap.
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(Widen(path).c_str()) : nullptr;
    if (!name)
        return {};
    std::string unixPath = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixPath;
}

bool RunUnixProgram(const std::string& commandLine) {
    std::wstring line = Widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Starts the command and closes both handles without waiting, so true only means that it
    // started.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::string OnUnixDrive(const std::string& folder) {
    // Reaches the same folder through the Z: drive: the Unix path gets Z: in front, and its
    // slashes are turned to backslashes.
    std::string path = UnixPath(folder);
    if (path.empty())
        return {};
    path.insert(0, "Z:");
    for (char& c : path)
        if (c == '/')
            c = '\\';
    // Wine names C: through its dosdevices link, whose "c:" no Windows path
    // may hold; the folder the link leads to is the same.
    const std::string link = "\\dosdevices\\c:\\";
    const size_t at = path.find(link);
    if (at != std::string::npos)
        path.replace(at, link.size(), "\\drive_c\\");
    return path;
}

bool UnderWine() {
    // wine_get_version is exported only by Wine's ntdll.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

namespace {

// Runs a Unix program and waits until done() holds: Wine gives no handle to
// wait on for it.
void RunUnixUntil(const std::string& commandLine, const std::function<bool()>& done) {
    // Polls done() every 50 ms, up to 200 times or about ten seconds; nothing is polled if the
    // program did not start.
    if (RunUnixProgram(commandLine))
        for (int wait = 0; wait < 200 && !done(); ++wait)
            Sleep(50);
}

std::string Quoted(const std::string& unixPath) {
    return "\"" + unixPath + "\"";
}

} // namespace

SymbolicLink::SymbolicLink(const std::string& path, const std::string& target, bool folder)
    : path_(path), folder_(folder) {
    if (!UnderWine()) {
        // Outside Wine the link counts as made only if the call succeeds and its path then exists.
        made_ = CreateSymbolicLinkW(Extended(path).c_str(), Widen(target).c_str(),
                                    (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
                Exists(path);
        return;
    }
    // A target with a drive letter, or one starting with \\, is full and becomes a Unix path. Any
    // other target keeps its text with backslashes made slashes, so it stays relative to the link.
    const bool full = target.size() > 1 && (target[1] == ':' || target.rfind("\\\\", 0) == 0);
    std::string unixTarget = full ? UnixPath(target) : target;
    for (char& c : unixTarget)
        if (c == '\\')
            c = '/';
    const std::string unixLink = UnixPath(path);
    // Without both Unix paths, no link is made.
    if (unixTarget.empty() || unixLink.empty())
        return;
    RunUnixUntil("/bin/ln -s " + Quoted(unixTarget) + " " + Quoted(unixLink), [&] { return Exists(path); });
    made_ = Exists(path);
}

SymbolicLink::~SymbolicLink() {
    if (!made_)
        return;
    const std::wstring link = Extended(path_);
    if (!UnderWine()) {
        // Outside Wine, a folder link is removed as a folder and a file link as a file.
        folder_ ? RemoveDirectoryW(link.c_str()) : DeleteFileW(link.c_str());
        return;
    }
    // Wine removes the target through the link's name, a folder's as well.
    if (folder_) {
        RunUnixUntil("/bin/rm -f " + Quoted(UnixPath(path_)), [&] { return !Exists(path_); });
        return;
    }
    // A file moved over the link replaces the link itself, and then goes by its own name.
    const std::wstring standIn = link + L".standin";
    HANDLE file = CreateFileW(standIn.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(file);
    if (MoveFileExW(standIn.c_str(), link.c_str(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileW(link.c_str());
    else
        DeleteFileW(standIn.c_str());
}

} // namespace testfiles
