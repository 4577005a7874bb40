#pragma once
// What the start-up benchmarks share: starting a program in its own folder,
// finding its main window or a message box it shows, finding a program it
// started by that program's path, and the system's clock.
#include <windows.h>
#include <string>
#include <vector>

namespace bench {

// Starts "EXE"ARGUMENTS (arguments start with their space) in the exe's
// folder. On failure it says why on stderr and hProcess is null.
PROCESS_INFORMATION Launch(const std::wstring& exe, const std::wstring& arguments);
// Waits up to the time for the process to end, ends it if it has not, and
// closes its handles.
void Finish(PROCESS_INFORMATION& process, DWORD milliseconds);

// The process's visible main window ("frmMain"), or nullptr.
HWND VisibleMainWindow(DWORD process);
// The text of a visible message box of the process, or empty.
std::string MessageBoxText(DWORD process);

// The system's time in milliseconds (since 1601, as file times count).
double NowMs();
// A running process of that executable (full path, letter case ignored)
// made at or after the time, opened to be timed and ended; null when none.
HANDLE ProcessOf(const std::wstring& executable, double notBeforeMs);
// When the process was made, in NowMs's terms; negative when unknown.
double CreationMs(HANDLE process);

// The median and the fastest of the times, 0 for none.
double Median(std::vector<double> times);

} // namespace bench
