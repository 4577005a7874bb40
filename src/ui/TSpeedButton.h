#pragma once
#include "ui/TControl.h"
#include <functional>

// Paints a button's picture into rect at the window's dpi; enabled false asks
// for the greyed picture.
using TGlyphPainter = std::function<void(HDC dc, const RECT& rect, bool enabled)>;

// A flat picture button: an owner-drawn "Button" window, so BM_CLICK presses it.
// Its window text is what it does, in words: a screen reader says it, as it
// says a button's caption; it is never drawn. A picture button without it
// reads as "button" only, so the text is required and never empty.
class TSpeedButton : public TControl {
  public:
    // Throws Exception when caption is empty.
    TSpeedButton(TWinControl& parent, const std::string& name, const TBounds& bounds,
                 const std::string& caption);
    // The same rule as the constructor's: an empty text throws and the name stays.
    void SetCaption(const std::string& caption);
    void SetGlyph(TGlyphPainter painter);
    // A tab stop, last in its parent's order, so that the keyboard order of
    // the controls before it stays: Space and Enter press it, and it shows
    // a focus mark while it has the focus.
    void MakeTabStop();
    void Click();
    TNotifyEvent OnClick;
    void Command(WORD notifyCode) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

  private:
    TGlyphPainter glyph_;
};
