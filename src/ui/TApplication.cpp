#include "ui/TApplication.h"
#include "platform/Exception.h"
#include "platform/PlatformText.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TDpi.h"
#include "ui/TToolTip.h"
#include <commctrl.h>
#include <ole2.h>

namespace {

TApplication application;

bool IsForm(HWND hwnd) {
    wchar_t name[16];
    return GetClassNameW(hwnd, name, 16) &&
           CompareStringOrdinal(name, -1, L"KorvantaForm", -1, FALSE) == CSTR_EQUAL;
}

// Tab and the arrow keys move between controls as in a dialog. Enter and
// Escape come back as IDOK and IDCANCEL without a control, which the forms
// ignore: there is no default or cancel button. Tooltips see the mouse here.
void Deliver(MSG& msg) {
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    HWND root = key && msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && IsForm(root) && IsDialogMessageW(root, &msg))
        return;
    TToolTip::Relay(msg);
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

} // namespace

TApplication* Application = &application;

void TApplication::Initialize() {
    static bool initialized = false;
    if (initialized)
        return;
    TDpi::MakeProcessAware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    initialized = true;
}

void TApplication::InitializeOle() {
    static bool initialized = false;
    if (initialized)
        return;
    const HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr))
        throw Exception("Unable to initialise COM: " + HResultMessage(hr));
    initialized = true;
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    mainForm_->Show();
    MSG msg;
    while (!terminated_) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            terminated_ = true;
            break;
        }
        Deliver(msg);
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            break;
        }
        Deliver(msg);
    }
}

// The loop checks the flag after each message, so the running handler ends
// first. The posted message wakes a loop that waits for input.
void TApplication::Terminate() {
    terminated_ = true;
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

void TApplication::ShowException(const std::exception& e) {
    if (dynamic_cast<const EAbort*>(&e))
        return;
    if (!*e.what()) {
        ShowUnexpected();
        return;
    }
    MessageBox(e.what(), MB_ICONERROR);
}

void TApplication::ShowUnexpected() {
    MessageBox(PlatformText("UnexpectedError", "An unexpected error stopped this action. Korvanta goes on; "
                                               "check that the game folder and the settings files are as "
                                               "you expect."),
               MB_ICONERROR);
}

void TApplication::MessageBox(const std::string& text, UINT icon) {
    if (MessageHook) {
        MessageHook(text);
        return;
    }
    HWND owner = GetActiveWindow();
    ::MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(Title).c_str(),
                  MB_OK | icon | (owner ? 0 : MB_TASKMODAL));
}

bool TApplication::Ask(const std::string& text) {
    if (QuestionHook)
        return QuestionHook(text);
    HWND owner = GetActiveWindow();
    return ::MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(Title).c_str(),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | (owner ? 0 : MB_TASKMODAL)) == IDYES;
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (!mainForm_)
        mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

// Forms a program still holds at exit go as Forget takes them.
TApplication::~TApplication() {
    Forget();
}

void TApplication::Forget() {
    // Newest first, the reverse of their adoption: a later form may refer to an earlier one.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    terminated_ = false;
}

void ShowMessage(const std::string& text) {
    Application->MessageBox(text, 0);
}

void Dispatch(const TNotifyEvent& handler, TControl* sender) {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const std::exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowUnexpected();
    }
}
