// A stand-in for the game's executables. It appends the command line it was
// started with, as UTF-8, to "stubgame-commandline.txt" beside itself, then
// shows it, unless KORVANTA_STUB_QUIET is set (tests have no one to answer).
#include <windows.h>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    const wchar_t* line = GetCommandLineW();
    wchar_t self[32768];
    DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    std::wstring path(self, n);
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"stubgame-commandline.txt";

    int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes > 0 ? bytes - 1 : 0, '\0');
    if (bytes > 1)
        WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), bytes, nullptr, nullptr);
    utf8 += "\r\n";
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        CloseHandle(file);
    }
    if (GetEnvironmentVariableW(L"KORVANTA_STUB_QUIET", nullptr, 0) == 0)
        MessageBoxW(nullptr, line, L"Stub game: started with this command line", MB_OK | MB_ICONINFORMATION);
    return 0;
}
