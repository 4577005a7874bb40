/*
 * Checks that a page control shows only the page of the chosen tab, and that its pages lie over
 * the tab control's display area as children of the form. Pages builds three sheets on one form.
 * It puts one check box on the second sheet and another on the form, over the tab row.
 * UserSelectsTab imitates a user's click on a tab. Shown reads a window's own WS_VISIBLE bit,
 * while IsWindowVisible, used for the check box, also needs every ancestor to be visible.
 */
#include "UiTest.h"
#include "ui/TCheckBox.h"
#include "ui/TPageControl.h"
#include "ui/TTabSheet.h"
#include <commctrl.h>

namespace {

// Reads only the window's own style bit, so a sheet counts as shown even when its parent is
// hidden.
bool Shown(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Members are built in declaration order, not initializer order. So pages exists before the sheets
// that join it, and sheet2 exists before the check box placed on it. This order of creation is
// also the child order the tab-order test expects.
struct Pages {
    TPageControl pages;
    TTabSheet sheet1, sheet2, sheet3;
    TCheckBox onSheet2;
    TCheckBox overTabRow;

    explicit Pages(TForm& form)
        : pages(form, "PageControl1", {0, 32, 465, 241}), sheet1(pages, "TabSheet1", "Настройки"),
          sheet2(pages, "TabSheet2", "Игра"), sheet3(pages, "TabSheet3", "Третья"),
          onSheet2(sheet2, "chbQuickStart", {8, 18, 100, 17}, "Quick"),
          overTabRow(form, "chbWarlords", {389, 33, 71, 17}, "Warlords") {}

    std::vector<bool> Visibility() const {
        return {Shown(sheet1.Handle()), Shown(sheet2.Handle()), Shown(sheet3.Handle())};
    }
};

// TCM_SETCURSEL moves the selection without notifying anyone. So the TCN_SELCHANGE a click would
// produce is sent by hand to the parent, carrying the control's id.
void UserSelectsTab(TPageControl& pages, int index) {
    SendMessageW(pages.Handle(), TCM_SETCURSEL, index, 0);
    NMHDR header{pages.Handle(), static_cast<UINT_PTR>(GetDlgCtrlID(pages.Handle())), TCN_SELCHANGE};
    SendMessageW(GetParent(pages.Handle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

TEST_F(UiTest, ThePageOfTheChosenTabIsTheOnlyOneShown) {
    TForm& form = NewForm("frmMain", 468, 303);
    Pages p(form);
    form.Show();

    EXPECT_EQ(p.pages.PageCount(), 3);
    EXPECT_EQ(p.pages.Page(1), &p.sheet2);
    EXPECT_EQ(SendMessageW(p.pages.Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(p.sheet2.TabCaption(), "Игра");
    EXPECT_EQ(p.pages.ActivePageIndex(), 0);
    EXPECT_EQ(p.Visibility(), (std::vector<bool>{true, false, false}));

    // Selecting the second tab must hide the first page and show the second, along with the check
    // box on that page.
    UserSelectsTab(p.pages, 1);
    EXPECT_EQ(p.pages.ActivePageIndex(), 1);
    EXPECT_EQ(p.Visibility(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(IsWindowVisible(p.onSheet2.Handle()));

    UserSelectsTab(p.pages, 2);
    EXPECT_EQ(p.Visibility(), (std::vector<bool>{false, false, true}));

    // Setting the index from code needs no notification, and the check box on sheet2 hides
    // together with its page.
    p.pages.SetActivePageIndex(0);
    EXPECT_EQ(p.pages.ActivePageIndex(), 0);
    EXPECT_EQ(p.Visibility(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(IsWindowVisible(p.onSheet2.Handle()));

    // Out of range changes nothing.
    p.pages.SetActivePageIndex(3);
    // With three pages, index 3 is one past the last and -1 is below the first; both leave page 0
    // active.
    p.pages.SetActivePageIndex(-1);
    EXPECT_EQ(p.pages.ActivePageIndex(), 0);
    EXPECT_EQ(p.Visibility(), (std::vector<bool>{true, false, false}));

    p.sheet3.SetTabCaption("Ещё одна");
    EXPECT_EQ(p.sheet3.TabCaption(), "Ещё одна");
    EXPECT_EQ(p.sheet1.TabCaption(), "Настройки");
    // messages collects, through the hook set in UiTest::SetUp, any text the application would
    // show to the user; none may appear.
    EXPECT_TRUE(messages.empty());
}

TEST_F(UiTest, PagesFillTheDisplayAreaAndTheTabControlPaintsAroundWhatLiesOnIt) {
    TForm& form = NewForm("frmMain", 468, 303);
    Pages p(form);
    form.Show();

    RECT display;
    GetWindowRect(p.pages.Handle(), &display);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&display), 2);
    // With FALSE, TCM_ADJUSTRECT shrinks the control's rectangle, here in form coordinates, to the
    // display area below the tabs; every sheet must fill exactly that.
    SendMessageW(p.pages.Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (TTabSheet* sheet : {&p.sheet1, &p.sheet2, &p.sheet3}) {
        RECT r = RectInParent(sheet->Handle());
        EXPECT_TRUE(EqualRect(&r, &display)) << sheet->Name();
        EXPECT_EQ(GetParent(sheet->Handle()), form.Handle());
    }

    // The tab control's window region leaves out the pages and the check box
    // in its tab row, which therefore show above it; the tabs stay in it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(p.pages.Handle(), region), ERROR);
    RECT pagesRect;
    GetWindowRect(p.pages.Handle(), &pagesRect);
    auto inRegion = [&](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        // Region coordinates count from the window's top-left corner, so each control's centre is
        // moved by the tab control's screen origin.
        return PtInRegion(region, (r.left + r.right) / 2 - pagesRect.left,
                          (r.top + r.bottom) / 2 - pagesRect.top);
    };
    EXPECT_FALSE(inRegion(p.overTabRow.Handle()));
    EXPECT_FALSE(inRegion(p.sheet1.Handle()));
    RECT tab;
    // The second tab's rectangle comes in the control's own coordinates and is tested against the
    // region as it stands.
    SendMessageW(p.pages.Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    EXPECT_TRUE(PtInRegion(region, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    DeleteObject(region);

    // The tab row's check box comes after the page control in tab order.
    HWND next = p.pages.Handle();
    std::vector<HWND> order;
    // GW_CHILD and then GW_HWNDNEXT walk the form's children in z-order, the order the Tab key
    // follows between them.
    for (HWND w = GetWindow(form.Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        order.push_back(w);
    EXPECT_EQ(order, (std::vector<HWND>{next, p.sheet1.Handle(), p.sheet2.Handle(), p.sheet3.Handle(),
                                        p.overTabRow.Handle()}));
}

} // namespace
