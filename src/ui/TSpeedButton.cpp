#include "ui/TSpeedButton.h"
TSpeedButton::TSpeedButton(TWinControl& parent, const std::string& name, const TBounds&)
    : TControl(&parent, name) {}
void TSpeedButton::SetGlyph(TGlyphPainter painter) {
    glyph_ = std::move(painter);
}
void TSpeedButton::Click() {
    if (OnClick)
        OnClick(this);
}
void TSpeedButton::Command(WORD) {}
bool TSpeedButton::DrawItem(const DRAWITEMSTRUCT&) {
    return false;
}
