#pragma once
#include <optional>
#include <string>
#include <vector>

// The command line as Windows splits it (CommandLineToArgvW rules).
std::vector<std::string> SplitCommandLine(const std::wstring& commandLine);
int ParamCount();
// 0 is the program's full path; an index past the count gives empty text.
std::string ParamStr(int index);

// Full path of the running executable, and its folder with a trailing backslash.
std::string ProgramPath();
std::string ProgramDir();

// The user's documents folder, or empty text when the shell cannot report it.
std::string DocumentsFolder();
// The user's local application-data folder (not the roaming one), or empty
// text when the shell cannot report it.
std::string LocalAppDataFolder();

struct StartResult {
    bool Started = false;
    std::string Error; // the system's reason when not started
};
// Empty when the executable is a file that StartProgram can start; otherwise
// the system's reason why not (file or path not found, a folder, an invalid
// name, a path too long for the call).
std::string ExecutableError(const std::string& executable);
// Starts the executable by its explicit path, quoted at the head of the
// command line, shown normally, not waited for.
StartResult StartProgram(const std::string& executable, const std::string& arguments);

// Tests point the program at a temporary installation: any value set here
// replaces what the system would report.
struct SystemOverrides {
    std::optional<std::string> ProgramPath;
    std::optional<std::wstring> CommandLine;
    std::optional<std::string> DocumentsFolder;
    std::optional<std::string> DesktopFolder;
    std::optional<std::string> ProgramFilesX86Folder;
    std::optional<std::string> LocalAppDataFolder;
};
SystemOverrides& TestOverrides();

// The system's text for an error code (GetLastError); "System error" and the
// number, as a PlatformText, when the system has none. Some texts name what
// failed by an insert ("Bad EXE format for %1."): subject fills the first,
// and any insert left without a value reads as an ellipsis, never as "%1".
std::string SystemErrorMessage(unsigned long code, const std::string& subject = std::string());
// The text for a COM result (HRESULT): the system's words for a Win32 error,
// else "error 0x" and its eight hexadecimal digits, as a PlatformText.
std::string HResultMessage(long result);

// The user's desktop folder (the files on it, not the virtual desktop), or
// empty text when the shell cannot report it.
std::string DesktopFolder();

// The folder of 32-bit programs ("C:\Program Files (x86)" on a 64-bit
// system), or empty text when the shell cannot report it.
std::string ProgramFilesX86Folder();

// Opens the folder in the file manager, as the shell opens a folder, never
// as a program or document: the path is handed over as a folder, not put
// into a command. Empty text when the shell took it; otherwise the system's
// reason (a path that is no folder is refused here).
std::string OpenFolderWindow(const std::string& folder);

// One argument quoted so that SplitCommandLine gives it back unchanged.
std::string QuoteArgument(const std::string& argument);
