#pragma once
#include "ui/TControl.h"
#include <vector>

class TTabSheet;

// A tab control ("SysTabControl32") showing one TTabSheet at a time.
class TPageControl : public TWinControl {
  public:
    TPageControl(TWinControl& parent, const std::string& name, const TBounds& bounds);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Page(int index) const { return pages_[index]; }
    bool Notify(NMHDR* header, LRESULT& result) override;

  private:
    friend class TTabSheet;
    std::vector<TTabSheet*> pages_;
};
