// Start-up of several programs in turns, for a fair comparison on a noisy
// machine. Prints each program's median and fastest time and the number of
// runs; asserts nothing.
//   startup_compare idle ROUNDS EXE...
//     from the process's start until its main window ("frmMain") shows and
//     the process waits for input;
//   startup_compare profile ROUNDS NAME EXE...
//     "EXE -p NAME": from the process's start until the game's process
//     starts (the two creation times the system keeps); the game is a stub,
//     which is ended once seen.
#include "e2e/Harness.h"
#include <windows.h>
#include <tlhelp32.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Search {
    DWORD Process;
    HWND Found;
};

HWND VisibleMainWindow(DWORD process) {
    Search search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->Process && IsWindowVisible(window) && e2e::WindowName(window) == "frmMain") {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The first process whose parent is the given one; 0 when none.
DWORD ChildOf(DWORD parent) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

double Ms(const FILETIME& time) {
    ULARGE_INTEGER t;
    t.LowPart = time.dwLowDateTime;
    t.HighPart = time.dwHighDateTime;
    return static_cast<double>(t.QuadPart) / 10000.0;
}

double CreationMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    return GetProcessTimes(process, &created, &exited, &kernel, &user) ? Ms(created) : -1;
}

PROCESS_INFORMATION Launch(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring line = L"\"" + exe + L"\"" + arguments;
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process))
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
    return process;
}

void Finish(PROCESS_INFORMATION& process) {
    if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Milliseconds until the main window shows and the program is idle; -1 on failure.
double TimeToIdle(const std::wstring& exe) {
    const auto begin = Clock::now();
    PROCESS_INFORMATION process = Launch(exe, L"");
    if (!process.hProcess)
        return -1;
    HWND main = nullptr;
    while (!(main = VisibleMainWindow(process.dwProcessId))) {
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0 ||
            Clock::now() - begin > std::chrono::minutes(2)) {
            TerminateProcess(process.hProcess, 1);
            Finish(process);
            return -1;
        }
    }
    WaitForInputIdle(process.hProcess, 10000);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    PostMessageW(main, WM_CLOSE, 0, 0);
    Finish(process);
    return ms;
}

// Milliseconds from the program's start to the game's creation; -1 on failure.
double TimeToGame(const std::wstring& exe, const std::wstring& profile) {
    const auto begin = Clock::now();
    FILETIME started;
    GetSystemTimePreciseAsFileTime(&started);
    PROCESS_INFORMATION process = Launch(exe, L" -p \"" + profile + L"\"");
    if (!process.hProcess)
        return -1;
    DWORD child = 0;
    while (!(child = ChildOf(process.dwProcessId))) {
        if (Clock::now() - begin > std::chrono::minutes(2)) {
            TerminateProcess(process.hProcess, 1);
            Finish(process);
            return -1;
        }
        Sleep(1);
    }
    double ms = -1;
    if (HANDLE game = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, child)) {
        const double created = CreationMs(game);
        ms = created < 0 ? -1 : created - Ms(started);
        // The stub waits on its message box; it has done its part.
        TerminateProcess(game, 0);
        CloseHandle(game);
    }
    Finish(process);
    return ms;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const bool profile = mode == L"profile";
    const int first = profile ? 4 : 3;
    if ((mode != L"idle" && !profile) || argc <= first) {
        std::fprintf(stderr, "usage: startup_compare idle ROUNDS EXE... | profile ROUNDS NAME EXE...\n");
        return 2;
    }
    const int rounds = _wtoi(argv[2]);
    std::vector<std::wstring> programs(argv + first, argv + argc);
    std::vector<std::vector<double>> times(programs.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < programs.size(); ++i) {
            const double ms = profile ? TimeToGame(programs[i], argv[3]) : TimeToIdle(programs[i]);
            if (ms >= 0)
                times[i].push_back(ms);
        }
    std::vector<double> medians;
    for (size_t i = 0; i < programs.size(); ++i) {
        std::vector<double>& t = times[i];
        std::sort(t.begin(), t.end());
        const double median = t.empty()      ? 0
                              : t.size() % 2 ? t[t.size() / 2]
                                             : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
        medians.push_back(median);
        std::printf("%ls: median %.1f ms, fastest %.1f ms, %zu runs of %d\n", programs[i].c_str(), median,
                    t.empty() ? 0 : t.front(), t.size(), rounds);
    }
    for (size_t i = 1; i < programs.size(); ++i)
        if (medians[i] > 0)
            std::printf("median ratio %ls / %ls: %.3f\n", programs[0].c_str(), programs[i].c_str(),
                        medians[0] / medians[i]);
    return 0;
}
