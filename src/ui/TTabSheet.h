#pragma once
#include "ui/TControl.h"
#include "ui/TGdiObject.h"

class TPageControl;

// One page of a TPageControl; its caption is the tab's title.
class TTabSheet : public TWinControl {
  public:
    TTabSheet(TPageControl& pages, const std::string& name, const std::string& caption);
    std::string TabCaption() const;
    void SetTabCaption(const std::string& caption);
    void ApplyLayout() override;
    // The themed page background as a brush aligned to the sheet's origin;
    // nullptr when visual styles are off (the button face then shows).
    HBRUSH BackgroundBrush();

    // Runs just before the page first shows, however it is chosen (a click,
    // the keyboard, the tab control's messages, code); not for the page
    // shown when it was added.
    TNotifyEvent OnFirstShow;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void FreeBackground();
    friend class TPageControl;
    TPageControl& pages_;
    int index_;
    bool shown_ = false;
    // The brush's pattern lives as long as the brush.
    TGdiObject<HBITMAP> backgroundBitmap_;
    TGdiObject<HBRUSH> background_;
};
