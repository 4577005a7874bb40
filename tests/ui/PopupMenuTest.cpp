/*
 * Checks a popup menu shared by a combo box's edit, a speed button and a combo box inside a group
 * box: how it opens, where it appears, the name it shows to automation, and which handler runs.
 * The menu runs its own message loop while the opening message is being sent. So Open starts a
 * thread timer first, and ActInMenu, called from that loop, finds the menu window, records it in
 * the global seen and posts the queued keys. The fixture builds every control in SetUp and records
 * each OnPopup sender and each chosen item.
 */
#include "UiTest.h"
#include "platform/Exception.h"
#include "ui/TComboBox.h"
#include "ui/TGroupBox.h"
#include "ui/TPopupMenu.h"
#include "ui/TSpeedButton.h"
#include "ui/TWindowName.h"
#include <memory>

namespace {

// What a user of the open menu saw and did: the menu window found by its
// class among this thread's windows, as automation finds it.
struct MenuSeen {
    bool Shown = false;
    std::string Name;
    RECT Rect{};
    std::vector<WPARAM> Keys; // pressed in the open menu
};
// Global because a timer callback has no context pointer; each test and each case resets it before
// opening the menu.
MenuSeen seen;

BOOL CALLBACK FindMenuWindow(HWND hwnd, LPARAM found) {
    wchar_t name[16];
    // #32768 is the system's class for menu windows; only a visible one counts.
    if (GetClassNameW(hwnd, name, 16) && std::wstring(name) == L"#32768" && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        // Returning FALSE stops EnumThreadWindows at the first match.
        return FALSE;
    }
    return TRUE;
}

// Runs inside the menu's own message loop.
void CALLBACK ActInMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menu));
    // Its name comes once the menu waits for input; automation waits for it.
    static int tries = 0;
    // tries outlives single calls. While the menu is unnamed, the callback returns on calls 1 to
    // 49 (about a second at 20 ms) and then acts anyway, so the test fails on the name rather than
    // waiting forever. While no menu is found, it keeps returning without counting.
    if (!menu || (TWindowName::Get(menu).empty() && ++tries < 50))
        return; // the timer comes again
    tries = 0;
    // Killed here so the keys are posted only once; Open's own KillTimer covers a menu that never
    // showed.
    KillTimer(nullptr, id);
    seen.Shown = true;
    seen.Name = TWindowName::Get(menu);
    GetWindowRect(menu, &seen.Rect);
    // Posted, not sent, so the menu's loop handles them in order after this callback returns; the
    // final Return or Escape closes the menu.
    for (WPARAM key : seen.Keys)
        PostMessageW(menu, WM_KEYDOWN, key, 0);
}

class PopupMenuTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        seen = MenuSeen{};
        form_ = &NewForm();
        // group_ is made before inGroup_, which is built inside it.
        group_ = std::make_unique<TGroupBox>(*form_, "gbTest", TBounds{8, 60, 200, 80}, "Group");
        box_ =
            std::make_unique<TComboBox>(*form_, "cbTest", TBounds{8, 8, 200, 21}, TComboBoxStyle::DropDown);
        button_ = std::make_unique<TSpeedButton>(*form_, "sbTest", TBounds{220, 8, 23, 22}, "Test");
        inGroup_ = std::make_unique<TComboBox>(*group_, "cbInGroup", TBounds{8, 20, 150, 21},
                                               TComboBoxStyle::DropDownList);
        plain_ = std::make_unique<TComboBox>(*form_, "cbPlain", TBounds{8, 150, 200, 21},
                                             TComboBoxStyle::DropDown);
        // Each handler records its item name together with the sender, so a test checks both which
        // item ran and for which control.
        menu_.Items = {{"miFirst", "First", true,
                        [this](TControl* s) {
                            chosen.push_back({"miFirst", s});
                        }},
                       {"miSecond", "Second", true, [this](TControl* s) {
                            chosen.push_back({"miSecond", s});
                        }}};
        menu_.OnPopup = [this](TControl* s) { popups.push_back(s); };
        box_->PopupMenu = &menu_;
        button_->PopupMenu = &menu_;
        // plain_ gets no menu, and the last test relies on that.
        inGroup_->PopupMenu = &menu_;
    }
    // Controls go before their parents (inGroup_ before group_), and all of them before
    // UiTest::TearDown has the application forget the form.
    void TearDown() override {
        plain_.reset();
        inGroup_.reset();
        button_.reset();
        box_.reset();
        group_.reset();
        UiTest::TearDown();
    }

    // Opens the menu by sending message to window; keys are pressed once it shows.
    void Open(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::vector<WPARAM> keys) {
        seen.Keys = std::move(keys);
        // A timer with no window calls ActInMenu from any message loop on this thread, the menu's
        // included, every 20 ms.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, ActInMenu);
        // Returns only once the menu has closed, so seen and chosen are complete when the caller
        // reads them.
        SendMessageW(window, message, wParam, lParam);
        KillTimer(nullptr, timer);
    }
    // The edit inside box_, whose DropDown style has one; right-clicks on the box's text land
    // here.
    HWND Edit() const {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(box_->Handle(), &info);
        return info.hwndItem;
    }

    TPopupMenu menu_{"pmTest"};
    std::vector<std::pair<std::string, TControl*>> chosen;
    std::vector<TControl*> popups;
    TForm* form_ = nullptr;
    std::unique_ptr<TGroupBox> group_;
    std::unique_ptr<TComboBox> box_, inGroup_, plain_;
    std::unique_ptr<TSpeedButton> button_;
};

