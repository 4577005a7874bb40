/*
 * Exercises the life cycle of TForm and the application's error handling. This covers show and
 * hide events, closing the main form and other forms, the loop run by Application->Run, and how
 * throws from handlers reach the fixture's messages hook instead of leaving the window procedure.
 * It also covers Enter and Escape, Tab order, Unicode captions, and the enabled and visible state.
 * LoopDeadline guards each test that enters Run: a thread timer sets a flag and calls
 * Application->Terminate after ten seconds, so a loop that never ends fails instead of hanging.
 */
#include "UiTest.h"
#include "platform/Exception.h"
#include "support/Focus.h"
#include "ui/TButton.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TGroupBox.h"
#include "ui/TMessageRouter.h"
#include "ui/TPageControl.h"
#include "ui/TSpeedButton.h"
#include "ui/TTabSheet.h"
#include <stdexcept>

namespace {

// Fails the test instead of hanging it when a message loop never ends.
class LoopDeadline {
  public:
    // A timer with no window goes through the thread's message loop, so it fires only while the
    // loop under test dispatches messages.
    LoopDeadline() { timer_ = SetTimer(nullptr, 0, 10000, Expired); }
    ~LoopDeadline() { KillTimer(nullptr, timer_); }
    // The flag is static because the timer callback has no object to reach; tests reset it before
    // each Run.
    static bool expired;

  private:
    static void CALLBACK Expired(HWND, UINT, UINT_PTR, DWORD) {
        expired = true;
        Application->Terminate();
    }
    UINT_PTR timer_;
};
bool LoopDeadline::expired = false;

bool IsVisible(const TForm& form) {
    return IsWindowVisible(form.Handle()) != FALSE;
}

TEST_F(UiTest, OnShowRunsBeforeTheWindowShowsAndOnHideWhenItHides) {
    TForm& form = NewForm();
    std::vector<std::string> log;
    form.OnShow = [&](TControl* sender) {
        EXPECT_EQ(sender, &form);
        log.push_back(IsVisible(form) ? "show while visible" : "show");
    };
    form.OnHide = [&](TControl*) { log.push_back(IsVisible(form) ? "hide" : "hide while hidden"); };

    form.Hide();
    // Hide on a form that was never shown fires no handler.
    EXPECT_TRUE(log.empty());
    form.Show();
    EXPECT_TRUE(IsVisible(form));
    form.Show();
    form.Hide();
    EXPECT_FALSE(IsVisible(form));
    form.Hide();
    form.Show();
    // Repeated Show and Hide calls add nothing. OnShow sees the window still hidden, and OnHide
    // sees it still visible.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "hide", "show"}));
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(UiTest, ClosingTheMainFormEndsTheProgramAndAFailingOnCloseKeepsItOpen) {
    struct Case {
        bool viaCloseBox;
        bool onCloseThrows;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viaCloseBox ? "close box" : "Close()") +
                     (c.onCloseThrows ? ", throws" : ""));
        messages.clear();
        TForm& main = NewForm("frmMain");
        TForm& dialog = NewForm("frmOptions");
        std::vector<std::string> log;
        main.OnClose = [&](TControl*) {
            log.push_back("close");
            if (c.onCloseThrows)
                throw Exception("Unable to write to C:\\Korvanta.ini");
        };
        main.OnHide = [&](TControl*) { log.push_back("hide"); };
        main.Show();
        dialog.Show();

        // Through WM_CLOSE, a throw from OnClose goes to the message hook; through Close(), it
        // reaches the caller instead.
        if (c.viaCloseBox)
            SendMessageW(main.Handle(), WM_CLOSE, 0, 0);
        else if (c.onCloseThrows)
            EXPECT_THROW(main.Close(), Exception);
        else
            main.Close();

        if (c.onCloseThrows) {
            EXPECT_EQ(log, std::vector<std::string>{"close"});
            EXPECT_TRUE(IsVisible(main));
            EXPECT_FALSE(Application->Terminated());
            // Only the close-box path reports the error, because Close() hands it to the caller
            // instead.
            EXPECT_EQ(messages, c.viaCloseBox
                                    ? std::vector<std::string>{"Unable to write to C:\\Korvanta.ini"}
                                    : std::vector<std::string>{});
        } else {
            EXPECT_EQ(log, (std::vector<std::string>{"close", "hide"}));
            EXPECT_FALSE(IsVisible(main));
            EXPECT_TRUE(Application->Terminated());
        }
        // Windows are only destroyed with their wrappers.
        EXPECT_TRUE(IsWindow(main.Handle()));
        // Forget is called between cases so that the next NewForm starts from an empty
        // application; messages was cleared at the top of the loop for the same reason.
        Application->Forget();
    }
}

