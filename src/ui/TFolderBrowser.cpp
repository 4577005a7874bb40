#include "ui/TFolderBrowser.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include <windows.h>
#include <shobjidl.h>
#include <cstdio>

std::function<bool(TFolderBrowser& browser)> TFolderBrowser::ExecuteHook;

namespace {

// Owns one COM interface pointer.
template <class T> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_)
            p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    T** Out() { return &p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(hr));
        throw Exception(std::string("Unable to ") + what + " (error 0x" + code + ")");
    }
}

} // namespace

bool TFolderBrowser::Execute() {
    if (ExecuteHook)
        return ExecuteHook(*this);

    ComPtr<IFileOpenDialog> dialog;
    Check(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                           reinterpret_cast<void**>(dialog.Out())),
          "open the folder picker");
    FILEOPENDIALOGOPTIONS options = 0;
    Check(dialog->GetOptions(&options), "set up the folder picker");
    Check(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST),
          "set up the folder picker");
    if (!Title.empty())
        Check(dialog->SetTitle(Utf8ToWide(Title).c_str()), "set up the folder picker");
    const std::wstring start = Utf8ToWide(Folder);
    if (!start.empty() && DirectoryExists(Folder)) {
        ComPtr<IShellItem> item;
        // A folder the shell cannot parse simply opens the picker elsewhere.
        if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(item.Out()))))
            dialog->SetFolder(item.Get());
    }
    HRESULT shown = dialog->Show(GetActiveWindow());
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return false;
    Check(shown, "show the folder picker");
    ComPtr<IShellItem> result;
    Check(dialog->GetResult(result.Out()), "read the chosen folder");
    PWSTR path = nullptr;
    Check(result->GetDisplayName(SIGDN_FILESYSPATH, &path), "read the chosen folder");
    Folder = WideToUtf8(path);
    CoTaskMemFree(path);
    return true;
}
