/*
 * Wraps a Win32 tab control whose pages are separate sibling windows laid over its display area.
 * Every change of selection, whether a user's click arriving in Notify as TCN_SELCHANGE or a call
 * to SetActivePageIndex, ends in ShowActivePage. ShowActivePage shows the selected page, runs its
 * first-show event once, and hides the rest. ApplyLayout moves all pages into the display
 * rectangle, then UpdateRegion cuts them out of the tab control's window region. TTabSheet adds
 * itself to pages_ and calls the private helpers as a friend.
 */
#include "ui/TPageControl.h"
#include "ui/TApplication.h"
#include "ui/TGdiObject.h"
#include "ui/TTabSheet.h"
#include <commctrl.h>

TPageControl::TPageControl(TWinControl& parent, const std::string& name, const TBounds& bounds)
    : TWinControl(&parent, name) {
    CreateHandle(WC_TABCONTROLW, "", WS_TABSTOP | WS_CLIPSIBLINGS, 0, bounds);
}

int TPageControl::ActivePageIndex() const {
    // TCM_GETCURSEL gives -1 when no tab is selected, so callers range-check before indexing
    // pages_.
    return static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
}

// TCM_SETCURSEL sends no TCN_SELCHANGE; the page is switched here.
void TPageControl::SetActivePageIndex(int index) {
    // Out-of-range indices are ignored: with 3 pages, -1 or 3 changes nothing.
    if (index < 0 || index >= PageCount())
        return;
    SendMessageW(hwnd_, TCM_SETCURSEL, index, 0);
    ShowActivePage();
}

bool TPageControl::Notify(NMHDR* header, LRESULT& result) {
    if (header->code != TCN_SELCHANGE)
        return false;
    ShowActivePage();
    result = 0;
    return true;
}

void TPageControl::ShowActivePage() {
    const int active = ActivePageIndex();
    // The guard skips -1 (no selection); the loop below then hides every page.
    if (active >= 0 && active < PageCount()) {
        TTabSheet& page = *pages_[active];
        if (!page.shown_) {
            page.shown_ = true;
            Dispatch(page.OnFirstShow, &page);
        }
        ShowWindow(page.Handle(), SW_SHOWNA);
    }
    // Focus is read before any page is hidden, while it still sits in its old page.
    HWND focus = GetFocus();
    for (int i = 0; i < PageCount(); ++i) {
        HWND page = pages_[i]->Handle();
        if (i == active)
            continue;
        // The keyboard must not stay in a page nobody sees.
        if (focus && (focus == page || IsChild(page, focus)))
            ::SetFocus(hwnd_);
        ShowWindow(page, SW_HIDE);
    }
}

RECT TPageControl::DisplayRect() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Window rect is in screen coordinates; both corners are mapped into the parent's client area,
    // where the pages live, and TCM_ADJUSTRECT with FALSE shrinks it to the display area.
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    SendMessageW(hwnd_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

void TPageControl::PlacePages() {
    const RECT r = DisplayRect();
    for (TTabSheet* page : pages_)
        SetWindowPos(page->Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void TPageControl::ApplyLayout() {
    // Base layout first, so pages are placed against the tab control's final rectangle.
    TControl::ApplyLayout();
    PlacePages();
    UpdateRegion();
}

void TPageControl::UpdateRegion() {
    RECT own;
    GetWindowRect(hwnd_, &own);
    // The region uses window coordinates: a window at screen (100,50)-(400,300) starts as region
    // (0,0)-(300,250).
    TGdiObject<HRGN> region(CreateRectRgn(0, 0, own.right - own.left, own.bottom - own.top));
    if (!region)
        return;
    auto cut = [&](RECT r) {
        // The overlap is in screen coordinates; with the window at (100,50), an overlap at
        // (120,80) becomes (20,30).
        OffsetRect(&r, -own.left, -own.top);
        TGdiObject<HRGN> hole(CreateRectRgnIndirect(&r));
        if (hole)
            CombineRgn(region.Get(), region.Get(), hole.Get(), RGN_DIFF);
    };
    // Siblings created later lie below the tab control; those that overlap
    // it (the pages, a check box in the tab row) are cut out of it.
    for (HWND sibling = GetWindow(hwnd_, GW_HWNDNEXT); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        RECT r, overlap;
        GetWindowRect(sibling, &r);
        // Pages count even while hidden, so the display area stays cut whichever page is active;
        // other siblings count only while visible.
        const bool isPage = dynamic_cast<TTabSheet*>(TControl::FromHandle(sibling)) != nullptr;
        const bool shown = (GetWindowLongPtrW(sibling, GWL_STYLE) & WS_VISIBLE) != 0;
        if ((isPage || shown) && IntersectRect(&overlap, &r, &own))
            cut(overlap);
    }
    // The system owns the region from here on.
    if (SetWindowRgn(hwnd_, region.Get(), TRUE))
        region.Release();
}
