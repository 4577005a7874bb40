#pragma once
#include <functional>
#include <string>

// The system's open-file dialog. Filter is "Description|pattern|..."; the
// first entry is in force when it opens.
class TOpenDialog {
  public:
    explicit TOpenDialog(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::string Filter;
    std::string FileName;
    std::string Title;
    // True when the user picked a file; FileName then holds its full path.
    bool Execute();
    // When set, Execute asks this instead of showing the dialog (tests).
    static std::function<bool(TOpenDialog& dialog)> ExecuteHook;
};
