#include "platform/TShellLink.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/TComPtr.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

void Check(HRESULT hr, const std::string& failure) {
    if (FAILED(hr))
        throw Exception(failure + ": " + HResultMessage(hr));
}

TComPtr<IShellLinkW> NewLink(const std::string& failure) {
    TComPtr<IShellLinkW> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void**>(link.Receive())),
          failure);
    return link;
}

TComPtr<IPersistFile> FileOf(const TComPtr<IShellLinkW>& link, const std::string& failure) {
    TComPtr<IPersistFile> file = link.As<IPersistFile>(IID_IPersistFile);
    if (!file)
        throw Exception(failure + ": " + HResultMessage(E_NOINTERFACE));
    return file;
}

// The link keeps at most this many characters in each of its strings.
constexpr int kLinkText = 32768;

} // namespace

void TShellLink::SaveToFile(const std::string& path) const {
    const std::string failure = "Unable to create the shortcut " + path;
    TComScope com;
    TComPtr<IShellLinkW> link = NewLink(failure);
    Check(link->SetPath(Utf8ToWide(Target).c_str()), failure);
    Check(link->SetArguments(Utf8ToWide(Arguments).c_str()), failure);
    Check(link->SetWorkingDirectory(Utf8ToWide(WorkingDirectory).c_str()), failure);
    Check(link->SetIconLocation(Utf8ToWide(IconPath).c_str(), IconIndex), failure);
    Check(FileOf(link, failure)->Save(WidePath(path).c_str(), TRUE), failure);
}

TShellLink TShellLink::LoadFromFile(const std::string& path) {
    const std::string failure = "Unable to read the shortcut " + path;
    TComScope com;
    TComPtr<IShellLinkW> link = NewLink(failure);
    Check(FileOf(link, failure)->Load(WidePath(path).c_str(), STGM_READ), failure);
    std::wstring text(kLinkText, L'\0');
    auto take = [&text]() { return WideToUtf8(text.c_str()); };
    TShellLink result;
    // The raw path: the target as stored, not resolved against this machine.
    Check(link->GetPath(text.data(), kLinkText, nullptr, SLGP_RAWPATH), failure);
    result.Target = take();
    text.assign(kLinkText, L'\0');
    Check(link->GetArguments(text.data(), kLinkText), failure);
    result.Arguments = take();
    text.assign(kLinkText, L'\0');
    Check(link->GetWorkingDirectory(text.data(), kLinkText), failure);
    result.WorkingDirectory = take();
    text.assign(kLinkText, L'\0');
    Check(link->GetIconLocation(text.data(), kLinkText, &result.IconIndex), failure);
    result.IconPath = take();
    return result;
}
