#include "ui/TComboBox.h"
#include "platform/Text.h"
#include <commctrl.h>

namespace {

// Entries the open list shows before it scrolls.
const int kDropDownCount = 16;

// The box whose OnSelect is running. Windows puts the chosen entry into an
// editable box's edit only after CBN_SELCHANGE, so meanwhile Text() reads
// the entry itself.
const TComboBox* selecting = nullptr;

const UINT_PTR kEditSubclassId = 0x4345;

// The edit of an editable box would show its own Cut/Copy/Paste menu; when
// the box has a menu of its own, the box's container routes the message.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_CONTEXTMENU: {
        HWND box = GetParent(hwnd);
        TControl* control = TControl::FromHandle(box);
        if (control && control->PopupMenu)
            return SendMessageW(GetParent(box), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), lParam);
        break;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, EditProc, kEditSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace

TComboBox::TComboBox(TWinControl& parent, const std::string& name, const TBounds& bounds,
                     TComboBoxStyle style)
    : TControl(&parent, name), style_(style), items_(nullptr) {
    DWORD kind = style == TComboBoxStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateHandle(L"ComboBox", "", kind | WS_VSCROLL | WS_TABSTOP, 0, bounds);
    items_ = TStrings(hwnd_);
    SendMessageW(hwnd_, CB_SETMINVISIBLE, kDropDownCount, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (style == TComboBoxStyle::DropDown && GetComboBoxInfo(hwnd_, &info) && info.hwndItem)
        SetWindowSubclass(info.hwndItem, EditProc, kEditSubclassId, 0);
    ApplyLayout();
}

// The height given is that of the closed box; the window's height also
// holds the open list.
void TComboBox::ApplyLayout() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont()), FALSE);
    const RECT r = {Scale(bounds_.Left), Scale(bounds_.Top), Scale(bounds_.Left + bounds_.Width),
                    Scale(bounds_.Top + bounds_.Height)};
    LRESULT itemHeight = SendMessageW(hwnd_, CB_GETITEMHEIGHT, 0, 0);
    if (itemHeight <= 0)
        itemHeight = Scale(13);
    const int height = (r.bottom - r.top) + static_cast<int>(itemHeight) * kDropDownCount + Scale(2);
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TComboBox::ItemIndex() const {
    LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TComboBox::SetItemIndex(int index) {
    if (selecting == this)
        selecting = nullptr;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so no handler runs.
    if (index < 0 || index >= items_.Count()) {
        SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        if (style_ == TComboBoxStyle::DropDown)
            SetWindowTextW(hwnd_, L"");
        return;
    }
    SendMessageW(hwnd_, CB_SETCURSEL, index, 0);
}

std::string TComboBox::Text() const {
    if (style_ == TComboBoxStyle::DropDownList || selecting == this) {
        const int index = ItemIndex();
        return index >= 0 ? items_[index] : std::string();
    }
    return Caption();
}

void TComboBox::SetText(const std::string& text) {
    if (style_ == TComboBoxStyle::DropDownList) {
        SetItemIndex(items_.IndexOf(text));
        return;
    }
    if (selecting == this)
        selecting = nullptr;
    const std::wstring wide = Utf8ToWide(text);
    const LRESULT count = SendMessageW(hwnd_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (items_[static_cast<int>(i)] == text) {
            // Selecting the entry also puts its text into the edit.
            SendMessageW(hwnd_, CB_SETCURSEL, i, 0);
            return;
        }
    }
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(hwnd_, wide.c_str());
}

void TComboBox::Command(WORD notifyCode) {
    if (notifyCode == CBN_EDITCHANGE) {
        if (OnChange)
            OnChange(this);
        return;
    }
    if (notifyCode != CBN_SELCHANGE || !OnSelect)
        return;
    struct Selecting {
        const TComboBox* previous = selecting;
        explicit Selecting(const TComboBox* box) { selecting = box; }
        ~Selecting() { selecting = previous; }
    } scope(this);
    OnSelect(this);
}
