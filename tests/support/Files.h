#pragma once
#include "WideText.h"
#include <windows.h>
#include <map>
#include <string>
#include <vector>

// The tests' own file helpers, on raw Win32 calls so that checks do not go
// through the code under test. Paths are UTF-8 and may be longer than
// MAX_PATH. A helper that cannot do its work throws std::runtime_error, which
// fails the test that called it.
namespace testfiles {

using testtext::Narrow;
using testtext::Widen;

// The full path with the "\\?\" prefix.
std::wstring Extended(const std::string& path);

// Writes the bytes, creating missing folders.
void WriteBytes(const std::string& path, const std::string& bytes);
// A copy of the file, folders created; an older file at to is replaced.
void Copy(const std::string& from, const std::string& to);
// The file's bytes; "<missing>" when it cannot be opened.
std::string ReadBytes(const std::string& path);
// The file's text without its byte-order mark and with LF line ends.
std::string PlainText(const std::string& path);
// A file or a folder.
bool Exists(const std::string& path);
DWORD Attributes(const std::string& path);
// Creates the folder and every missing parent.
void MakeFolders(const std::string& path);
// Writes the bytes as WriteBytes does and dates the file that many minutes
// back; gives the path again.
std::string WriteBytesMinutesAgo(const std::string& path, const std::string& bytes, int minutes);
// Names in a folder, "." and ".." left out.
std::vector<std::string> List(const std::string& folder);
// Every file under a folder, by its path relative to it, with its bytes;
// folders are not listed.
using Snapshot = std::map<std::string, std::string>;
Snapshot TakeSnapshot(const std::string& folder);
// The folder as Proton's steam.exe names a folder of the Unix side: on
// Wine's Z: drive, which maps the Unix root. Empty where no Wine runs.
std::string OnUnixDrive(const std::string& folder);
// The path as the Unix side names it; empty where no Wine runs.
std::string UnixPath(const std::string& path);
// Starts a program of the Unix side by its Unix path, with a Windows command
// line. Wine may report it ended before it ran, or not at all: a caller waits
// for what the program makes. False where it could not be started.
bool RunUnixProgram(const std::string& commandLine);
// True when the program runs under Wine.
bool UnderWine();
// The folder of the running test program, which holds korvanta.exe,
// stubgame.exe and the shipped KorvantaLanguages.ini.
std::string ProgramFolder();

// A fresh folder under the system's temporary folder (or under parent), with
// a name no other test program running in the prefix uses. Removed with
// everything in it on destruction, unless KORVANTA_TEST_KEEP is set.
class TempFolder {
  public:
    explicit TempFolder(const std::string& label = "", const std::string& parent = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

// A symbolic link made for a test, and removed again when it goes (before
// the folder that holds it). Wine 8's CreateSymbolicLinkW reports success
// but makes nothing; there the system's ln makes a Unix link. Wine marks a
// Unix link to a folder as a reparse point, but shows a link to a file as
// the file itself, and a delete through its name removes the target: such a
// link is removed by moving a file over it. Windows makes its own link where
// the user may. The target must exist while the link is made.
class SymbolicLink {
  public:
    // target: a full path, or one relative to the link's folder.
    SymbolicLink(const std::string& path, const std::string& target, bool folder = false);
    ~SymbolicLink();
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;

    // False when no link could be made.
    bool Made() const { return made_; }

  private:
    std::string path_;
    bool folder_ = false, made_ = false;
};

} // namespace testfiles
