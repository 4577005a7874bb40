#pragma once
#include <string>

// A shell link (.lnk file): what it starts, with which arguments, where, and
// the icon it shows. Paths are UTF-8.
class TShellLink {
  public:
    std::string Target;
    std::string Arguments;
    std::string WorkingDirectory;
    std::string IconPath;
    int IconIndex = 0;

    // Writes the link to path, replacing a file there. Throws Exception
    // "Unable to create the shortcut <path>: <reason>".
    void SaveToFile(const std::string& path) const;
    // Throws Exception "Unable to read the shortcut <path>: <reason>".
    static TShellLink LoadFromFile(const std::string& path);
};
