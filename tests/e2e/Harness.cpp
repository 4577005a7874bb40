/*
 * Drives a running launcher from outside its process for the end-to-end tests. Korvanta starts the
 * executable and owns its handles. It finds forms and controls by the atom stored in each window's
 * "Name" property, and detects and answers message boxes by polling the process's top-level
 * windows. The free helpers read controls with SendWait, which throws after kTimeout instead of
 * hanging. They act through Act, which does not wait for the handler, so a modal box opened by a
 * handler can still be seen and answered. Tab-control messages that take a pointer use
 * RemoteMemory in the launcher's process.
 */
#include "e2e/Harness.h"
#include "QuoteArgument.h"
#include <commctrl.h>
#include <stdexcept>

namespace e2e {

namespace {

// Generous: a cold Wine process takes about a second, a loaded machine more.
constexpr DWORD kTimeout = 30000;
// Polling loops add kPoll per round, so a wait stops after about kTimeout plus the time spent in
// each round.
constexpr DWORD kPoll = 20;

// pid stays 0 if the window is no longer valid.
DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Includes hidden windows and message boxes. The callback returns TRUE to go through every
// top-level window.
std::vector<HWND> TopLevelWindows(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (ProcessOf(h) == s->pid)
                s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// EnumChildWindows visits all descendants, not only direct children.
std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Throws when the window does not answer within kTimeout or the send fails.
LRESULT SendWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kTimeout, &result))
        throw std::runtime_error("no answer from window (message " + std::to_string(message) + ")");
    return static_cast<LRESULT>(result);
}

// Sent messages are handled in order, before posted ones; a notify message
// does not wait for its handler, so a handler that opens a modal box cannot
// block the test. The WM_NULL after it returns once the action was handled.
void Act(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!SendNotifyMessageW(window, message, wParam, lParam))
        throw std::runtime_error("cannot send to window");
    DWORD_PTR ignored = 0;
    // Its result is ignored: a timeout here is not reported.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeout, &ignored);
}

// Memory inside another process, for messages whose argument is a pointer
// the system does not carry across.
class RemoteMemory {
  public:
    // size_ is stored, while the free below passes 0, as MEM_RELEASE requires.
    RemoteMemory(HWND window, size_t size) : size_(size) {
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(window));
        if (!process_)
            throw std::runtime_error("cannot open the program's process");
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        // The handle is closed here because a throwing constructor runs no destructor.
        if (!address_) {
            CloseHandle(process_);
            throw std::runtime_error("cannot place memory in the program's process");
        }
    }
    ~RemoteMemory() {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    // Copies would free the same memory and close the same handle twice.
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    char* Address() const { return static_cast<char*>(address_); }
    void Write(size_t offset, const void* data, size_t size) {
        SIZE_T done = 0;
        if (!WriteProcessMemory(process_, Address() + offset, data, size, &done) || done != size)
            throw std::runtime_error("cannot write the program's memory");
    }
    void Read(size_t offset, void* data, size_t size) const {
        SIZE_T done = 0;
        if (!ReadProcessMemory(process_, Address() + offset, data, size, &done) || done != size)
            throw std::runtime_error("cannot read the program's memory");
    }

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

} // namespace

// hProcess is null when Start never succeeded. A process still running is killed and awaited
// before both handles are closed.
Korvanta::~Korvanta() {
    if (process_.hProcess) {
        if (Running()) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, kTimeout);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
}

void Korvanta::Start(const std::string& exe, const std::vector<std::string>& arguments) {
    std::wstring wideExe = Widen(exe);
    std::wstring line = testcmd::QuoteArgument(wideExe);
    for (const auto& argument : arguments)
        line += L" " + testcmd::QuoteArgument(Widen(argument));
    // The program runs in its executable's folder. A path without a backslash gives npos and keeps
    // the whole path.
    std::wstring folder = wideExe.substr(0, wideExe.find_last_of(L'\\'));
    // The stub game answers no box of its own; it inherits this.
    SetEnvironmentVariableW(L"KORVANTA_STUB_QUIET", L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(wideExe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process_))
        throw std::runtime_error("cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")");
    // Waits until the launcher is idle for input or kTimeout passes. The result is not checked.
    WaitForInputIdle(process_.hProcess, kTimeout);
}

