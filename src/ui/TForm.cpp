#include "ui/TForm.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TDeviceContext.h"
#include "ui/TDpi.h"
#include "ui/TMessageRouter.h"
#include "ui/TPageControl.h"
#include "ui/TToolTip.h"
#include <cwchar>
#include <utility>
#include <vector>

namespace {

const wchar_t kFormClass[] = L"KorvantaForm";

// The program's icon is its first icon group, whatever its id.
BOOL CALLBACK FirstIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = name;
    return FALSE;
}

HICON ProgramIcon(int size) {
    HMODULE module = GetModuleHandleW(nullptr);
    LPWSTR group = nullptr;
    EnumResourceNamesW(module, RT_GROUP_ICON, FirstIconGroup, reinterpret_cast<LONG_PTR>(&group));
    if (!group)
        return nullptr;
    // Shared icons are owned by the system; they must not be destroyed.
    return static_cast<HICON>(LoadImageW(module, group, IMAGE_ICON, size, size, LR_SHARED));
}

bool IsFocusable(HWND hwnd) {
    return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// Calls ApplyLayout on every wrapped window under the form, parents first.
BOOL CALLBACK LayoutChild(HWND child, LPARAM) {
    if (TControl* control = TControl::FromHandle(child))
        control->ApplyLayout();
    return TRUE;
}

// A tip is a popup the form owns, not a child of it.
BOOL CALLBACK LayoutOwnedPopup(HWND popup, LPARAM form) {
    if (GetWindow(popup, GW_OWNER) == reinterpret_cast<HWND>(form))
        if (auto* tip = dynamic_cast<TToolTip*>(TControl::FromHandle(popup)))
            tip->ApplyLayout();
    return TRUE;
}

BOOL CALLBACK UpdatePageRegion(HWND child, LPARAM) {
    if (auto* pages = dynamic_cast<TPageControl*>(TControl::FromHandle(child)))
        pages->UpdateRegion();
    return TRUE;
}

} // namespace

TForm::TForm(const std::string& name, const std::string& caption, int clientWidth, int clientHeight,
             TBorderStyle border)
    : TWinControl(nullptr, name) {
    static const ATOM formClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
        wc.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
        wc.lpszClassName = kFormClass;
        return RegisterClassExW(&wc);
    }();
    if (!formClass)
        throw Exception("Unable to register the window class: " + SystemErrorMessage(GetLastError()));

    style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    exStyle_ = WS_EX_CONTROLPARENT;
    if (border == TBorderStyle::Single)
        style_ |= WS_MINIMIZEBOX;
    else
        exStyle_ |= WS_EX_DLGMODALFRAME; // dialog frame, no icon in the caption
    bounds_ = {0, 0, clientWidth, clientHeight};

    // Later forms belong to the main form: they stay above it and have no
    // button of their own in the task bar.
    HWND owner = Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
    HWND hwnd = CreateWindowExW(exStyle_, kFormClass, Utf8ToWide(caption).c_str(), style_, 0, 0, 0, 0, owner,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    dpi_ = TDpi::ForWindow(hwnd);
    CreateFonts();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    SizeToClient(nullptr);
}

