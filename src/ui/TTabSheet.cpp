#include "ui/TTabSheet.h"
#include "ui/TPageControl.h"
TTabSheet::TTabSheet(TPageControl& pages, const std::string& name, const std::string&)
    : TWinControl(&pages, name), pages_(pages), index_(static_cast<int>(pages.pages_.size())) {
    pages.pages_.push_back(this);
}
std::string TTabSheet::TabCaption() const {
    return {};
}
void TTabSheet::SetTabCaption(const std::string&) {}
