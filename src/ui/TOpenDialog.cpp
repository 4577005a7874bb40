#include "ui/TOpenDialog.h"
#include "ui/TApplication.h"
#include "ui/SystemLibrary.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <algorithm>
#include <vector>

std::function<bool(TOpenDialog& dialog)> TOpenDialog::ExecuteHook;

namespace {

// "Description|pattern|..." becomes the dialog's list of pairs, each part
// ended by a null and the whole by a second one.
std::wstring FilterList(const std::string& filter) {
    std::wstring list = Utf8ToWide(filter);
    for (wchar_t& c : list)
        if (c == L'|')
            c = L'\0';
    list.push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

// The dialog's library is loaded when a dialog first opens, not with the
// program: under Wine, loading it and what it pulls in (the print spooler
// among them) is a noticeable part of every start.
struct CommonDialogs {
    BOOL(WINAPI* GetOpenFileName)(LPOPENFILENAMEW) = nullptr;
    DWORD(WINAPI* ExtendedError)() = nullptr;
};

const CommonDialogs& LoadCommonDialogs() {
    static const CommonDialogs dialogs = [] {
        CommonDialogs d;
        const HMODULE dll = LoadSystemLibrary(L"comdlg32.dll");
        FindFunction(dll, "GetOpenFileNameW", d.GetOpenFileName);
        FindFunction(dll, "CommDlgExtendedError", d.ExtendedError);
        return d;
    }();
    if (!dialogs.GetOpenFileName || !dialogs.ExtendedError)
        throw Exception("Unable to show the file dialog: comdlg32.dll cannot be loaded");
    return dialogs;
}

} // namespace

bool TOpenDialog::Execute() {
    if (ExecuteHook)
        return ExecuteHook(*this);

    Application->InitializeOle();
    const CommonDialogs& dialogs = LoadCommonDialogs();
    const std::wstring filter = FilterList(Filter);
    const std::wstring title = Utf8ToWide(Title);
    // Room for long paths, beyond MAX_PATH.
    std::vector<wchar_t> file(32768, L'\0');
    auto run = [&](const std::wstring& initial) {
        std::fill(file.begin(), file.end(), L'\0');
        initial.copy(file.data(), std::min(initial.size(), file.size() - 1));
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = GetActiveWindow();
        ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(file.size());
        ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
        ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
        return dialogs.GetOpenFileName(&ofn) != FALSE;
    };
    if (run(Utf8ToWide(FileName))) {
        FileName = WideToUtf8(file.data());
        return true;
    }
    DWORD error = dialogs.ExtendedError();
    // A file name the dialog cannot start from: open it without one.
    if (error == FNERR_INVALIDFILENAME) {
        if (run(std::wstring())) {
            FileName = WideToUtf8(file.data());
            return true;
        }
        error = dialogs.ExtendedError();
    }
    if (error != 0)
        throw Exception("Unable to show the file dialog (error " + std::to_string(error) + ")");
    return false;
}