// Returns the first top-level window with that name, visible or not, or nullptr.
HWND Korvanta::Form(const std::string& name) const {
    for (HWND window : TopLevelWindows(process_.dwProcessId))
        if (WindowName(window) == name)
            return window;
    return nullptr;
}

// Each round fails early if a message box appeared instead or the process ended.
HWND Korvanta::WaitForForm(const std::string& name) {
    for (DWORD waited = 0; waited < kTimeout; waited += kPoll) {
        HWND form = Form(name);
        if (form && IsWindowVisible(form)) {
            Sync(form);
            return form;
        }
        MessageBoxInfo box;
        if (WaitForMessageBox(box, 0))
            throw std::runtime_error("a message box instead of " + name + ": " + box.Text);
        if (!Running())
            throw std::runtime_error("the program ended before showing " + name + ", exit code " +
                                     std::to_string(ExitCode()));
        Sleep(kPoll);
    }
    throw std::runtime_error(name + " did not show");
}

HWND Korvanta::Control(HWND form, const std::string& name) const {
    if (!form)
        throw std::runtime_error("no form to look for " + name + " in");
    for (HWND child : Descendants(form))
        if (WindowName(child) == name)
            return child;
    throw std::runtime_error("no control named " + name);
}

HWND Korvanta::Control(const std::string& form, const std::string& name) const {
    return Control(Form(form), name);
}

