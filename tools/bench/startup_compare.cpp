// Start-up of several programs in turns, for a fair comparison on a noisy
// machine. Prints each program's median and fastest time and the number of
// runs; asserts nothing.
//   startup_compare idle ROUNDS EXE...
//     from the process's start until its main window ("frmMain") shows and
//     the process waits for input;
//   startup_compare profile ROUNDS NAME GAME_EXE EXE...
//     "EXE -p NAME": from the process's start until the game's process
//     starts (by the system's clock, and the creation time it keeps). The
//     game is the process of GAME_EXE (a stub), wherever it was started
//     from, and is ended once seen. A run in which the program shows a
//     message box instead is not counted; the box's text is printed.
#include "StartupTiming.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the main window shows and the program is idle; -1 on failure.
double TimeToIdle(const std::wstring& exe) {
    const auto begin = Clock::now();
    PROCESS_INFORMATION process = bench::Launch(exe, L"");
    if (!process.hProcess)
        return -1;
    HWND main = nullptr;
    while (!(main = bench::VisibleMainWindow(process.dwProcessId))) {
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0 ||
            Clock::now() - begin > std::chrono::minutes(2)) {
            bench::Finish(process, 0);
            return -1;
        }
    }
    WaitForInputIdle(process.hProcess, 10000);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    PostMessageW(main, WM_CLOSE, 0, 0);
    bench::Finish(process, 15000);
    return ms;
}

// Milliseconds from the program's start to the game's creation; -1 on failure.
double TimeToGame(const std::wstring& exe, const std::wstring& profile, const std::wstring& game) {
    const double started = bench::NowMs();
    const auto begin = Clock::now();
    PROCESS_INFORMATION process = bench::Launch(exe, L" -p \"" + profile + L"\"");
    if (!process.hProcess)
        return -1;
    HANDLE found = nullptr;
    while (!(found = bench::ProcessOf(game, started))) {
        // The program may end as soon as the game runs: one more look then.
        const bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        if (ended && (found = bench::ProcessOf(game, started)))
            break;
        const std::string box = bench::MessageBoxText(process.dwProcessId);
        if (ended || !box.empty() || Clock::now() - begin > std::chrono::minutes(1)) {
            std::fprintf(stderr, "%ls -p %ls started no game%s%s\n", exe.c_str(), profile.c_str(),
                         box.empty() ? "" : ": ", box.c_str());
            bench::Finish(process, 0);
            return -1;
        }
        Sleep(1);
    }
    const double created = bench::CreationMs(found);
    // The stub waits on its message box; it has done its part.
    TerminateProcess(found, 0);
    CloseHandle(found);
    bench::Finish(process, 15000);
    return created < started ? -1 : created - started;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const bool profile = mode == L"profile";
    const int first = profile ? 5 : 3;
    if ((mode != L"idle" && !profile) || argc <= first) {
        std::fprintf(stderr,
                     "usage: startup_compare idle ROUNDS EXE... | profile ROUNDS NAME GAME_EXE EXE...\n");
        return 2;
    }
    const int rounds = _wtoi(argv[2]);
    std::vector<std::wstring> programs(argv + first, argv + argc);
    std::vector<std::vector<double>> times(programs.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < programs.size(); ++i) {
            const double ms = profile ? TimeToGame(programs[i], argv[3], argv[4]) : TimeToIdle(programs[i]);
            if (ms >= 0)
                times[i].push_back(ms);
        }
    std::vector<double> medians;
    for (size_t i = 0; i < programs.size(); ++i) {
        const std::vector<double>& t = times[i];
        medians.push_back(bench::Median(t));
        std::printf("%ls: median %.1f ms, fastest %.1f ms, %zu runs of %d\n", programs[i].c_str(),
                    medians.back(), t.empty() ? 0 : *std::min_element(t.begin(), t.end()), t.size(), rounds);
    }
    for (size_t i = 1; i < programs.size(); ++i)
        if (medians[i] > 0)
            std::printf("median ratio %ls / %ls: %.3f\n", programs[0].c_str(), programs[i].c_str(),
                        medians[0] / medians[i]);
    return 0;
}
