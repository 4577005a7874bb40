// A program that exits while the application still holds its forms: what
// they take with them at exit must still be there (exit/HeldAtExit.cpp).
#include "support/Files.h"
#include <windows.h>
#include <gtest/gtest.h>

namespace {

TEST(Exit, FormsWithTipsHeldAtExitEndTheProcessCleanly) {
    std::wstring line = L"\"" + testfiles::Widen(testfiles::ProgramFolder()) + L"\\held_at_exit.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << GetLastError();
    // A crash takes Wine's debugger a few seconds to report; a hang is a failure too.
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the program did not end";
    EXPECT_EQ(code, 0u) << std::hex << "exit code 0x" << code;
}

} // namespace
