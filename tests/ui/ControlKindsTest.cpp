/*
 * Checks that each UI wrapper makes a real Win32 control of the expected window class and style,
 * names it for automation, and behaves as expected when clicked, painted or renamed. Each test
 * builds a form with the UiTest fixture's NewForm and stacks wrappers onto it. It then inspects
 * the raw HWNDs with Win32 calls and the fixture's NameOf, Click, WindowText and messages helpers.
 * Pixel checks go through Printed, which captures what a window draws over a rectangle so single
 * pixels can be read back. After Application->Forget, the windows and the global atoms holding
 * their names must both be gone.
 */
#include "Printed.h"
#include "UiTest.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "ui/TButton.h"
#include "ui/TCSpinEdit.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TDpi.h"
#include "ui/TEdit.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TPageControl.h"
#include "ui/TSpeedButton.h"
#include "ui/TTabSheet.h"
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// GetClassNameW returns the number of characters copied, without the terminator, so the string is
// built from exactly n of them. A failure returns 0, which gives an empty name that fails the
// class comparison, and names longer than 63 characters come back cut short.
std::string ClassOf(HWND hwnd) {
    wchar_t name[64];
    int n = GetClassNameW(hwnd, name, 64);
    return WideToUtf8(std::wstring(name, static_cast<size_t>(n)));
}

// Every form and control is the real Windows control and carries its code
// name for automation; the names go away with the windows.
TEST_F(UiTest, EveryFormAndControlIsARealControlNamedForAutomation) {
    TForm& form = NewForm("frmKindsTest");
    TLabel label(form, "lbKindsTest", {8, 8, 60, 13}, "Label");
    TButton button(form, "btnKindsTest", {8, 24, 75, 25}, "Button");
    TSpeedButton speed(form, "sbKindsTest", {90, 24, 23, 22}, "Kinds test");
    TCheckBox check(form, "chbKindsTest", {8, 52, 150, 17}, "Check");
    TComboBox list(form, "cbKindsList", {8, 72, 150, 21}, TComboBoxStyle::DropDownList);
    TComboBox editable(form, "cbKindsEdit", {8, 96, 150, 21}, TComboBoxStyle::DropDown);
    TEdit edit(form, "edKindsTest", {8, 120, 150, 21});
    TGroupBox group(form, "gbKindsTest", {170, 8, 200, 80}, "Group");
    // The spin edit's parent is the group box, so both its edit window and its up-down window are
    // checked as grandchildren of the form.
    TCSpinEdit spin(group, "seKindsTest", {8, 20, 72, 21}, 0, 65536, 5);
    TPageControl pages(form, "PageControl9", {170, 100, 200, 150});
    TTabSheet sheet(pages, "TabSheet9", "Page");

    // styleMask picks the style bits to compare, so a zero mask means any style passes. 0x0F
    // covers the button type bits (BS_TYPEMASK) and 3 covers the combo box type bits. For the
    // speed button the mask includes WS_TABSTOP but the expected value does not, so it must be
    // owner-drawn and must not be a tab stop.
    struct Case {
        HWND hwnd;
        const char* name;
        const char* windowClass;
        DWORD styleMask, style;
    } cases[] = {
        {form.Handle(), "frmKindsTest", "KorvantaForm", 0, 0},
        {label.Handle(), "lbKindsTest", "Static", 0, 0},
        {button.Handle(), "btnKindsTest", "Button", 0x0F | WS_TABSTOP, BS_PUSHBUTTON | WS_TABSTOP},
        // A picture button is still a button, so BM_CLICK presses it.
        {speed.Handle(), "sbKindsTest", "Button", 0x0F | WS_TABSTOP, BS_OWNERDRAW},
        {check.Handle(), "chbKindsTest", "Button", 0x0F | WS_TABSTOP, BS_CHECKBOX | WS_TABSTOP},
        {list.Handle(), "cbKindsList", "ComboBox", 3, CBS_DROPDOWNLIST},
        {editable.Handle(), "cbKindsEdit", "ComboBox", 3, CBS_DROPDOWN},
        {edit.Handle(), "edKindsTest", "Edit", 0, 0},
        {group.Handle(), "gbKindsTest", "Button", 0x0F, BS_GROUPBOX},
        {spin.Handle(), "seKindsTest", "Edit", 0, 0},
        {spin.UpDown(), "seKindsTestUpDown", "msctls_updown32", 0, 0},
        {pages.Handle(), "PageControl9", "SysTabControl32", 0, 0},
        {sheet.Handle(), "TabSheet9", "KorvantaTabSheet", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameOf(c.hwnd), c.name);
        EXPECT_EQ(ClassOf(c.hwnd), c.windowClass);
        EXPECT_EQ(GetWindowLongPtrW(c.hwnd, GWL_STYLE) & c.styleMask, static_cast<LONG_PTR>(c.style));
        // The up-down arrows have a name but no wrapper of their own, so only the other windows
        // must map back to a control.
        if (c.hwnd != spin.UpDown()) {
            EXPECT_NE(TControl::FromHandle(c.hwnd), nullptr);
        }
    }
    // FromHandle must give back the very wrapper. For the spin edit, that is the TCSpinEdit that
    // owns the edit window.
    EXPECT_EQ(TControl::FromHandle(label.Handle()), &label);
    EXPECT_EQ(TControl::FromHandle(spin.Handle()), &spin);

    // The atoms live exactly as long as the windows.
    EXPECT_NE(GlobalFindAtomW(L"lbKindsTest"), 0);
    // The arrows' derived name is registered as an atom as well, even though no wrapper maps to
    // them.
    EXPECT_NE(GlobalFindAtomW(L"seKindsTestUpDown"), 0);
    // The wrappers on the stack still exist at this point, yet every window, children included,
    // and every name atom must already be gone.
    Application->Forget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsWindow(c.hwnd));
        EXPECT_EQ(GlobalFindAtomW(Utf8ToWide(c.name).c_str()), 0);
    }
}

