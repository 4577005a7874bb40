#pragma once
#include "ui/TControl.h"

class TPageControl;

// One page of a TPageControl; its caption is the tab's title.
class TTabSheet : public TWinControl {
  public:
    TTabSheet(TPageControl& pages, const std::string& name, const std::string& caption);
    std::string TabCaption() const;
    void SetTabCaption(const std::string& caption);

  private:
    TPageControl& pages_;
    int index_;
};
