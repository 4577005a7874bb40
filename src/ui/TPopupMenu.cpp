#include "ui/TPopupMenu.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TWindowName.h"

namespace {

// The menu being tracked, and its window once named. Menus are modal, so
// one at a time.
TPopupMenu* shown = nullptr;
HWND namedWindow = nullptr;

class MenuHandle {
  public:
    MenuHandle() : menu_(CreatePopupMenu()) {
        if (!menu_)
            throw Exception("Unable to create a menu");
    }
    ~MenuHandle() { DestroyMenu(menu_); }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    HMENU Get() const { return menu_; }

  private:
    HMENU menu_;
};

} // namespace

TPopupMenu::TPopupMenu(std::string name) : name_(std::move(name)) {}

TMenuItem& TPopupMenu::Item(const std::string& name) {
    for (TMenuItem& item : Items)
        if (item.Name == name)
            return item;
    throw Exception("The menu " + name_ + " has no item " + name);
}

void TPopupMenu::Popup(TControl* component, POINT screen) {
    component_ = component;
    if (OnPopup)
        OnPopup(component);
    MenuHandle menu;
    for (size_t i = 0; i < Items.size(); ++i) {
        // Command 0 means "nothing chosen", so ids count from 1.
        const UINT flags = MF_STRING | (Items[i].Enabled ? MF_ENABLED : MF_GRAYED);
        if (!AppendMenuW(menu.Get(), flags, i + 1, Utf8ToWide(Items[i].Caption).c_str()))
            throw Exception("Unable to create a menu");
    }
    HWND owner = component ? GetAncestor(component->Handle(), GA_ROOT) : nullptr;
    // Without the owner in front the menu would not close on a click elsewhere.
    if (owner)
        SetForegroundWindow(owner);
    shown = this;
    namedWindow = nullptr;
    const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN;
    const int chosen = TrackPopupMenuEx(menu.Get(), flags, screen.x, screen.y, owner, nullptr);
    // The system has destroyed the window by now; its name's atom is ours.
    if (namedWindow) {
        if (IsWindow(namedWindow))
            TWindowName::Remove(namedWindow);
        else if (ATOM atom = GlobalFindAtomW(Utf8ToWide(name_).c_str()))
            GlobalDeleteAtom(atom);
    }
    shown = nullptr;
    namedWindow = nullptr;
    if (owner)
        PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen > 0 && static_cast<size_t>(chosen) <= Items.size())
        Click(Items[static_cast<size_t>(chosen) - 1].Name);
}

void TPopupMenu::Click(const std::string& name) {
    TMenuItem& item = Item(name);
    if (item.Enabled)
        Dispatch(item.OnClick, component_);
}

void TPopupMenu::NameShownWindow(HWND menuWindow) {
    if (!shown || namedWindow || !menuWindow || !IsWindow(menuWindow))
        return;
    TWindowName::Set(menuWindow, shown->name_);
    namedWindow = menuWindow;
}