TEST_F(UiTest, ClosingAnotherFormOnlyHidesIt) {
    TForm& main = NewForm("frmMain");
    TForm& dialog = NewForm("frmOptions");
    int closes = 0;
    dialog.OnClose = [&](TControl*) { ++closes; };
    main.Show();
    dialog.Show();
    SendMessageW(dialog.Handle(), WM_CLOSE, 0, 0);
    // OnClose runs once, yet the program is not terminated, because only the main form ends it.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(IsVisible(dialog));
    EXPECT_TRUE(IsVisible(main));
    EXPECT_FALSE(Application->Terminated());
    // A later form belongs to the main form.
    EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), main.Handle());
}

TEST_F(UiTest, RunShowsTheMainFormAndReturnsOnceAHandlerHasClosedIt) {
    TForm& main = NewForm("frmMain");
    TButton button(main, "btnClose", {8, 8, 75, 25}, "Close");
    std::vector<std::string> log;
    main.OnShow = [&](TControl*) { log.push_back("show"); };
    button.OnClick = [&](TControl*) {
        log.push_back(IsVisible(main) ? "click" : "click while hidden");
        main.Close();
        log.push_back("handler goes on");
    };
    // The click is posted, not sent, so it is handled inside Run's loop, after Run has shown the
    // main form.
    PostMessageW(button.Handle(), BM_CLICK, 0, 0);
    LoopDeadline::expired = false;
    {
        LoopDeadline deadline;
        Application->Run();
    }
    EXPECT_FALSE(LoopDeadline::expired);
    // Close inside the click handler does not cut the handler short; the loop ends only after the
    // handler returns.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "click", "handler goes on"}));
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(IsVisible(main));
}

