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

    // The tooltip hooks the control's messages to see the mouse: remove a
    // tool while thousands of messages go to it (a list being filled).
    void Add(TControl& control, std::function<std::string()> text);
    void Remove(TControl& control);
    // The text the control's tip would show now, as the tooltip asks for it.
    std::string TextOf(const TControl& control) const;

    bool Notify(NMHDR* header, LRESULT& result) override;
    // A tip keeps its own place; it takes the form's font and a width for long texts.
    void ApplyLayout() override;

  private:
    std::vector<std::pair<HWND, std::function<std::string()>>> tools_;
    // What the tooltip shows, kept while it shows it.
    std::wstring shown_;
};
