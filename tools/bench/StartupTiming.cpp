/*
 * Helpers for start-up benchmarks that launch a program, wait for it or end it, and find its
 * windows and processes. Launch runs the exe with its own folder as the current directory. Finish
 * closes the handles and zeroes the record. FindWindowOf walks the top-level windows and keeps the
 * first visible one that belongs to the process and passes a predicate. ProcessOf filters a
 * process snapshot by file name, then checks the full image path and the creation time. CreationMs
 * and NowMs share one scale, file time converted to milliseconds by Ms, so the two can be compared
 * directly.
 */
#include "StartupTiming.h"
#include "e2e/Harness.h"
#include <tlhelp32.h>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// Carries the process id, the predicate and the result through EnumWindows' LPARAM, because the
// callback is a lambda without captures.
struct Search {
    DWORD Process;
    bool (*Wanted)(HWND window);
    HWND Found;
};

// The first visible top-level window of the process that is wanted.
HWND FindWindowOf(DWORD process, bool (*wanted)(HWND window)) {
    Search search{process, wanted, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->Process && IsWindowVisible(window) && s->Wanted(window)) {
                s->Found = window;
                // Returning FALSE stops the enumeration, so Found keeps the first match in
                // EnumWindows' order.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// File times count 100-nanosecond units, 10,000 to a millisecond, so 15,000,000 units give 1500.0.
double Ms(const FILETIME& time) {
    ULARGE_INTEGER t;
    t.LowPart = time.dwLowDateTime;
    t.HighPart = time.dwHighDateTime;
    return static_cast<double>(t.QuadPart) / 10000.0;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    // Ordinal comparison with case ignored (TRUE), using the explicit lengths.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring FileName(const std::wstring& path) {
    // With no separator, npos + 1 wraps to 0 and the whole string is returned; "C:\Games\a.exe"
    // gives "a.exe".
    return path.substr(path.find_last_of(L"\\/") + 1);
}

} // namespace

PROCESS_INFORMATION Launch(const std::wstring& exe, const std::wstring& arguments) {
    // The arguments are appended as they are, so they must begin with a space; the quotes keep a
    // path with spaces as a single argument.
    std::wstring line = L"\"" + exe + L"\"" + arguments;
    const size_t slash = exe.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the writable buffer of a local
    // copy. An empty folder passes null, and the child then inherits this process's directory.
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
    return process;
}

void Finish(PROCESS_INFORMATION& process, DWORD milliseconds) {
    if (!process.hProcess)
        return;
    // A timeout or a failed wait both lead to termination with exit code 1.
    if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Zeroed, so a second call returns at the null check.
    process = PROCESS_INFORMATION{};
}

HWND VisibleMainWindow(DWORD process) {
    return FindWindowOf(process, [](HWND window) { return e2e::WindowName(window) == "frmMain"; });
}

std::string MessageBoxText(DWORD process) {
    HWND box = FindWindowOf(process, [](HWND window) { return e2e::ClassName(window) == "#32770"; });
    if (!box)
        return {};
    // The text is the box's static control with id 0xFFFF.
    HWND text = GetDlgItem(box, 0xFFFF);
    // When no control has that id, placeholder text still reports that a box was found.
    return text ? e2e::Text(text) : "(a message box)";
}

double NowMs() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return Ms(now);
}

HANDLE ProcessOf(const std::wstring& executable, double notBeforeMs) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return nullptr;
    const std::wstring name = FileName(executable);
    HANDLE found = nullptr;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        // The snapshot gives only the file name, so it filters cheaply before any process is
        // opened.
        if (!SamePath(entry.szExeFile, name))
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                     entry.th32ProcessID);
        if (!process)
            continue;
        wchar_t path[MAX_PATH * 2];
        DWORD size = static_cast<DWORD>(std::size(path));
        // This excludes an instance of the same program created before notBeforeMs. An unknown
        // creation time (-1) also fails unless notBeforeMs is negative.
        if (QueryFullProcessImageNameW(process, 0, path, &size) && SamePath(path, executable) &&
            CreationMs(process) >= notBeforeMs)
            found = process;
        else
            CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

double CreationMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    return GetProcessTimes(process, &created, &exited, &kernel, &user) ? Ms(created) : -1;
}

double Median(std::vector<double> times) {
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // Five values give the middle one, times[2]; four values give the mean of times[1] and
    // times[2].
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

} // namespace bench
