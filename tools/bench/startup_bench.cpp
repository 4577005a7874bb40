// Starts korvanta.exe with many command-line arguments and prints how long
// its main window took to show. Usage: startup_bench KORVANTA.EXE [COUNT [CONTROL]]
// (COUNT defaults to 8000; the system allows about 32,000 characters in all).
// Given a control's name, it also waits until the window is idle (handles a
// message sent to it) and then until that control of the main window has
// text, as Continue's label has once the listing of the saves has come in.
#include "e2e/Harness.h"
#include <windows.h>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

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

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench KORVANTA.EXE [COUNT]\n");
        return 2;
    }
    const std::wstring exe = argv[1];
    const int count = argc > 2 ? _wtoi(argv[2]) : 8000;
    // One-letter arguments that are no switch: the program only tests them.
    std::wstring line = L"\"" + exe + L"\"";
    for (int i = 0; i < count; ++i)
        line += L" x";
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto begin = std::chrono::steady_clock::now();
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    HWND main = nullptr;
    while (!(main = VisibleMainWindow(process.dwProcessId))) {
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "the program ended before its main window showed\n");
            return 1;
        }
        if (std::chrono::steady_clock::now() - begin > std::chrono::minutes(5)) {
            std::fprintf(stderr, "no main window within 5 minutes\n");
            TerminateProcess(process.hProcess, 1);
            return 1;
        }
    }
    const std::chrono::duration<double> shown = std::chrono::steady_clock::now() - begin;
    std::printf("%d arguments: main window shown after %.1f ms\n", count, shown.count() * 1000);
    if (argc > 3) {
        // Idle: the window's thread has come to its message loop and handles what is sent to it.
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5 * 60 * 1000, nullptr);
        const std::chrono::duration<double> idle = std::chrono::steady_clock::now() - begin;
        std::printf("main window idle after %.1f ms\n", idle.count() * 1000);
        const std::string name = e2e::Narrow(argv[3]);
        HWND control = nullptr;
        for (HWND child = GetWindow(main, GW_CHILD); child && !control; child = GetWindow(child, GW_HWNDNEXT))
            if (e2e::WindowName(child) == name)
                control = child;
        if (!control) {
            std::fprintf(stderr, "the main window has no control %s\n", name.c_str());
            TerminateProcess(process.hProcess, 1);
            return 1;
        }
        while (e2e::Text(control).empty() &&
               std::chrono::steady_clock::now() - begin < std::chrono::minutes(5))
            Sleep(1);
        const std::chrono::duration<double> filled = std::chrono::steady_clock::now() - begin;
        std::printf("%s has text after %.1f ms\n", name.c_str(), filled.count() * 1000);
    }

    PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
