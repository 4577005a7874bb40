#include "platform/TShellLink.h"
#include "platform/Exception.h"
#include "platform/PlatformText.h"
#include "platform/System.h"
#include "platform/TComPtr.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

// The message for a failed save or load: its key and English text, where %1
// is the link's path and %2 the system's reason.
struct Failure {
    const char* Key;
    const char* English;
    const std::string& Path;
};

[[noreturn]] void Fail(const Failure& failure, HRESULT hr) {
    throw Exception(PlatformText(failure.Key, failure.English, {failure.Path, HResultMessage(hr)}));
}

void Check(HRESULT hr, const Failure& failure) {
    if (FAILED(hr))
        Fail(failure, hr);
}

TComPtr<IShellLinkW> NewLink(const Failure& failure) {
    TComPtr<IShellLinkW> link;
    // __uuidof, not IID_ and CLSID_: those come from libuuid, whose one
    // object holds every GUID of the system (34 KB of the exe).
    Check(CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                           reinterpret_cast<void**>(link.Receive())),
          failure);
    return link;
}

TComPtr<IPersistFile> FileOf(const TComPtr<IShellLinkW>& link, const Failure& failure) {
    TComPtr<IPersistFile> file = link.As<IPersistFile>(__uuidof(IPersistFile));
    if (!file)
        Fail(failure, E_NOINTERFACE);
    return file;
}

// The link keeps at most this many characters in each of its strings.
constexpr int kLinkText = 32768;

} // namespace

void TShellLink::SaveToFile(const std::string& path) const {
    const Failure failure{"ShortcutCreateFailed", "Unable to create the shortcut %1: %2", path};
    TComScope com;
    TComPtr<IShellLinkW> link = NewLink(failure);
    Check(link->SetPath(Utf8ToWide(Target).c_str()), failure);
    Check(link->SetArguments(Utf8ToWide(Arguments).c_str()), failure);
    Check(link->SetWorkingDirectory(Utf8ToWide(WorkingDirectory).c_str()), failure);
    Check(link->SetIconLocation(Utf8ToWide(IconPath).c_str(), IconIndex), failure);
    Check(FileOf(link, failure)->Save(WidePath(path).c_str(), TRUE), failure);
}

TShellLink TShellLink::LoadFromFile(const std::string& path) {
    const Failure failure{"ShortcutReadFailed", "Unable to read the shortcut %1: %2", path};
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
