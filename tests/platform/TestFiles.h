#pragma once
#include "WideText.h"
#include <windows.h>
#include <string>
#include <vector>

// Test-side file helpers on raw Win32 calls, so checks do not go through the
// code under test. Paths are UTF-8; long ones work through the "\\?\" prefix.
namespace testfiles {

using testtext::Narrow;
using testtext::Widen;
// An absolute path with the "\\?\" prefix.
std::wstring Extended(const std::string& path);

void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes; "<missing>" when it cannot be opened.
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);
DWORD Attributes(const std::string& path);
// Names in a folder, "." and ".." left out.
std::vector<std::string> List(const std::string& folder);

// A fresh folder under the system's temporary folder, with a random name so
// test programs running side by side in one prefix never meet. Removed with
// everything in it on destruction.
class TempFolder {
  public:
    explicit TempFolder(const std::string& suffix = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

} // namespace testfiles