// The frame's size comes from the system; where it differs from what the
// dpi calls for (Wine keeps one frame for every dpi), the measured client
// area sets it right.
void TForm::SizeToClient(const POINT* position) {
    const int width = TDpi::Scale(bounds_.Width, dpi_), height = TDpi::Scale(bounds_.Height, dpi_);
    RECT r{0, 0, width, height};
    TDpi::AdjustWindowRect(r, style_, exStyle_, dpi_);
    const UINT move = position ? 0 : SWP_NOMOVE;
    const int x = position ? position->x : 0, y = position ? position->y : 0;
    SetWindowPos(hwnd_, nullptr, x, y, r.right - r.left, r.bottom - r.top,
                 move | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (client.right != width || client.bottom != height)
        SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left + width - client.right,
                     r.bottom - r.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBounds(const TBounds& bounds) {
    bounds_ = {0, 0, bounds.Width, bounds.Height};
    SizeToClient(nullptr);
}

TForm::~TForm() {
    if (hwnd_) {
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

TForm::Fonts TForm::CreateFonts() {
    LOGFONTW lf{};
    lf.lfHeight = TDpi::FontHeight(8, dpi_);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    wcscpy(lf.lfFaceName, L"Tahoma");
    TGdiObject<HFONT> font(CreateFontIndirectW(&lf));
    lf.lfWeight = FW_BOLD;
    TGdiObject<HFONT> bold(CreateFontIndirectW(&lf));
    // Wine's own Tahoma Bold draws as thin as the regular Tahoma at every
    // size but 11 pixels. A bold that shows no more ink than the regular
    // font is taken from a family that the system makes bold itself.
    if (font && bold) {
        const long long regular = InkOf(font.Get());
        const auto heavier = [regular](HFONT candidate) { return InkOf(candidate) * 100 >= regular * 115; };
        if (!heavier(bold.Get())) {
            wcscpy(lf.lfFaceName, L"Microsoft Sans Serif");
            TGdiObject<HFONT> other(CreateFontIndirectW(&lf));
            if (other && heavier(other.Get()))
                bold = std::move(other);
        }
    }
    if (!font || !bold)
        throw Exception("Unable to create the font Tahoma");
    return {std::exchange(font_, std::move(font)), std::exchange(boldFont_, std::move(bold))};
}

long long TForm::InkOf(HFONT font) {
    TDeviceContext screen = TDeviceContext::OfWindow(nullptr);
    if (!screen)
        return 0;
    screen.Select(font);
    // The glyphs' own bitmaps, as text without smoothing draws them; no
    // bitmap of a window needs to be made for it.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    long long ink = 0;
    for (wchar_t letter : {L'W', L'l', L'o'}) {
        GLYPHMETRICS metrics;
        const DWORD size =
            GetGlyphOutlineW(screen.Get(), letter, GGO_BITMAP, &metrics, 0, nullptr, &identity);
        if (size == GDI_ERROR || size == 0)
            continue;
        std::vector<unsigned char> bits(size);
        if (GetGlyphOutlineW(screen.Get(), letter, GGO_BITMAP, &metrics, size, bits.data(), &identity) ==
            GDI_ERROR)
            continue;
        for (unsigned char byte : bits)
            for (; byte; byte &= static_cast<unsigned char>(byte - 1))
                ++ink;
    }
    return ink;
}

HFONT TForm::Font(bool bold) const {
    return bold ? boldFont_.Get() : font_.Get();
}

void TForm::Show() {
    if (Visible()) {
        BringWindowToTop(hwnd_);
        return;
    }
    if (inShow_)
        return;
    inShow_ = true;
    hiddenInShow_ = false;
    Dispatch(OnShow, this);
    inShow_ = false;
    if (hiddenInShow_)
        return;
    if (!shownOnce_) {
        shownOnce_ = true;
        RECT work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        RECT r;
        GetWindowRect(hwnd_, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const int x = work.left + ((work.right - work.left) - width) / 2;
        const int y = work.top + ((work.bottom - work.top) - height) / 2;
        SetWindowPos(hwnd_, nullptr, x > work.left ? x : work.left, y > work.top ? y : work.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Every control exists now, also those that lie on a tab row.
        EnumChildWindows(hwnd_, UpdatePageRegion, 0);
    }
    ShowWindow(hwnd_, SW_SHOW);
    HWND focus = GetFocus();
    if (!focus || (focus != hwnd_ && !IsChild(hwnd_, focus)))
        Activate(true);
}

void TForm::Hide() {
    const bool shown = Visible() || inShow_;
    if (!shown)
        return;
    if (inShow_)
        hiddenInShow_ = true;
    // OnHide runs while the window is still up, so a dialog can enable its
    // owner again before Windows picks the window to activate next.
    Dispatch(OnHide, this);
    ShowWindow(hwnd_, SW_HIDE);
}

void TForm::Close() {
    if (OnClose)
        OnClose(this);
    Hide();
    if (Application->MainForm() == this)
        Application->Terminate();
}

// Keeps the focused control across deactivation; the first time, the first
// control in tab order gets the focus.
void TForm::Activate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus))
            lastFocus_ = focus;
        return;
    }
    HWND target = IsFocusable(lastFocus_) && IsChild(hwnd_, lastFocus_) ? lastFocus_ : nullptr;
    if (!target)
        target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    ::SetFocus(target ? target : hwnd_);
}

void TForm::ChangeDpi(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    // The old fonts go at the end, once every control has the new ones.
    const Fonts old = CreateFonts();
    const POINT position{suggested.left, suggested.top};
    SizeToClient(&position);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    EnumChildWindows(hwnd_, LayoutChild, 0);
    EnumThreadWindows(GetCurrentThreadId(), LayoutOwnedPopup, reinterpret_cast<LPARAM>(hwnd_));
    // Only now has every control that lies on a tab control its new place.
    EnumChildWindows(hwnd_, UpdatePageRegion, 0);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK TForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* form = static_cast<TForm*>(TControl::FromHandle(hwnd));
    if (!form)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    return TMessageRouter::Handle(hwnd, msg, wParam, lParam, DefWindowProcW, [&](LRESULT&) {
        switch (msg) {
        case WM_CLOSE:
            Dispatch([form](TControl*) { form->Close(); }, form);
            return true;
        case WM_COMMAND:
            // The dialog manager's Esc: no control sends it.
            if (lParam || LOWORD(wParam) != IDCANCEL || !form->EscapeCloses)
                return false;
            Dispatch([form](TControl*) { form->Close(); }, form);
            return true;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                form->Activate(false);
            } else if (!HIWORD(wParam)) {
                form->Activate(true);
                return true;
            }
            return false;
        case WM_DESTROY:
            // Also when the system destroys an owned form with its owner.
            ReleaseWindowTree(hwnd);
            return false;
        case WM_DPICHANGED:
            form->ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return true;
        case WM_PRINTCLIENT:
            TMessageRouter::PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
            return true;
        case WM_NEXTDLGCTL:
            // A multi-line edit takes Tab itself and asks its dialog to move
            // on this way; wParam set is backwards.
            if (!LOWORD(lParam))
                if (HWND next = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0))
                    SetFocus(next);
            return true;
        default:
            return false;
        }
    });
}