TEST_F(PopupMenuTest, ARightClickOpensTheMenuNamedForAutomationAtThePoint) {
    struct Case {
        const char* label;
        HWND window;
        TControl* control;
    };
    const Case cases[] = {{"the box's edit", Edit(), box_.get()},
                          {"the button", button_->Handle(), button_.get()},
                          {"a box inside a group box", inGroup_->Handle(), inGroup_.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        seen = MenuSeen{};
        chosen.clear();
        popups.clear();
        // wParam names the clicked window and lParam the screen point (60, 70). The first Down
        // marks the first item, the second Down marks the second, and Return chooses it.
        Open(c.window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.window), MAKELPARAM(60, 70),
             {VK_DOWN, VK_DOWN, VK_RETURN});
        EXPECT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Name, "pmTest");
        EXPECT_EQ(seen.Rect.left, 60);
        EXPECT_EQ(seen.Rect.top, 70);
        EXPECT_EQ(popups, std::vector<TControl*>{c.control});
        EXPECT_EQ(chosen, (std::vector<std::pair<std::string, TControl*>>{{"miSecond", c.control}}));
        // PopupComponent must report the control the menu opened for, and so it changes from case
        // to case.
        EXPECT_EQ(menu_.PopupComponent(), c.control);
    }
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// Shift+F10 and the menu key give the point (-1, -1).
TEST_F(PopupMenuTest, FromTheKeyboardTheMenuOpensBelowTheControl) {
    // An lParam of -1 packs x = -1 and y = -1, the keyboard case. The menu's corner must then sit
    // at the whole combo box's bottom-left, not the edit's, and one Down with Return picks the
    // first item.
    Open(Edit(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Edit()), -1, {VK_DOWN, VK_RETURN});
    RECT box;
    GetWindowRect(box_->Handle(), &box);
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Rect.left, box.left);
    EXPECT_EQ(seen.Rect.top, box.bottom);
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, TControl*>>{{"miFirst", box_.get()}}));
}

// The key goes to the edit, as it does when the edit has the focus; the
// focus itself another test's window may take at any moment.
TEST_F(PopupMenuTest, ShiftF10InTheBoxOpensItsMenu) {
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE shifted[256];
    std::copy(std::begin(keys), std::end(keys), shifted);
    shifted[VK_SHIFT] = 0x80;
    // Only this thread's key state changes, so the edit sees Shift held while handling F10 without
    // any real key being pressed; the saved state returns after the menu closes.
    SetKeyboardState(shifted);
    // F10 arrives as WM_SYSKEYDOWN, not WM_KEYDOWN.
    Open(Edit(), WM_SYSKEYDOWN, VK_F10, 0, {VK_DOWN, VK_RETURN});
    SetKeyboardState(keys);
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, TControl*>>{{"miFirst", box_.get()}}));
}

TEST_F(PopupMenuTest, EscapeOrADisabledItemRunsNothing) {
    // OnPopup runs as each menu opens, so miFirst is disabled before the user sees it.
    menu_.OnPopup = [this](TControl*) { menu_.Item("miFirst").Enabled = false; };
    for (const std::vector<WPARAM>& keys :
         {std::vector<WPARAM>{VK_ESCAPE}, std::vector<WPARAM>{VK_DOWN, VK_RETURN}}) {
        seen = MenuSeen{};
        Open(Edit(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Edit()), -1, keys);
        EXPECT_TRUE(seen.Shown);
    }
    // Clicking from code also respects Enabled, which OnPopup left false.
    menu_.Click("miFirst");
    EXPECT_TRUE(chosen.empty());
    // Two Downs reach the still enabled second item, which runs as usual.
    Open(Edit(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Edit()), -1, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, TControl*>>{{"miSecond", box_.get()}}));
}

TEST_F(PopupMenuTest, AControlWithoutAMenuKeepsItsOwn) {
    // The edit's own menu (Cut, Copy, Paste) is the system's: it shows, and
    // ours does not run.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(plain_->Handle(), &info);
    // plain_ has no PopupMenu, so neither OnPopup nor any item handler may run; Escape closes the
    // edit's own menu.
    Open(info.hwndItem, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(info.hwndItem), -1, {VK_ESCAPE});
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PopupMenuTest, AnErrorInACommandIsShownAndTheProgramGoesOn) {
    menu_.Item("miFirst").OnClick = [](TControl*) { throw Exception("The command failed"); };
    Open(Edit(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Edit()), -1, {VK_DOWN, VK_RETURN});
    // The exception's text reaches the message hook instead of escaping the menu's loop, and the
    // next command still runs.
    EXPECT_EQ(messages, std::vector<std::string>{"The command failed"});
    menu_.Click("miSecond");
    EXPECT_EQ(chosen.size(), 1u);
}

} // namespace
