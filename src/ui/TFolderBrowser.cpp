/*
 * Shows the shell's folder picker, opened at Folder when that folder exists. When the user chooses
 * a folder, its file-system path is stored back into Folder as UTF-8. When ExecuteHook is set, it
 * replaces the whole dialog and its return value is Execute's. Cancelling returns false and leaves
 * Folder unchanged; any other failing step throws an Exception naming that step.
 */
#include "ui/TFolderBrowser.h"
#include "ui/TApplication.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/TComPtr.h"
#include "platform/Text.h"
#include <windows.h>
#include <shobjidl.h>
#include <memory>

std::function<bool(TFolderBrowser& browser)> TFolderBrowser::ExecuteHook;

namespace {

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr))
        throw Exception(std::string("Unable to ") + what + ": " + HResultMessage(hr));
}

} // namespace

bool TFolderBrowser::Execute() {
    if (ExecuteHook)
        return ExecuteHook(*this);

    // Comes before CoCreateInstance, which fails on a thread where COM has not been initialized.
    Application->InitializeOle();
    TComPtr<IFileOpenDialog> dialog;
    // __uuidof rather than libuuid's IID_ and CLSID_, which bring in every GUID.
    Check(CoCreateInstance(__uuidof(FileOpenDialog), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFileOpenDialog),
                           reinterpret_cast<void**>(dialog.Receive())),
          "open the folder picker");
    FILEOPENDIALOGOPTIONS options = 0;
    // The current options are read and extended, so the picker's default options are kept.
    Check(dialog->GetOptions(&options), "set up the folder picker");
    Check(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST),
          "set up the folder picker");
    if (!Title.empty())
        Check(dialog->SetTitle(Utf8ToWide(Title).c_str()), "set up the folder picker");
    const std::wstring start = Utf8ToWide(Folder);
    if (!start.empty() && DirectoryExists(Folder)) {
        TComPtr<IShellItem> item;
        // A folder the shell cannot parse simply opens the picker elsewhere.
        if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, __uuidof(IShellItem),
                                                  reinterpret_cast<void**>(item.Receive()))))
            dialog->SetFolder(item.Get());
    }
    // The active window becomes the dialog's owner. The user's cancel comes back as
    // ERROR_CANCELLED, which is handled apart from real failures.
    HRESULT shown = dialog->Show(GetActiveWindow());
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return false;
    Check(shown, "show the folder picker");
    TComPtr<IShellItem> result;
    Check(dialog->GetResult(result.Receive()), "read the chosen folder");
    PWSTR path = nullptr;
    Check(result->GetDisplayName(SIGDN_FILESYSPATH, &path), "read the chosen folder");
    // Frees the shell's path buffer with CoTaskMemFree, even if the conversion below throws.
    const std::unique_ptr<wchar_t, void (*)(void*)> owned(path, CoTaskMemFree);
    Folder = WideToUtf8(path);
    return true;
}
