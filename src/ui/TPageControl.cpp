#include "ui/TPageControl.h"
TPageControl::TPageControl(TWinControl& parent, const std::string& name, const TBounds&)
    : TWinControl(&parent, name) {}
int TPageControl::ActivePageIndex() const {
    return 0;
}
void TPageControl::SetActivePageIndex(int) {}
bool TPageControl::Notify(NMHDR*, LRESULT&) {
    return false;
}
