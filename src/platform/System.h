#pragma once
#include <functional>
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
    // The error a volume without second names (hard links) gives for one.
    std::optional<unsigned long> SecondNameRefused;
    // Stands for GetShortPathNameW on a path that exists: its short form, or
    // empty text for a volume that makes no short names.
    std::function<std::string(const std::string& path)> ShortPathName;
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

// The one quoting rule of every command line Korvanta makes: the argument
// comes back unchanged from CommandLineToArgvW and from the C runtime's argv
// (msvcrt, ucrt). Backslashes double only before a quote, the closing one
// included. For text such as a profile's name.
std::string QuoteArgument(const std::string& argument);
// A folder or file by the same rule, whose raw text between the quotes still
// names it, for a program that reads its command line whole (the game):
// nothing doubles, as the path ends in no backslash. A trailing backslash is
// trimmed, which names the same folder, and a drive's root "D:\" becomes
// "D:\.". No Windows path holds a quote; callers refuse one first, and here
// it would be escaped as in text.
std::string QuotePathArgument(const std::string& path);

// The path as a program that reads its command line in the ANSI code page
// (GetCommandLineA) receives it intact: as it is when the code page holds
// it, else by its short (8.3) form where the volume gives one that the code
// page holds. Parts not made yet keep their names, which the code page must
// then hold. Empty text when there is no such form.
std::string AnsiCommandLinePath(const std::string& path);
