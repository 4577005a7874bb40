#pragma once
#include "ui/TControl.h"
#include <string>
#include <vector>

// One command of a popup menu. Name is the code's name for it (miDelete...).
struct TMenuItem {
    std::string Name;
    std::string Caption;
    bool Enabled = true;
    TNotifyEvent OnClick;
};

// A shortcut menu ("#32768" window while shown). A control whose PopupMenu
// is set opens it on a right click, Shift+F10 or the menu key. While it is
// shown its window carries the window property "Name" like any control.
class TPopupMenu {
  public:
    explicit TPopupMenu(std::string name);
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;

    const std::string& Name() const { return name_; }
    std::vector<TMenuItem> Items;
    // The item of that name; throws Exception when there is none.
    TMenuItem& Item(const std::string& name);

    // Runs before the menu shows, so captions and enabled states are current.
    TNotifyEvent OnPopup;
    // The control the menu was last opened on; handlers act on it.
    TControl* PopupComponent() const { return component_; }

    // Runs OnPopup, shows the menu at a point of the screen and waits for
    // the choice, then runs the chosen item's OnClick.
    void Popup(TControl* component, POINT screen);
    // As if the item were chosen: its OnClick runs, inside the layer's
    // dispatch, when it is enabled.
    void Click(const std::string& name);

    // Gives the window of the menu being shown its name (WM_ENTERIDLE).
    static void NameShownWindow(HWND menuWindow);

  private:
    std::string name_;
    TControl* component_ = nullptr;
};