TEST_F(UiTest, AMainFormClosedDuringItsOwnOnShowIsNeverShown) {
    TForm& main = NewForm("frmMain");
    std::vector<std::string> log;
    main.OnShow = [&](TControl*) {
        log.push_back("show");
        main.Close();
        // The rest of the handler still runs.
        log.push_back("after close");
    };
    main.OnClose = [&](TControl*) { log.push_back("close"); };
    main.OnHide = [&](TControl*) { log.push_back("hide"); };
    LoopDeadline::expired = false;
    {
        LoopDeadline deadline;
        Application->Run();
    }
    EXPECT_FALSE(LoopDeadline::expired);
    // OnClose and OnHide run nested inside OnShow, before its last line, and Run then returns
    // without the form ever becoming visible.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "close", "hide", "after close"}));
    EXPECT_FALSE(IsVisible(main));
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(UiTest, AnErrorInOnShowIsShownAndTheFormStillShows) {
    TForm& main = NewForm("frmMain");
    main.OnShow = [](TControl*) { throw Exception("Failed to set data for 'INSTALLDIR'"); };
    main.Show();
    EXPECT_TRUE(IsVisible(main));
    // The error from OnShow is reported once, and showing goes ahead anyway.
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to set data for 'INSTALLDIR'"});
}

// Every kind of handler that a window message runs: what it throws goes to
// the error box, titled and shown by the application, and the program goes on.
TEST_F(UiTest, AnErrorInAnyHandlerRunFromAWindowMessageIsShownAndTheProgramGoesOn) {
    // An int, or an Exception with an empty message, must produce the same fixed fallback text. An
    // Exception or runtime_error with text reports that text unchanged.
    struct Thrower {
        const char* what;
        std::function<void()> raise;
        const char* message;
    } throwers[] = {
        {"Exception", [] { throw Exception("Unable to write to D:\\Игры\\x.ini"); },
         "Unable to write to D:\\Игры\\x.ini"},
        {"std::runtime_error", [] { throw std::runtime_error("runtime"); }, "runtime"},
        {"not an exception", [] { throw 42; },
         "An unexpected error stopped this action. Korvanta goes on; "
         "check that the game folder and the settings files are as "
         "you expect."},
        {"an error without a message", [] { throw Exception(""); },
         "An unexpected error stopped this action. Korvanta goes on; check that the game folder and the "
         "settings "
         "files are as you expect."},
    };
    for (const Thrower& thrower : throwers) {
        SCOPED_TRACE(thrower.what);
        TForm& form = NewForm("frmMain");
        TGroupBox group(form, "gbGroup", {0, 0, 200, 200}, "Group");
        TButton button(form, "btnTest", {210, 8, 75, 25}, "Go");
        TSpeedButton speed(group, "sbTest", {8, 20, 23, 22}, "Test");
        TCheckBox check(group, "chbTest", {8, 50, 150, 17}, "Check");
        TComboBox combo(group, "cbTest", {8, 80, 150, 21}, TComboBoxStyle::DropDownList);
        combo.Items().Assign({"a", "b"});
        auto raise = [&](TControl*) { thrower.raise(); };
        // One lambda serves five handlers across four controls and the form, so five identical
        // reports are expected for each thrower.
        button.OnClick = speed.OnClick = check.OnClick = combo.OnSelect = form.OnClose = raise;

        messages.clear();
        Click(button.Handle());
        Click(speed.Handle());
        Click(check.Handle());
        ChooseFromList(combo.Handle(), 1);
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(messages, std::vector<std::string>(5, thrower.message));
        // The check box stays checked even though its handler threw.
        EXPECT_TRUE(check.Checked());
        // A throw from OnClose on the main form keeps the program running.
        EXPECT_FALSE(Application->Terminated());

        // The program goes on as before.
        int clicks = 0;
        // Replacing the handler after the errors shows that the button still dispatches clicks
        // normally.
        button.OnClick = [&](TControl*) { ++clicks; };
        Click(button.Handle());
        EXPECT_EQ(clicks, 1);
        Application->Forget();
    }
}

TEST_F(UiTest, MessagesGoToTheHookWithTheirText) {
    ShowMessage("Имя \"Profiles\" занято");
    Application->ShowException(Exception("Ошибка"));
    // ShowMessage and ShowException feed the same hook, keeping quotes and non-ASCII text as
    // given.
    EXPECT_EQ(messages, (std::vector<std::string>{"Имя \"Profiles\" занято", "Ошибка"}));
}

// The frame of every window procedure: nothing thrown, of whatever type,
// crosses into the system's code that called it, and the box says something.
TEST_F(UiTest, AWindowProcedureAnswersWhateverItsOwnHandlingThrows) {
    TForm& form = NewForm();
    const std::function<void()> throwers[] = {[] { throw 42; }, [] { throw std::runtime_error("runtime"); }};
    for (const auto& raise : throwers) {
        messages.clear();
        // Whatever type is thrown from the callback, Handle must return 0 and post exactly one
        // non-empty report.
        const LRESULT result =
            TMessageRouter::Handle(form.Handle(), WM_USER, 0, 0, DefWindowProcW, [&](LRESULT&) -> bool {
                raise();
                return true;
            });
        EXPECT_EQ(result, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(messages[0].empty());
    }
}

TEST_F(UiTest, EnterAndEscapeNeitherPressAButtonNorCloseTheForm) {
    TForm& form = NewForm("frmOptions");
    TEdit edit(form, "edTest", {8, 8, 100, 21});
    TButton save(form, "btnSave", {120, 8, 75, 25}, "Save");
    TButton cancel(form, "btnCancle", {200, 8, 75, 25}, "Cancel");
    int clicks = 0, closes = 0;
    save.OnClick = cancel.OnClick = [&](TControl*) { ++clicks; };
    form.OnClose = [&](TControl*) { ++closes; };
    form.Show();
    // Each of the three focus targets gets a full press of Enter and then Escape, posted so that
    // the application's loop handles them.
    for (HWND focus : {edit.Handle(), save.Handle(), cancel.Handle()}) {
        ASSERT_TRUE(testfocus::TakeFocus(focus));
        for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
            PostMessageW(focus, WM_KEYDOWN, key, 1);
            PostMessageW(focus, WM_CHAR, key == VK_RETURN ? L'\r' : 27, 1);
            // This lParam marks a key release: a repeat count of 1, with the previous-state and
            // transition bits set.
            PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
            Application->ProcessMessages();
        }
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(IsVisible(form));
    // IsDialogMessage sends IDOK and IDCANCEL along with the control of that id.
    EXPECT_EQ(GetDlgItem(form.Handle(), IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(form.Handle(), IDCANCEL), nullptr);
}

// A box of lines to read: typing changes nothing, and Tab, which a box of
// several lines takes for itself, still moves on to the next control.
TEST_F(UiTest, AReadOnlyBoxOfLinesKeepsItsTextAndPassesTabOn) {
    TForm& form = NewForm("frmOptions");
    TEdit lines(form, "edLines", {8, 8, 200, 60}, TEditStyle::ReadOnlyLines);
    TButton after(form, "btnAfter", {8, 80, 75, 25}, "After");
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(lines.Handle(), GWL_STYLE));
    // The read-only multiline box must still be a tab stop.
    EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY | WS_TABSTOP),
              DWORD(ES_MULTILINE | ES_READONLY | WS_TABSTOP));
    lines.SetText("Civilization IV: 1.74\r\nBeyond the Sword: 3.19");
    EXPECT_EQ(SendMessageW(lines.Handle(), EM_GETLINECOUNT, 0, 0), 2);
    form.Show();

    ASSERT_TRUE(testfocus::TakeFocus(lines.Handle()));
    for (UINT msg : {WM_KEYDOWN, WM_CHAR, WM_KEYUP})
        PostMessageW(lines.Handle(), msg, msg == WM_CHAR ? L'x' : 'X', msg == WM_KEYUP ? 0xC0000001 : 1);
    // The typed key and the Tab are all queued before a single pass of processing, so the text
    // check also covers the typed character.
    PostMessageW(lines.Handle(), WM_KEYDOWN, VK_TAB, 1);
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), after.Handle());
    EXPECT_EQ(lines.Text(), "Civilization IV: 1.74\r\nBeyond the Sword: 3.19");
}

