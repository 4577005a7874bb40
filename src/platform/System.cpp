#include "platform/System.h"
#include "platform/Text.h"
#include <windows.h>
#include <shellapi.h>

std::vector<std::string> SplitCommandLine(const std::wstring& commandLine) {
    std::vector<std::string> out;
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine.c_str(), &n);
    if (!argv)
        return out;
    for (int i = 0; i < n; ++i)
        out.push_back(WideToUtf8(argv[i]));
    LocalFree(argv);
    return out;
}
int ParamCount() {
    return 0;
}
std::string ParamStr(int index) {
    return index == 0 ? ProgramPath() : std::string();
}
std::string ProgramPath() {
    if (TestOverrides().ProgramPath)
        return *TestOverrides().ProgramPath;
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    return WideToUtf8(std::wstring_view(buf, n));
}
std::string ProgramDir() {
    std::string p = ProgramPath();
    return p.substr(0, p.find_last_of('\\') + 1);
}
std::string DocumentsFolder() {
    return TestOverrides().DocumentsFolder.value_or(std::string());
}
StartResult StartProgram(const std::string&, const std::string&) {
    return {false, "not started"};
}
SystemOverrides& TestOverrides() {
    static SystemOverrides overrides;
    return overrides;
}
std::string SystemErrorMessage(unsigned long code) {
    return "Error " + std::to_string(code);
}
