/*
 * Each TControl creates one child window, links it back to itself by a window property, and places
 * it at its 96-dpi bounds scaled to the dpi of the form at the root of its parent chain.
 * CreateHandle hands out an id, creates the window and passes it to Attach, which sets the link
 * and name or destroys the window and throws. FromHandle follows that link for routed messages.
 * The destructor and ReleaseWindowTree cut the link, so messages arriving after the wrapper is
 * gone reach no wrapper.
 */
#include "ui/TControl.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TDpi.h"
#include "ui/TForm.h"
#include "ui/TWindowName.h"

namespace {

// The link from a window to its wrapper.
const wchar_t kLinkProp[] = L"KorvantaControl";

// Control ids start above IDOK and IDCANCEL, which IsDialogMessage sends
// for Enter and Escape together with the child that has that id.
int nextControlId = 100;

// Walks parent links up to the control that has none and casts it; the result is nullptr when that
// root is no TForm, and Scale and FormFont then use 96 dpi and no font.
TForm* FormOf(const TControl* control) {
    while (control->Parent())
        control = control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

} // namespace

TControl::TControl(TWinControl* parent, std::string name) : name_(std::move(name)), parent_(parent) {}

TControl::~TControl() {
    // The window outlives its wrapper until the form destroys it: cut the
    // link so that no message reaches the wrapper any more.
    if (hwnd_ && IsWindow(hwnd_))
        RemovePropW(hwnd_, kLinkProp);
}

TControl* TControl::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<TControl*>(GetPropW(hwnd, kLinkProp)) : nullptr;
}

void TControl::Attach(HWND hwnd) {
    if (!hwnd) {
        const DWORD error = GetLastError();
        throw Exception("Unable to create the window \"" + name_ + "\": " + SystemErrorMessage(error));
    }
    try {
        // Set first, so that on any throw below the catch destroys the window and resets hwnd_,
        // and the wrapper never keeps a dead handle.
        hwnd_ = hwnd;
        if (!SetPropW(hwnd, kLinkProp, this))
            throw Exception("Unable to create the window \"" + name_ + "\"");
        TWindowName::Set(hwnd, name_);
    } catch (...) {
        // A window without its wrapper would answer no message of ours.
        DestroyWindow(hwnd);
        hwnd_ = nullptr;
        throw;
    }
}

void TControl::ReleaseWindowTree(HWND root) {
    // Captureless, so it converts to the plain callback EnumChildWindows takes; returning TRUE
    // keeps the walk going over every descendant.
    auto release = [](HWND hwnd, LPARAM) -> BOOL {
        if (TControl* control = FromHandle(hwnd)) {
            control->hwnd_ = nullptr;
            RemovePropW(hwnd, kLinkProp);
        }
        TWindowName::Remove(hwnd);
        return TRUE;
    };
    EnumChildWindows(root, release, 0);
    // EnumChildWindows leaves out the root itself, so the root is released here.
    release(root, 0);
}

void TControl::CreateHandle(const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle,
                            const TBounds& bounds) {
    bounds_ = bounds;
    const RECT r = TDpi::ScaleBounds(bounds, FormOf(this)->Dpi());
    // Ids count up from 100 and start over at 100 once 0x7fff has been handed out, so they stay
    // positive and fit the WORD of WM_COMMAND.
    const int id = nextControlId;
    nextControlId = nextControlId >= 0x7fff ? 100 : nextControlId + 1;
    HWND hwnd = CreateWindowExW(exStyle, className, Utf8ToWide(text).c_str(), style | WS_CHILD | WS_VISIBLE,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, parent_->Handle(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                nullptr);
    Attach(hwnd);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
}

void TControl::ApplyLayout() {
    if (!hwnd_ || !parent_)
        return;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
    const RECT r = TDpi::ScaleBounds(bounds_, FormOf(this)->Dpi());
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetBounds(const TBounds& bounds) {
    bounds_ = bounds;
    ApplyLayout();
}

// MulDiv rounds to the nearest integer: Scale(17) at 144 dpi is 2448 / 96 = 25.5, giving 26.
int TControl::Scale(int pixels96) const {
    const TForm* form = FormOf(this);
    return TDpi::Scale(pixels96, form ? form->Dpi() : 96);
}

HFONT TControl::FormFont() const {
    const TForm* form = FormOf(this);
    return form ? form->Font(bold_) : nullptr;
}

std::string TControl::Caption() const {
    if (!hwnd_)
        return {};
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

void TControl::SetCaption(const std::string& text) {
    SetWindowTextW(hwnd_, Utf8ToWide(text).c_str());
}

bool TControl::Enabled() const {
    return IsWindowEnabled(hwnd_) != FALSE;
}

void TControl::SetEnabled(bool enabled) {
    EnableWindow(hwnd_, enabled);
}

// The control's own flag: a control on a hidden page is still "visible".
bool TControl::Visible() const {
    return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) {
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void TControl::SetBold(bool bold) {
    // The flag is kept even without a window, so a later CreateHandle or ApplyLayout picks the
    // bold font through FormFont.
    bold_ = bold;
    if (hwnd_)
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), TRUE);
}

void TControl::Command(WORD) {}

// False tells the parent's procedure that the notification was not handled here.
bool TControl::Notify(NMHDR*, LRESULT&) {
    return false;
}

bool TControl::DrawItem(const DRAWITEMSTRUCT&) {
    return false;
}

TForm* TWinControl::Form() {
    return FormOf(this);
}