TEST_F(UiTest, TabMovesThroughTheControlsInTheOrderTheyWereCreated) {
    TForm& form = NewForm("frmMain", 468, 303);
    TComboBox profile(form, "cbProfile", {51, 5, 385, 21}, TComboBoxStyle::DropDown);
    TPageControl pages(form, "PageControl1", {0, 32, 465, 241});
    TTabSheet sheet1(pages, "TabSheet1", "Settings");
    TGroupBox group(sheet1, "gbMain", {3, 3, 253, 94}, "Main");
    TComboBox language(group, "cbLanguage", {72, 43, 173, 21}, TComboBoxStyle::DropDownList);
    TCheckBox offRus(group, "chbOffRus", {8, 70, 237, 17}, "Off");
    TEdit path(sheet1, "edPath", {3, 191, 100, 21});
    TTabSheet sheet2(pages, "TabSheet2", "Game");
    TCheckBox quick(sheet2, "chbQuickStart", {8, 18, 100, 17}, "Quick");
    // On the form, over the tab row of the page control.
    TCheckBox warlords(form, "chbWarlords", {389, 33, 71, 17}, "Warlords");
    TSpeedButton start(form, "sbStart", {442, 279, 23, 22}, "Start the game");
    form.Show();

    // The walk asks the same question the Tab key asks (GetNextDlgTabItem),
    // rather than reading the keyboard focus: a test running beside this one
    // may take the foreground, and the focus with it.
    auto nameOf = [](HWND hwnd) {
        // The edit inside an editable combo box belongs to the box.
        if (hwnd && !TControl::FromHandle(hwnd))
            hwnd = GetParent(hwnd);
        return NameOf(hwnd);
    };
    // Starting from null returns the first tab stop. The six steps that follow walk through the
    // stops and wrap around, which the repeated cbProfile at the end confirms.
    HWND stop = GetNextDlgTabItem(form.Handle(), nullptr, FALSE);
    std::vector<std::string> order{nameOf(stop)};
    for (int i = 0; i < 6; ++i) {
        stop = GetNextDlgTabItem(form.Handle(), stop, FALSE);
        order.push_back(nameOf(stop));
    }
    // The hidden page and the speed button are no stops.
    EXPECT_EQ(order, (std::vector<std::string>{"cbProfile", "PageControl1", "cbLanguage", "chbOffRus",
                                               "edPath", "chbWarlords", "cbProfile"}));
}

