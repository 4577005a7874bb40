// Starts korvanta.exe with many command-line arguments and prints how long
// its main window took to show. Usage: startup_bench KORVANTA.EXE [COUNT [CONTROL]]
// (COUNT defaults to 8000; the system allows about 32,000 characters in all).
// Given a control's name, it also waits until the window is idle (handles a
// message sent to it) and then until that control of the main window has
// text, as Continue's label has once the listing of the saves has come in.
#include "StartupTiming.h"
#include "e2e/Harness.h"
#include <chrono>
#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench KORVANTA.EXE [COUNT [CONTROL]]\n");
        return 2;
    }
    const std::wstring exe = argv[1];
    const int count = argc > 2 ? _wtoi(argv[2]) : 8000;
    // One-letter arguments that are no switch: the program only tests them.
    std::wstring arguments;
    for (int i = 0; i < count; ++i)
        arguments += L" x";

    const auto begin = std::chrono::steady_clock::now();
    PROCESS_INFORMATION process = bench::Launch(exe, arguments);
    if (!process.hProcess)
        return 1;
    HWND main = nullptr;
    while (!(main = bench::VisibleMainWindow(process.dwProcessId))) {
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "the program ended before its main window showed\n");
            return 1;
        }
        if (std::chrono::steady_clock::now() - begin > std::chrono::minutes(5)) {
            std::fprintf(stderr, "no main window within 5 minutes\n");
            bench::Finish(process, 0);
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
            bench::Finish(process, 0);
            return 1;
        }
        while (e2e::Text(control).empty() &&
               std::chrono::steady_clock::now() - begin < std::chrono::minutes(5))
            Sleep(1);
        const std::chrono::duration<double> filled = std::chrono::steady_clock::now() - begin;
        std::printf("%s has text after %.1f ms\n", name.c_str(), filled.count() * 1000);
    }

    PostMessageW(main, WM_CLOSE, 0, 0);
    bench::Finish(process, 60000);
    return 0;
}
