#pragma once
#include "ui/TControl.h"
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A tooltip ("tooltips_class32") for controls of one form. A tool's text is
// asked for just before its tip shows, so nothing is read for a tip that
// never shows; an empty text shows no tip.
class TToolTip : public TControl {
  public:
    TToolTip(TForm& form, const std::string& name);
    ~TToolTip() override;

    // The control's own messages are not hooked: the message loop hands the
    // tooltip the mouse's (Relay), so a list of thousands of entries fills
    // at full speed.
    void Add(TControl& control, std::function<std::string()> text);
    // The text the control's tip would show now, as the tooltip asks for it.
    std::string TextOf(const TControl& control) const;

    // A mouse message for a tool of any live tooltip, passed on to it.
    static void Relay(const MSG& msg);

    bool Notify(NMHDR* header, LRESULT& result) override;
    // A tip keeps its own place; it takes the form's font and a width for long texts.
    void ApplyLayout() override;

  private:
    std::vector<std::pair<HWND, std::function<std::string()>>> tools_;
    // What the tooltip shows, kept while it shows it.
    std::wstring shown_;
};
