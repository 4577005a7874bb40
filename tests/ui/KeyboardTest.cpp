#include "UiTest.h"
#include "support/Focus.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TSpeedButton.h"
#include <string>
#include <vector>

namespace {

// A key as the keyboard sends it to the control with the focus.
void Press(HWND focus, WPARAM key) {
    const wchar_t typed = key == VK_RETURN ? L'\r' : key == VK_ESCAPE ? 27 : key == VK_SPACE ? L' ' : 0;
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    if (typed)
        PostMessageW(focus, WM_CHAR, typed, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    Application->ProcessMessages();
}

} // namespace

// Picture buttons made tab stops come after the other controls, in the
// order they were made so, and Space and Enter each press the focused one.
TEST_F(UiTest, PictureButtonsAreReachedLastAndPressedFromTheKeyboard) {
    TForm& form = NewForm("frmMain", 468, 303);
    TComboBox profile(form, "cbProfile", {51, 5, 385, 21}, TComboBoxStyle::DropDownList);
    TSpeedButton save(form, "sbSaveProfile", {442, 4, 23, 22}, "Save profile");
    TCheckBox warlords(form, "chbWarlords", {389, 33, 71, 17}, "Warlords");
    TSpeedButton cancel(form, "sbCancel", {413, 279, 23, 22}, "Cancel");
    TSpeedButton start(form, "sbStart", {442, 279, 23, 22}, "Start the game");
    TSpeedButton untouched(form, "sbOther", {380, 279, 23, 22}, "Other");
    for (TSpeedButton* button : {&start, &cancel, &save})
        button->MakeTabStop();
    form.Show();
    // The stops the Tab key walks through, from the first, once round.
    HWND stop = GetNextDlgTabItem(form.Handle(), nullptr, FALSE);
    std::vector<std::string> order{NameOf(stop)};
    for (int i = 0; i < 5; ++i) {
        stop = GetNextDlgTabItem(form.Handle(), stop, FALSE);
        order.push_back(NameOf(stop));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"cbProfile", "chbWarlords", "sbStart", "sbCancel",
                                               "sbSaveProfile", "cbProfile"}));

    std::vector<std::string> pressed;
    for (TSpeedButton* button : {&start, &cancel, &save})
        button->OnClick = [&pressed](TControl* sender) { pressed.push_back(sender->Name()); };
    for (WPARAM key : {VK_SPACE, VK_RETURN}) {
        SCOPED_TRACE(key);
        pressed.clear();
        for (TSpeedButton* button : {&start, &cancel, &save}) {
            ASSERT_TRUE(testfocus::TakeFocus(button->Handle()));
            Press(button->Handle(), key);
        }
        EXPECT_EQ(pressed, (std::vector<std::string>{"sbStart", "sbCancel", "sbSaveProfile"}));
    }
}

// The focused button shows a mark that the same button without the focus lacks.
TEST_F(UiTest, AFocusedPictureButtonIsMarked) {
    TForm& form = NewForm();
    TSpeedButton button(form, "sbStart", {8, 8, 23, 22}, "Start the game");
    button.MakeTabStop();
    form.Show();
    auto paint = [&](UINT state) {
        const HDC screen = GetDC(nullptr);
        const HDC dc = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 23, 22);
        ReleaseDC(nullptr, screen);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button.Handle();
        item.hDC = dc;
        item.rcItem = {0, 0, 23, 22};
        button.DrawItem(item);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 23; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    };
    EXPECT_NE(paint(ODS_FOCUS), paint(0));
    EXPECT_EQ(paint(ODS_FOCUS | ODS_NOFOCUSRECT), paint(0));
}

// Esc closes a form that asks for it, running its close handler; a list
// that is dropped down takes the first Esc and only closes itself.
TEST_F(UiTest, EscapeClosesTheFormAfterADroppedListClosed) {
    TForm& form = NewForm("frmMain");
    form.EscapeCloses = true;
    TComboBox list(form, "cbLanguage", {8, 8, 150, 21}, TComboBoxStyle::DropDownList);
    list.Items().Assign({"English", "Russian"});
    list.SetItemIndex(0);
    int closes = 0;
    form.OnClose = [&](TControl*) { ++closes; };
    form.Show();
    ASSERT_TRUE(testfocus::TakeFocus(list.Handle()));
    SendMessageW(list.Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessageW(list.Handle(), CB_GETDROPPEDSTATE, 0, 0));
    Press(GetFocus(), VK_ESCAPE);
    EXPECT_FALSE(SendMessageW(list.Handle(), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    Press(GetFocus(), VK_ESCAPE);
    EXPECT_EQ(closes, 1);
}