TEST_F(UiTest, CaptionsRoundTripAnyUnicodeText) {
    TForm& form = NewForm();
    TButton button(form, "btnTest", {8, 8, 75, 25}, "");
    TCheckBox check(form, "chbTest", {8, 40, 150, 17}, "");
    TEdit edit(form, "edTest", {8, 60, 150, 21});
    TGroupBox group(form, "gbTest", {8, 90, 150, 60}, "");
    TPageControl pages(form, "PageControl1", {170, 8, 200, 200});
    TTabSheet sheet(pages, "TabSheet1", "");
    const std::string texts[] = {"Путь к сейвам",        "Français, Español: ñ é ü", "日本語 ✓ €",
                                 "C:\\Игры\\Civ4 (x86)", "😀 outside the BMP",        ""};
    // Each text goes through the wrapper and through the raw window text. The list includes a
    // character outside the BMP, which needs a surrogate pair in UTF-16, and the empty string.
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        for (TControl* control : std::initializer_list<TControl*>{&form, &button, &check, &edit, &group}) {
            control->SetCaption(text);
            EXPECT_EQ(control->Caption(), text) << control->Name();
            EXPECT_EQ(WindowText(control->Handle()), text) << control->Name();
        }
        // A tab sheet's label is set through SetTabCaption and read back through TabCaption, not
        // through the control captions in the loop above.
        sheet.SetTabCaption(text);
        EXPECT_EQ(sheet.TabCaption(), text);
    }
}

TEST_F(UiTest, EnabledAndVisibleAreTheWindowsOwnState) {
    TForm& form = NewForm();
    TPageControl pages(form, "PageControl1", {0, 0, 300, 200});
    TTabSheet sheet1(pages, "TabSheet1", "One");
    TTabSheet sheet2(pages, "TabSheet2", "Two");
    TButton onHiddenPage(sheet2, "btnTest", {8, 8, 75, 25}, "Go");
    // The form is never shown and the button's page is not the first page, yet Visible is true, so
    // it reflects the window's own WS_VISIBLE flag and not whether the button can be seen.
    EXPECT_TRUE(onHiddenPage.Visible());
    EXPECT_TRUE(onHiddenPage.Enabled());
    onHiddenPage.SetEnabled(false);
    EXPECT_FALSE(onHiddenPage.Enabled());
    EXPECT_FALSE(IsWindowEnabled(onHiddenPage.Handle()));
    onHiddenPage.SetVisible(false);
    EXPECT_FALSE(onHiddenPage.Visible());
    onHiddenPage.SetVisible(true);
    EXPECT_TRUE(onHiddenPage.Visible());
}

} // namespace
