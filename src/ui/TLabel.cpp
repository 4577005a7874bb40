#include "ui/TLabel.h"

// No word wrap: a caption longer than the label is cut, never pushed onto a
// line below. No prefix: an "&" in a caption is shown as it is.
TLabel::TLabel(TWinControl& parent, const std::string& name, const TBounds& bounds,
               const std::string& caption)
    : TControl(&parent, name) {
    CreateHandle(L"Static", caption, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, bounds);
}
