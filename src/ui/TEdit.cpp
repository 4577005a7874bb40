#include "ui/TEdit.h"

TEdit::TEdit(TWinControl& parent, const std::string& name, const TBounds& bounds) : TControl(&parent, name) {
    CreateHandle(L"Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, bounds);
}
