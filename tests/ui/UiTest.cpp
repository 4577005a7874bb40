/*
 * Fixture helpers shared by the UI tests. SetUp prepares the application and routes every message
 * it would show into messages, and TearDown has it forget its forms. NewForm hands a form to the
 * application and returns a reference to it. The other helpers read a window's Name property, text
 * and place in its parent, or act on a button or combo box as a user would.
 */
#include "UiTest.h"
#include "platform/Text.h"
#include <memory>

void UiTest::SetUp() {
    Application->Initialize();
    Application->Title = "UiTests";
    messages.clear();
    // Captures this, so TearDown clears the hook before the fixture goes away.
    Application->MessageHook = [this](const std::string& text) { messages.push_back(text); };
}

void UiTest::TearDown() {
    Application->Forget();
    Application->MessageHook = nullptr;
}

TForm& UiTest::NewForm(const std::string& name, int width, int height) {
    auto form = std::make_unique<TForm>(name, name, width, height, TBorderStyle::Single);
    TForm& ref = *form;
    // The application takes ownership, and the reference is all the test keeps.
    Application->Adopt(std::move(form));
    return ref;
}

std::string UiTest::NameOf(HWND hwnd) {
    // The Name property holds a global atom; a zero handle means the window has none.
    auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, L"Name")));
    if (!atom)
        return "<no Name>";
    wchar_t buffer[256];
    // n is the count copied, so no trailing nulls enter the string; longer names are cut at 255
    // characters.
    UINT n = GlobalGetAtomNameW(atom, buffer, 256);
    return WideToUtf8(std::wstring(buffer, n));
}

std::string UiTest::WindowText(HWND hwnd) {
    wchar_t buffer[1024];
    int n = GetWindowTextW(hwnd, buffer, 1024);
    return WideToUtf8(std::wstring(buffer, static_cast<size_t>(n)));
}

RECT UiTest::RectInParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // Maps the rectangle's two corners from screen to parent coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void UiTest::Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

void UiTest::ChooseFromList(HWND combo, int index) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    SendMessageW(info.hwndList, LB_SETCURSEL, index, 0);
    // Setting the list's selection sends no notification, so CBN_SELCHANGE goes to the combo's
    // parent by hand, with the combo's id, as a user's choice would.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}
