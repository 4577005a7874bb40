/*
 * Verifies TDpi's arithmetic and that forms apply it. Pure cases cover Scale, FontHeight and
 * ScaleBounds. Live forms then have their fonts, client size and child placement compared with the
 * 96-dpi layout scaled to the form's dpi. The last test sends WM_DPICHANGED several times and
 * checks every control, the tab control's window region, the shared fonts and the tooltip after
 * each step.
 */
#include "UiTest.h"
#include "ui/TCSpinEdit.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TDpi.h"
#include "ui/TGroupBox.h"
#include "ui/TPageControl.h"
#include "ui/TTabSheet.h"
#include "ui/TToolTip.h"
#include <commctrl.h>

namespace {

TEST(DpiMath, ScalesPixelsAndPointsFrom96Dpi) {
    struct Case {
        int pixels;
        UINT dpi;
        int scaled;
    } cases[] = {{23, 96, 23}, {23, 120, 29}, {23, 144, 35},   {23, 192, 46}, {0, 144, 0},
                 {1, 144, 2},  {3, 120, 4},   {468, 168, 819}, {-3, 144, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(TDpi::Scale(c.pixels, c.dpi), c.scaled);
    }
    // Tahoma 8 pt: 11 pixels at 96 dpi.
    struct Font {
        UINT dpi;
        int height;
    } fonts[] = {{96, -11}, {120, -13}, {144, -16}, {192, -21}, {288, -32}};
    // Heights are negative, following the LOGFONT convention for character height. For example, 8
    // pt at 120 dpi is 8*120/72 = 13.3, which rounds to 13, so the height is -13.
    for (const Font& f : fonts)
        EXPECT_EQ(TDpi::FontHeight(8, f.dpi), f.height) << f.dpi;
}

TEST(DpiMath, ControlsThatMeetAt96DpiStillMeetAtAnyDpi) {
    // sbCancel and sbStart, 23 wide, 6 apart; two boxes that touch.
    const TBounds a{413, 279, 23, 22}, b{442, 279, 23, 22}, c{0, 0, 23, 22}, d{23, 0, 23, 22};
    for (UINT dpi : {96u, 120u, 125u, 144u, 168u, 192u, 240u}) {
        SCOPED_TRACE(dpi);
        const RECT ra = TDpi::ScaleBounds(a, dpi), rb = TDpi::ScaleBounds(b, dpi);
        const RECT rc = TDpi::ScaleBounds(c, dpi), rd = TDpi::ScaleBounds(d, dpi);
        EXPECT_EQ(rc.right, rd.left);
        EXPECT_EQ(ra.left, TDpi::Scale(413, dpi));
        EXPECT_EQ(rb.right, TDpi::Scale(465, dpi));
        EXPECT_EQ(ra.top, rb.top);
        EXPECT_EQ(ra.bottom, rb.bottom);
    }
}

// If WM_GETFONT returns no font, GetObjectW fails and the zeroed LOGFONT gives 0, which fails any
// expected height.
LONG FontHeightOf(HWND hwnd) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    return lf.lfHeight;
}

TEST_F(UiTest, FormsUseTahoma8AndBoldWhereAsked) {
    TForm& form = NewForm();
    TCheckBox plain(form, "chbPlain", {8, 8, 100, 17}, "Plain");
    TCheckBox bold(form, "chbWarlords", {8, 30, 100, 17}, "Warlords");
    bold.SetBold(true);
    for (HWND hwnd : {plain.Handle(), bold.Handle()}) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        LOGFONTW lf{};
        ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        EXPECT_EQ(lf.lfHeight, TDpi::FontHeight(8, form.Dpi()));
        EXPECT_EQ(lf.lfWeight, hwnd == bold.Handle() ? FW_BOLD : FW_NORMAL);
    }
    RECT client;
    GetClientRect(form.Handle(), &client);
    // A form from NewForm's default size must have a 400x300 client area, scaled to its dpi.
    EXPECT_EQ(client.right, TDpi::Scale(400, form.Dpi()));
    EXPECT_EQ(client.bottom, TDpi::Scale(300, form.Dpi()));
}

