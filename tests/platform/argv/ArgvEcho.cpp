// Records its arguments as the C runtime split them, for the quoting tests:
// the wide argv (__wgetmainargs) and the ANSI one (__getmainargs, what an
// ANSI program such as the game gets), one line each, "w:" or "a:" first,
// as UTF-8, into the file KORVANTA_ARGV_RECORD names.
#include <windows.h>
#include <string>

extern "C" int __cdecl __getmainargs(int* argc, char*** argv, char*** env, int wildcards, int* startInfo);

namespace {

std::string FromCodePage(UINT codePage, const std::wstring& text) {
    const int n = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n,
                            nullptr, nullptr);
    return bytes;
}

std::wstring ToWide(UINT codePage, const std::string& bytes) {
    const int n = MultiByteToWideChar(codePage, 0, bytes.c_str(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.c_str(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"KORVANTA_ARGV_RECORD", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 2;
    std::string record;
    for (int i = 1; i < argc; ++i)
        record += "w:" + FromCodePage(CP_UTF8, argv[i]) + "\r\n";
    int ansiCount = 0;
    char** ansi = nullptr;
    char** environment = nullptr;
    int startInfo = 0;
    if (__getmainargs(&ansiCount, &ansi, &environment, 0, &startInfo) < 0 || !ansi)
        return 3;
    for (int i = 1; i < ansiCount; ++i)
        record += "a:" + FromCodePage(CP_UTF8, ToWide(CP_ACP, ansi[i])) + "\r\n";
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 4;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == record.size() ? 0 : 5;
}