TEST_F(UiTest, ContainersPassTheKeyboardOnAndChildrenFollowTheirParent) {
    TForm& form = NewForm();
    TGroupBox group(form, "gbTest", {8, 8, 200, 100}, "Group");
    TLabel label(group, "lbTest", {8, 20, 60, 13}, "Label");
    TPageControl pages(form, "PageControl1", {8, 120, 300, 150});
    TTabSheet sheet(pages, "TabSheet1", "Page");
    // WS_EX_CONTROLPARENT lets dialog navigation step into a container's children instead of
    // treating the container as a single stop.
    EXPECT_TRUE(GetWindowLongPtrW(group.Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_TRUE(GetWindowLongPtrW(sheet.Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_EQ(GetParent(label.Handle()), group.Handle());
    EXPECT_EQ(label.Parent(), &group);
    // Form() walks up through the containers, from a tab sheet through its page control, to the
    // form that holds them.
    EXPECT_EQ(group.Form(), &form);
    EXPECT_EQ(sheet.Form(), &form);
    // A child's window does not go with its wrapper; the parent destroys it.
    HWND hwnd;
    {
        TEdit edit(group, "edTemporary", {8, 40, 100, 21});
        hwnd = edit.Handle();
    }
    EXPECT_TRUE(IsWindow(hwnd));
    // Destroying the wrapper only removes the handle-to-wrapper mapping; the window keeps its
    // automation name until its parent takes it down.
    EXPECT_EQ(TControl::FromHandle(hwnd), nullptr);
    EXPECT_EQ(NameOf(hwnd), "edTemporary");
}

TEST_F(UiTest, ButtonsRunOnClickForAUsersClickAndForClickFromCode) {
    TForm& form = NewForm();
    TGroupBox group(form, "gbTest", {8, 8, 200, 100}, "Group");
    TButton button(group, "btnTest", {8, 20, 75, 25}, "Go");
    TSpeedButton speed(form, "sbTest", {220, 8, 23, 22}, "Test");
    std::vector<std::string> log;
    // Both handlers log the sender's name, so the log records which control fired and in what
    // order.
    button.OnClick = [&](TControl* sender) { log.push_back(sender->Name()); };
    speed.OnClick = [&](TControl* sender) { log.push_back(sender->Name()); };
    Click(button.Handle());
    Click(speed.Handle());
    button.Click();
    speed.Click();
    // A double click on a picture button is two clicks.
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(speed.Handle()), BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(speed.Handle()));
    // Five entries in total: two from the fixture's Click, two from Click() called in code, and
    // one from BN_DOUBLECLICKED.
    EXPECT_EQ(log, (std::vector<std::string>{"btnTest", "sbTest", "btnTest", "sbTest", "sbTest"}));

    // From code, an error reaches the caller.
    button.OnClick = [](TControl*) { throw std::runtime_error("from code"); };
    EXPECT_THROW(button.Click(), std::runtime_error);
    // A throw from Click() called in code reaches the caller and is not also sent to the message
    // hook.
    EXPECT_TRUE(messages.empty());
}

// The colour at the middle of the button, as the screen would get it.
COLORREF PaintAndSample(HWND button) {
    RECT client;
    GetClientRect(button, &client);
    // The centre pixel is taken so that the button's edges do not affect the result. For a 23x22
    // button at 96 dpi this is pixel (11, 11).
    return Printed(button, client).At(client.right / 2, client.bottom / 2);
}

TEST_F(UiTest, ASpeedButtonPaintsItsPictureAtTheWindowsSizeGreyedWhenDisabled) {
    TForm& form = NewForm();
    TSpeedButton speed(form, "sbStart", {442, 279, 23, 22}, "Start the game");
    std::vector<std::pair<RECT, bool>> painted;
    // The painter records each rectangle and enabled flag it receives and fills the rectangle
    // solid, so the sampled colour shows which branch ran.
    speed.SetGlyph([&](HDC dc, const RECT& rect, bool enabled) {
        painted.push_back({rect, enabled});
        HBRUSH brush = CreateSolidBrush(enabled ? RGB(0, 0, 255) : RGB(128, 128, 128));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    });
    form.Show();
    EXPECT_EQ(PaintAndSample(speed.Handle()), RGB(0, 0, 255));
    ASSERT_FALSE(painted.empty());
    RECT client;
    GetClientRect(speed.Handle(), &client);
    // The painter receives the whole client rectangle, whose size is the 23x22 bounds scaled to
    // the form's dpi, for example 35x33 at 144 dpi.
    EXPECT_TRUE(EqualRect(&painted.back().first, &client));
    EXPECT_EQ(client.right, TDpi::Scale(23, form.Dpi()));
    EXPECT_EQ(client.bottom, TDpi::Scale(22, form.Dpi()));
    EXPECT_TRUE(painted.back().second);

    speed.SetEnabled(false);
    // Disabling the button repaints it with enabled false, and the grey the painter chose is what
    // reaches the screen.
    EXPECT_EQ(PaintAndSample(speed.Handle()), RGB(128, 128, 128));
    EXPECT_FALSE(painted.back().second);

    // A painter that fails is reported, and the button keeps working.
    speed.SetEnabled(true);
    speed.SetGlyph([](HDC, const RECT&, bool) { throw std::runtime_error("no picture"); });
    PaintAndSample(speed.Handle());
    // Exactly one report from one repaint: the exception is caught on the paint path and does not
    // escape the window procedure.
    EXPECT_EQ(messages, std::vector<std::string>{"no picture"});
    int clicks = 0;
    speed.OnClick = [&](TControl*) { ++clicks; };
    Click(speed.Handle());
    EXPECT_EQ(clicks, 1);
}

// Every pixel of the button, as the screen would get it, row by row.
std::vector<COLORREF> PaintAll(HWND button) {
    RECT client;
    GetClientRect(button, &client);
    // Pixels are collected row by row, so two captures of the same size can be compared element by
    // element.
    const Printed printed(button, client);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(printed.At(x, y));
    return pixels;
}

// A screen reader names a button by its window text: a picture button gets
// one when it is made and keeps one, and it never shows over the picture.
TEST_F(UiTest, ASpeedButtonAlwaysHasANameAndDoesNotDrawIt) {
    TForm& form = NewForm();
    // The constructor refuses an empty caption and leaves no window behind: FindWindowExW finds no
    // child at all on the form.
    EXPECT_THROW(TSpeedButton(form, "sbNameless", {8, 8, 23, 22}, ""), Exception);
    EXPECT_EQ(FindWindowExW(form.Handle(), nullptr, nullptr, nullptr), nullptr);

    // Wide enough for a text beside the picture, were it drawn.
    TSpeedButton speed(form, "sbStart", {8, 8, 60, 22}, "Start the game");
    EXPECT_EQ(WindowText(speed.Handle()), "Start the game");
    speed.SetGlyph([](HDC dc, const RECT& rect, bool) {
        // Only an 8x8 red square near the top-left is drawn by the painter; the rest of the area
        // is left to the button.
        const RECT mark{rect.left + 2, rect.top + 2, rect.left + 10, rect.top + 10};
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &mark, brush);
        DeleteObject(brush);
    });
    form.Show();
    const std::vector<COLORREF> named = PaintAll(speed.Handle());
    EXPECT_NE(std::find(named.begin(), named.end(), RGB(255, 0, 0)), named.end());
    // No pixel may remain at kUnpainted, so the whole client area is drawn.
    EXPECT_EQ(std::find(named.begin(), named.end(), kUnpainted), named.end());
    SetWindowTextW(speed.Handle(), L"");
    // Clearing the text directly through Win32 changes no pixel, which shows that the caption
    // never reaches the image.
    EXPECT_EQ(PaintAll(speed.Handle()), named);

    speed.SetCaption("Начать игру");
    EXPECT_EQ(WindowText(speed.Handle()), "Начать игру");
    EXPECT_EQ(PaintAll(speed.Handle()), named);
    // The refused caption leaves the previous window text in place, so the button always keeps an
    // accessible name.
    EXPECT_THROW(speed.SetCaption(""), Exception);
    EXPECT_EQ(WindowText(speed.Handle()), "Начать игру");
}

} // namespace
