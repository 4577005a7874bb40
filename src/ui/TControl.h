#pragma once
#include <windows.h>
#include <functional>
#include <string>

class TControl;
class TWinControl;
class TForm;
class TPopupMenu;

// Handlers take the control that raised the event.
using TNotifyEvent = std::function<void(TControl* sender)>;

// Bounds in pixels at 96 dpi; the layer scales them to the window's dpi.
struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Base of every wrapper: one real window, named for automation by the
// window property "Name" (a global atom holding the code's name).
// A child wrapper does not own its HWND; the parent window destroys it.
class TControl {
  public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return hwnd_; }
    const std::string& Name() const { return name_; }
    TWinControl* Parent() const { return parent_; }

    // The window text: a caption, or an edit's or combo box's text.
    std::string Caption() const;
    void SetCaption(const std::string& text);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetBold(bool bold);

    // Routed here by the parent's window procedure (WM_COMMAND, WM_NOTIFY,
    // WM_DRAWITEM for owner-drawn controls).
    virtual void Command(WORD notifyCode);
    virtual bool Notify(NMHDR* header, LRESULT& result);
    virtual bool DrawItem(const DRAWITEMSTRUCT& item);

    // The wrapper of a window created by this layer, or nullptr.
    static TControl* FromHandle(HWND hwnd);

    // Bounds at 96 dpi, relative to the parent's client area, as given.
    const TBounds& Bounds() const { return bounds_; }
    // New bounds at 96 dpi; a form takes only the size, as its client area.
    virtual void SetBounds(const TBounds& bounds);
    // Places the window at its bounds scaled to the form's dpi and gives it
    // the form's font (after a change of dpi).
    virtual void ApplyLayout();

    // Opened on a right click, Shift+F10 or the menu key (WM_CONTEXTMENU,
    // routed by the container); not owned.
    TPopupMenu* PopupMenu = nullptr;

  protected:
    // parent nullptr for a top-level form.
    TControl(TWinControl* parent, std::string name);
    void CreateHandle(const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle,
                      const TBounds& bounds);
    // Takes the window just created for this wrapper (nullptr: the creation
    // failed): sets the wrapper link and the Name property. On failure it
    // throws and destroys the window.
    void Attach(HWND hwnd);
    int Scale(int pixels96) const;
    HFONT FormFont() const;

    HWND hwnd_ = nullptr;
    TBounds bounds_;
    bool bold_ = false;

    // While a form's window is destroyed: cuts the links of it and of every
    // window in it to their wrappers, and takes their names away.
    static void ReleaseWindowTree(HWND root);

  private:
    std::string name_;
    TWinControl* parent_;
};

// A control that holds other controls: forms, group boxes, tab sheets.
// Its window procedure reflects child notifications to the child wrappers.
class TWinControl : public TControl {
  public:
    TForm* Form();

  protected:
    using TControl::TControl;
};
