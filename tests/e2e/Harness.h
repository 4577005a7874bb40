#pragma once
#include "support/Files.h"
#include <windows.h>
#include <string>
#include <vector>

// Drives the real korvanta.exe from outside, as a user would: a temporary
// installation, its windows found by their "Name" property, messages sent
// across the process boundary, and the files it leaves behind.
namespace e2e {

using testtext::Narrow;
using testtext::Widen;

// Files and temporary folders are the tests' shared ones.
using testfiles::Exists;
using testfiles::MakeFolders;
using testfiles::ProgramFolder;
using testfiles::ReadBytes;
using testfiles::TempFolder;
using testfiles::WriteBytes;
using testfiles::WriteBytesMinutesAgo;

// What a message box shows.
struct MessageBoxInfo {
    HWND Window = nullptr;
    std::string Title;
    std::string Text;
};

// One running korvanta.exe.
class Korvanta {
  public:
    Korvanta() = default;
    ~Korvanta(); // ends the process if it still runs
    Korvanta(const Korvanta&) = delete;
    Korvanta& operator=(const Korvanta&) = delete;

    // Starts exe with the arguments (each quoted), in its own folder.
    void Start(const std::string& exe, const std::vector<std::string>& arguments);
    // Waits until the form of that name is visible; throws on timeout.
    HWND WaitForForm(const std::string& name);
    // The form of that name, shown or hidden, or nullptr.
    HWND Form(const std::string& name) const;
    // A control of the form by name, searched through every level; throws when missing.
    HWND Control(HWND form, const std::string& name) const;
    HWND Control(const std::string& form, const std::string& name) const;

    bool Running() const;
    // Waits for the process to end; false on timeout.
    bool WaitForExit(DWORD milliseconds = 30000);
    DWORD ExitCode() const;

    // The first visible message box of the process, waiting up to the timeout.
    bool WaitForMessageBox(MessageBoxInfo& box, DWORD milliseconds = 30000) const;
    // Presses the message box's first button and waits until the box is gone;
    // a Sync after it then waits for the code that asked.
    void Answer(const MessageBoxInfo& box);
    // Presses the button of that id (IDYES, IDNO, IDOK...); throws when the box has none.
    void Answer(const MessageBoxInfo& box, int button);

    // Returns once the window's thread has handled everything sent to it before.
    void Sync(HWND window) const;

  private:
    PROCESS_INFORMATION process_{};
};

// Reading a control's state.
std::string Text(HWND window);
std::vector<std::string> Items(HWND combo);
int Selected(HWND combo);
bool Checked(HWND button);
bool Enabled(HWND window);
bool Visible(HWND window);
std::string ClassName(HWND window);
// The window's "Name" property, empty when it has none.
std::string WindowName(HWND window);

// Acting on a control as a user does. Each returns once the control's window
// has handled the action (or entered a modal loop because of it).
void Click(HWND button);
void Choose(HWND combo, int index);
void Type(HWND edit, const std::string& text);
void CloseBox(HWND form);
// A key pressed in the window, such as an open menu (which takes the keys
// of its whole thread); posted, as the keyboard's input is.
void PressKey(HWND window, WPARAM key);
// Waits until the window is destroyed, as a menu or a message box is before
// the code that opened it goes on (hidden is too soon); false on timeout.
bool WaitUntilGone(HWND window);

// Tab controls hold their titles in the other process; these read and pick
// them through memory placed in that process.
std::string TabText(HWND tabs, int index);
void ChooseTab(HWND tabs, int index);

} // namespace e2e
