/*
 * Checks the spin edit, an edit with an up-down control whose value stays between a minimum and a
 * maximum. Values set from code are clamped at once, in the text and in the up-down's position
 * alike. Text put into the edit is read as it stands, and any text that is not a signed decimal
 * int, spaces around it aside, reads as 0. The arrow keys step within the range, and the typed
 * value is clamped when the edit loses the focus.
 */
#include "UiTest.h"
#include "platform/Text.h"
#include "ui/TCSpinEdit.h"
#include "ui/TGroupBox.h"
#include <climits>
#include <commctrl.h>

namespace {

TEST_F(UiTest, SpinEditClampsValuesSetToItsRange) {
    TForm& form = NewForm();
    // Range 0 to 65536, starting at 4.
    TCSpinEdit spin(form, "seTest", {8, 8, 72, 21}, 0, 65536, 4);
    EXPECT_EQ(spin.Value(), 4);
    EXPECT_EQ(spin.Text(), "4");
    struct Case {
        int set, value;
    } cases[] = {{5, 5},         {0, 0},  {65536, 65536}, {65535, 65535},
                 {65537, 65536}, {-1, 0}, {INT_MIN, 0},   {INT_MAX, 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        spin.SetValue(c.set);
        EXPECT_EQ(spin.Value(), c.value);
        EXPECT_EQ(spin.Text(), std::to_string(c.value));
        // 65536 is beyond the 16 bits that UDM_GETPOS reports, so the 32-bit message is used.
        EXPECT_EQ(SendMessageW(spin.UpDown(), UDM_GETPOS32, 0, 0), c.value);
    }
    EXPECT_EQ(spin.MinValue(), 0);
    EXPECT_EQ(spin.MaxValue(), 65536);

    // A start of 500 above the maximum of 100 is clamped like any set value.
    TCSpinEdit start(form, "seStart", {8, 40, 72, 21}, 0, 100, 500);
    EXPECT_EQ(start.Value(), 100);
}

TEST_F(UiTest, SpinEditReadsItsTextAndTextThatIsNoNumberAsZero) {
    TForm& form = NewForm();
    TCSpinEdit spin(form, "seTest", {8, 8, 72, 21}, 0, 65536, 4);
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"+3", 3},
        {"0", 0},
        {"-5", -5},
        // Typed numbers are read as they stand; leaving the edit clamps them.
        {"99999", 99999},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1e3", 0},
        {"0x10", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"1 000", 0},
        {"99999999999", 0},
        {"１２", 0},
    };
    // The cases include 99999999999, which exceeds int and reads as 0 rather than being clamped,
    // and fullwidth digits, which are not accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Writing the window text goes round SetValue, as typing does, so Value returns the raw
        // number without clamping.
        SetWindowTextW(spin.Handle(), Utf8ToWide(c.text).c_str());
        EXPECT_EQ(spin.Value(), c.value);
    }
}

TEST_F(UiTest, SpinEditArrowsStepWithinTheRangeAndLeavingTheEditClampsTypedText) {
    TForm& form = NewForm();
    TGroupBox group(form, "gbAutosave", {3, 3, 200, 70}, "Autosave");
    // Placed in a group box, so the edit's notifications go to the group, not the form.
    TCSpinEdit spin(group, "seTest", {8, 8, 72, 21}, 0, 65536, 5);

    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin.Value(), 6);
    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(spin.Value(), 4);

    spin.SetValue(65536);
    // At the maximum of 65536, Up leaves both the value and the text unchanged.
    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin.Value(), 65536);
    EXPECT_EQ(spin.Text(), "65536");
    spin.SetValue(0);
    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(spin.Value(), 0);

    struct Case {
        const wchar_t* typed;
        const char* after;
    } cases[] = {{L"70000", "65536"}, {L"abc", "0"}, {L"", "0"}, {L"123", "123"}, {L" 42", "42"}};
    for (const Case& c : cases) {
        SetWindowTextW(spin.Handle(), c.typed);
        // The EN_KILLFOCUS the edit would send to its parent, the group box. For example, 70000
        // then becomes 65536, "abc" and empty text become 0, and " 42" loses its space.
        SendMessageW(group.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(spin.Handle()), EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(spin.Handle()));
        EXPECT_EQ(spin.Text(), c.after);
    }
}

} // namespace