// Moving to a monitor of another dpi: the form takes the suggested place and
// every control its 96-dpi bounds and font at the new dpi.
TEST_F(UiTest, AChangeOfDpiLaysTheFormOutAgain) {
    TForm& form = NewForm("frmMain", 468, 303);
    TGroupBox group(form, "gbAutosave", {262, 3, 192, 65}, "Autosave");
    TCSpinEdit spin(group, "seAutoSaveMax", {112, 15, 72, 21}, 0, 65536, 5);
    TComboBox combo(group, "cbTest", {8, 40, 100, 21}, TComboBoxStyle::DropDownList);
    TPageControl pages(form, "PageControl1", {0, 80, 465, 200});
    TTabSheet sheet(pages, "TabSheet1", "Page");
    TCheckBox bold(form, "chbWarlords", {389, 81, 71, 17}, "Warlords");
    bold.SetBold(true);
    TToolTip tip(form, "tipTest");
    form.Show();

    for (UINT dpi : {192u, 144u, 120u, 96u}) {
        SCOPED_TRACE(dpi);
        // The suggested rectangle is larger than the form needs. The form must take its top-left
        // corner, (100, 50), but size its client area from its own 468x303 design.
        RECT suggested{100, 50, 100 + TDpi::Scale(480, dpi), 50 + TDpi::Scale(340, dpi)};
        // Both words of wParam carry the new dpi, one for X and one for Y, as the message defines.
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(form.Dpi(), dpi);

        RECT window, client;
        GetWindowRect(form.Handle(), &window);
        GetClientRect(form.Handle(), &client);
        EXPECT_EQ(window.left, 100);
        EXPECT_EQ(window.top, 50);
        EXPECT_EQ(client.right, TDpi::Scale(468, dpi));
        EXPECT_EQ(client.bottom, TDpi::Scale(303, dpi));

        for (TControl* control : std::initializer_list<TControl*>{&group, &bold, &pages}) {
            // Bounds() still returns the 96-dpi design rectangle after each change, so every
            // layout is scaled from the original values rather than from the previous dpi.
            const RECT expected = TDpi::ScaleBounds(control->Bounds(), dpi);
            const RECT actual = RectInParent(control->Handle());
            EXPECT_TRUE(EqualRect(&expected, &actual)) << control->Name();
        }
        // The spin edit and its arrows together fill the spin edit's bounds.
        const RECT spinBounds = TDpi::ScaleBounds(spin.Bounds(), dpi);
        const RECT edit = RectInParent(spin.Handle()), arrows = RectInParent(spin.UpDown());
        EXPECT_EQ(edit.left, spinBounds.left);
        EXPECT_EQ(edit.top, spinBounds.top);
        // A tolerance of 2 scaled pixels is allowed where the arrows meet the right edge and where
        // they meet the edit.
        EXPECT_LE(arrows.right, spinBounds.right);
        EXPECT_GE(arrows.right, spinBounds.right - TDpi::Scale(2, dpi));
        EXPECT_LE(edit.right, arrows.left + TDpi::Scale(2, dpi));
        // The combo box keeps its place; its closed height is the system's.
        const RECT comboBounds = TDpi::ScaleBounds(combo.Bounds(), dpi);
        const RECT comboRect = RectInParent(combo.Handle());
        EXPECT_EQ(comboRect.left, comboBounds.left);
        // Only the left and right edges are compared.
        EXPECT_EQ(comboRect.right, comboBounds.right);
        // The page fills the tab control's display area.
        RECT display = RectInParent(pages.Handle());
        // TCM_ADJUSTRECT with FALSE shrinks a window rectangle to the display area. It works on
        // offsets, so parent coordinates work as well as any others.
        SendMessageW(pages.Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        const RECT page = RectInParent(sheet.Handle());
        EXPECT_TRUE(EqualRect(&display, &page));

        // The check box on the tab row is still left out of the tab control.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(pages.Handle(), region), ERROR);
        const RECT pagesRect = TDpi::ScaleBounds(pages.Bounds(), dpi), boldRect = RectInParent(bold.Handle());
        // The window region is in the page control's own coordinates, so the check box centre is
        // shifted by the control's scaled origin. A point at scaled (10, 5), on the left of the
        // tab row, must stay inside.
        EXPECT_FALSE(PtInRegion(region, (boldRect.left + boldRect.right) / 2 - pagesRect.left,
                                (boldRect.top + boldRect.bottom) / 2 - pagesRect.top));
        EXPECT_TRUE(PtInRegion(region, TDpi::Scale(10, dpi), TDpi::Scale(5, dpi)));
        DeleteObject(region);

        for (HWND hwnd : {group.Handle(), spin.Handle(), combo.Handle(), bold.Handle(), pages.Handle()})
            EXPECT_EQ(FontHeightOf(hwnd), TDpi::FontHeight(8, dpi));
        // Handle equality shows that controls share the form's single plain font and single bold
        // font, and that both are rebuilt for each dpi.
        EXPECT_EQ(form.Font(false), reinterpret_cast<HFONT>(SendMessageW(group.Handle(), WM_GETFONT, 0, 0)));
        EXPECT_EQ(form.Font(true), reinterpret_cast<HFONT>(SendMessageW(bold.Handle(), WM_GETFONT, 0, 0)));
        // And the bold looks bold at this size (Wine's Tahoma Bold does not, but at 11 pixels).
        EXPECT_GT(TForm::InkOf(form.Font(true)) * 100, TForm::InkOf(form.Font(false)) * 115);
        // The tip, a popup and no child, too (it keeps a copy of the font).
        EXPECT_EQ(FontHeightOf(tip.Handle()), TDpi::FontHeight(8, dpi));
        // The tip's maximum width scales as well: 400 pixels at 96 dpi, 800 at 192.
        EXPECT_EQ(SendMessageW(tip.Handle(), TTM_GETMAXTIPWIDTH, 0, 0), TDpi::Scale(400, dpi));
    }
}

} // namespace
