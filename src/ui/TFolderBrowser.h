#pragma once
#include <functional>
#include <string>

// The system's modern folder picker (IFileOpenDialog, FOS_PICKFOLDERS).
class TFolderBrowser {
  public:
    explicit TFolderBrowser(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::string Folder; // opens here; the chosen folder's full path after Execute
    std::string Title;
    bool Execute();
    static std::function<bool(TFolderBrowser& browser)> ExecuteHook;
};
