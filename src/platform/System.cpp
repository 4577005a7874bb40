#include "platform/System.h"
#include "platform/PlatformText.h"
#include "platform/Text.h"
#include "platform/THandle.h"
#include "platform/TComPtr.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <cstdio>
#include <memory>

namespace {
// Memory the system gave with LocalAlloc, freed with LocalFree.
struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
template <class T> using LocalMemory = std::unique_ptr<T, LocalFreer>;
} // namespace

std::vector<std::string> SplitCommandLine(const std::wstring& commandLine) {
    std::vector<std::string> arguments;
    // For empty text the system would report this program's path instead.
    if (commandLine.empty())
        return arguments;
    int count = 0;
    const LocalMemory<LPWSTR> argv(CommandLineToArgvW(commandLine.c_str(), &count));
    if (!argv)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(WideToUtf8(argv.get()[i]));
    return arguments;
}

namespace {
// Split once: callers walk the arguments with ParamStr, and splitting on every
// call made a long command line cost quadratic time.
const std::vector<std::string>& Arguments() {
    const SystemOverrides& overrides = TestOverrides();
    if (overrides.CommandLine) {
        static std::wstring line;
        static std::vector<std::string> split;
        static bool done = false;
        if (!done || line != *overrides.CommandLine) {
            line = *overrides.CommandLine;
            split = SplitCommandLine(line);
            done = true;
        }
        return split;
    }
    // The process's own command line never changes.
    static const std::vector<std::string> process = SplitCommandLine(GetCommandLineW());
    return process;
}
} // namespace

int ParamCount() {
    size_t count = Arguments().size();
    return count > 1 ? static_cast<int>(count - 1) : 0;
}

std::string ParamStr(int index) {
    if (index == 0)
        return ProgramPath();
    const std::vector<std::string>& arguments = Arguments();
    if (index < 0 || static_cast<size_t>(index) >= arguments.size())
        return {};
    return arguments[static_cast<size_t>(index)];
}

