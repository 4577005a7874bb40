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
    void ApplyLayout() override;
    // The tab control must not paint over its pages or over the controls
    // that lie on it (a check box in the tab row): its window region leaves
    // them out, so the tab order can stay the creation order.
    void UpdateRegion();

  private:
    friend class TTabSheet;
    // The display area, in the parent's client coordinates.
    RECT DisplayRect() const;
    void PlacePages();
    void ShowActivePage();
    std::vector<TTabSheet*> pages_;
};