// True while the process handle is not signalled.
bool Korvanta::Running() const {
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Korvanta::WaitForExit(DWORD milliseconds) {
    return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD Korvanta::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

// Message boxes are windows of the system dialog class "#32770". The first visible one is
// returned, its non-empty static texts joined by "\n". With 0 ms the windows are checked once
// only.
bool Korvanta::WaitForMessageBox(MessageBoxInfo& box, DWORD milliseconds) const {
    for (DWORD waited = 0;; waited += kPoll) {
        for (HWND window : TopLevelWindows(process_.dwProcessId)) {
            if (ClassName(window) != "#32770" || !IsWindowVisible(window))
                continue;
            box.Window = window;
            box.Title = Text(window);
            box.Text.clear();
            for (HWND child : Descendants(window)) {
                if (ClassName(child) != "Static")
                    continue;
                std::string text = Text(child);
                if (text.empty())
                    continue;
                if (!box.Text.empty())
                    box.Text += "\n";
                box.Text += text;
            }
            return true;
        }
        if (waited >= milliseconds)
            return false;
        Sleep(kPoll);
    }
}

namespace {
// Clicks and then waits until the box window is destroyed.
void Press(HWND button, HWND box) {
    Click(button);
    // The click's WM_NULL can be handled in the box's own loop, before the box
    // returns to the code that asked.
    if (!WaitUntilGone(box))
        throw std::runtime_error("the message box stayed open after its answer");
}
} // namespace

// Presses the first button in child order.
void Korvanta::Answer(const MessageBoxInfo& box) {
    for (HWND child : Descendants(box.Window))
        if (ClassName(child) == "Button") {
            Press(child, box.Window);
            return;
        }
    throw std::runtime_error("the message box has no button");
}

// Finds the button by its control id.
void Korvanta::Answer(const MessageBoxInfo& box, int button) {
    for (HWND child : Descendants(box.Window))
        if (ClassName(child) == "Button" && GetDlgCtrlID(child) == button) {
            Press(child, box.Window);
            return;
        }
    throw std::runtime_error("the message box has no button " + std::to_string(button));
}

void Korvanta::Sync(HWND window) const {
    SendWait(window, WM_NULL, 0, 0);
}

// The buffer has length + 1 for the NUL. It is cut to the smaller of the copied and reported
// lengths in case the text changed between the two messages.
std::string Text(HWND window) {
    auto length = static_cast<size_t>(SendWait(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    auto n =
        static_cast<size_t>(SendWait(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(n < length ? n : length);
    return Narrow(text);
}

// CB_ERR is negative, so a failed length read throws.
std::vector<std::string> Items(HWND combo) {
    std::vector<std::string> items;
    auto count = SendWait(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        auto length = SendWait(combo, CB_GETLBTEXTLEN, i, 0);
        if (length < 0)
            throw std::runtime_error("cannot read a list entry");
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        auto n = SendWait(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        // A negative result leaves the entry empty.
        item.resize(n < 0 ? 0 : static_cast<size_t>(n));
        items.push_back(Narrow(item));
    }
    return items;
}

int Selected(HWND combo) {
    return static_cast<int>(SendWait(combo, CB_GETCURSEL, 0, 0));
}

bool Checked(HWND button) {
    return SendWait(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(HWND window) {
    return IsWindowEnabled(window) != FALSE;
}

bool Visible(HWND window) {
    return IsWindowVisible(window) != FALSE;
}

std::string WindowName(HWND window) {
    // The property holds the atom itself as its handle value; 0 means the window has no name.
    auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(window, L"Name")));
    if (atom == 0)
        return {};
    wchar_t name[256];
    // Names longer than 255 characters are cut.
    UINT n = GlobalGetAtomNameW(atom, name, 256);
    return Narrow(std::wstring(name, n));
}

std::string ClassName(HWND window) {
    wchar_t name[256];
    int n = GetClassNameW(window, name, 256);
    return Narrow(std::wstring(name, n > 0 ? n : 0));
}

void Click(HWND button) {
    Act(button, BM_CLICK, 0, 0);
}

// CB_SETCURSEL alone sends no notification, so CBN_SELCHANGE is sent to the parent by hand.
void Choose(HWND combo, int index) {
    // A user's pick: the selection moves, then the owner hears of it.
    SendWait(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Act(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
        reinterpret_cast<LPARAM>(combo));
}

void Type(HWND edit, const std::string& text) {
    std::wstring wide = Widen(text);
    SendWait(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// Closes the form as its close box would.
void CloseBox(HWND form) {
    Act(form, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Returns true once the window is destroyed, or false after kTimeout.
bool WaitUntilGone(HWND window) {
    for (DWORD waited = 0; IsWindow(window); waited += kPoll) {
        if (waited >= kTimeout)
            return false;
        Sleep(kPoll);
    }
    return true;
}

void PressKey(HWND window, WPARAM key) {
    // 0xC0000000 sets the previous-state and transition bits that a key release carries.
    if (!PostMessageW(window, WM_KEYDOWN, key, 0) || !PostMessageW(window, WM_KEYUP, key, 0xC0000000))
        throw std::runtime_error("cannot press a key in the window");
}

std::string TabText(HWND tabs, int index) {
    constexpr size_t kChars = 256;
    // The TCITEMW and its text buffer share one block in the launcher's process. pszText points to
    // that block's remote address, just past the structure.
    RemoteMemory memory(tabs, sizeof(TCITEMW) + kChars * sizeof(wchar_t));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(TCITEMW));
    item.cchTextMax = kChars;
    memory.Write(0, &item, sizeof item);
    if (!SendWait(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(memory.Address())))
        throw std::runtime_error("no tab " + std::to_string(index));
    wchar_t text[kChars];
    memory.Read(sizeof(TCITEMW), text, sizeof text);
    // Forces an end in case the text filled the buffer.
    text[kChars - 1] = L'\0';
    return Narrow(text);
}

void ChooseTab(HWND tabs, int index) {
    RemoteMemory memory(tabs, sizeof(RECT));
    if (!SendWait(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(memory.Address())))
        throw std::runtime_error("no tab " + std::to_string(index));
    RECT rect;
    memory.Read(0, &rect, sizeof rect);
    // Clicks the middle of the tab's rectangle. MAKELPARAM puts x in the low word and y in the
    // high word.
    LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Act(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
    Act(tabs, WM_LBUTTONUP, 0, point);
}

} // namespace e2e
