#include "ui/TLabel.h"

// No word wrap unless asked: a caption longer than a one-line label is cut,
// never pushed onto a line below. No prefix: an "&" in a caption is shown as
// it is.
TLabel::TLabel(TWinControl& parent, const std::string& name, const TBounds& bounds,
               const std::string& caption, bool wordWrap)
    : TControl(&parent, name) {
    CreateHandle(L"Static", caption, (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOPREFIX, 0, bounds);
}