std::string ProgramPath() {
    if (TestOverrides().ProgramPath)
        return *TestOverrides().ProgramPath;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string ProgramDir() {
    std::string path = ProgramPath();
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {
// A folder the shell knows, unless a test gave its own.
std::string ShellFolder(const std::optional<std::string>& given, int csidl) {
    if (given)
        return *given;
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return WideToUtf8(folder);
}
} // namespace

std::string DocumentsFolder() {
    return ShellFolder(TestOverrides().DocumentsFolder, CSIDL_PERSONAL);
}

std::string LocalAppDataFolder() {
    return ShellFolder(TestOverrides().LocalAppDataFolder, CSIDL_LOCAL_APPDATA);
}

std::string ExecutableError(const std::string& executable) {
    if (executable.empty() || executable.find('"') != std::string::npos)
        return SystemErrorMessage(ERROR_INVALID_NAME, executable);
    // CreateProcessW takes no longer application name, whatever the file system holds.
    if (Utf8ToWide(executable).size() >= MAX_PATH)
        return SystemErrorMessage(ERROR_FILENAME_EXCED_RANGE, executable);
    const DWORD attributes = GetFileAttributesW(WidePath(executable).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SystemErrorMessage(GetLastError(), executable);
    // What CreateProcessW reports for a folder.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return SystemErrorMessage(ERROR_ACCESS_DENIED, executable);
    return {};
}

StartResult StartProgram(const std::string& executable, const std::string& arguments) {
    StartResult result;
    // The path is quoted on the command line, so a quote inside it would let
    // the rest of the path be read as switches.
    if (executable.empty() || executable.find('"') != std::string::npos) {
        result.Error = SystemErrorMessage(ERROR_INVALID_NAME, executable);
        return result;
    }
    std::wstring application = Utf8ToWide(executable);
    std::wstring line = Utf8ToWide(QuotePathArgument(executable));
    if (!arguments.empty())
        line += L" " + Utf8ToWide(arguments);
    std::vector<wchar_t> mutableLine(line.begin(), line.end());
    mutableLine.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        result.Error = SystemErrorMessage(GetLastError(), executable);
        return result;
    }
    // Not waited for: both handles close on return.
    const THandle thread(process.hThread), child(process.hProcess);
    result.Started = true;
    return result;
}

SystemOverrides& TestOverrides() {
    static SystemOverrides overrides;
    return overrides;
}

namespace {
// The inserts a system text kept ("%1", or "%1!s!" with its format), filled
// here: an argument array could not say how many a text expects.
std::wstring FillInserts(const std::wstring& text, const std::wstring& subject) {
    std::wstring filled;
    for (size_t i = 0; i < text.size();) {
        size_t end = i + 1;
        while (text[i] == L'%' && end < text.size() && text[end] >= L'0' && text[end] <= L'9')
            ++end;
        // A "%" of the text itself, or "%0", which only ends a text.
        if (end == i + 1 || text[i + 1] == L'0') {
            filled += text[i++];
            continue;
        }
        const bool first = end == i + 2 && text[i + 1] == L'1';
        if (end < text.size() && text[end] == L'!') {
            const size_t close = text.find(L'!', end + 1);
            if (close != std::wstring::npos)
                end = close + 1;
        }
        filled += first && !subject.empty() ? subject : std::wstring(L"\u2026");
        i = end;
    }
    return filled;
}
} // namespace

std::string SystemErrorMessage(unsigned long code, const std::string& subject) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    const LocalMemory<wchar_t> owned(buffer);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return PlatformText("SystemErrorNumber", "System error %1", {std::to_string(code)});
    return WideToUtf8(FillInserts(text, Utf8ToWide(subject)));
}

std::string HResultMessage(long result) {
    // Most shell failures carry a Win32 error; others only their code.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32)
        return SystemErrorMessage(HRESULT_CODE(result));
    char code[32];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return PlatformText("ErrorCode", "error %1", {code});
}

std::string DesktopFolder() {
    return ShellFolder(TestOverrides().DesktopFolder, CSIDL_DESKTOPDIRECTORY);
}

std::string ProgramFilesX86Folder() {
    return ShellFolder(TestOverrides().ProgramFilesX86Folder, CSIDL_PROGRAM_FILESX86);
}

// Backslashes are literal unless a quote follows them, so only those runs
// (and the run before the closing quote) are doubled.
std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::string QuotePathArgument(const std::string& path) {
    std::string value = path;
    const size_t last = value.find_last_not_of('\\');
    if (last + 1 != value.size()) {
        value.erase(last == std::string::npos ? 0 : last + 1);
        // A root keeps a backslash, which a dot then follows.
        if (value.empty() || value.back() == ':')
            value += "\\.";
    }
    return QuoteArgument(value);
}

namespace {
std::string ShortPathName(const std::string& path) {
    if (TestOverrides().ShortPathName)
        return TestOverrides().ShortPathName(path);
    const std::wstring wide = Utf8ToWide(path);
    const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring shortName(size, L'\0');
    const DWORD n = GetShortPathNameW(wide.c_str(), shortName.data(), size);
    if (n == 0 || n >= size)
        return {};
    shortName.resize(n);
    return WideToUtf8(shortName);
}
} // namespace

std::string AnsiCommandLinePath(const std::string& path) {
    std::string bytes;
    if (Utf8ToAnsiExact(path, bytes))
        return path;
    // Only what exists has a short form; the parts still to be made follow it.
    std::string existing = path, rest;
    while (GetFileAttributesW(Utf8ToWide(existing).c_str()) == INVALID_FILE_ATTRIBUTES) {
        size_t slash = existing.find_last_of('\\');
        if (slash == std::string::npos || slash == 0)
            return {};
        // A drive's root keeps its backslash: "C:" alone is the current folder there.
        const size_t keep = slash == 2 && existing[1] == ':' ? slash + 1 : slash;
        rest = existing.substr(keep) + rest;
        existing.erase(keep);
    }
    const std::string shortName = ShortPathName(existing);
    if (shortName.empty())
        return {};
    const std::string whole = shortName + rest;
    return Utf8ToAnsiExact(whole, bytes) ? whole : std::string();
}

std::string OpenFolderWindow(const std::string& folder) {
    const DWORD attributes =
        folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WidePath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SystemErrorMessage(folder.empty() ? ERROR_PATH_NOT_FOUND : GetLastError(), folder);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return SystemErrorMessage(ERROR_DIRECTORY, folder);
    const std::wstring path = Utf8ToWide(folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The class makes the shell treat the path as a folder whatever it names.
    info.fMask = SEE_MASK_CLASSNAME | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpClass = L"folder";
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    // The shell may hand the folder to an extension, a COM object.
    const TComScope com;
    if (!ShellExecuteExW(&info))
        return SystemErrorMessage(GetLastError(), folder);
    return {};
}
