#pragma once
#include <windows.h>

// The pictures of the main window's speed buttons, drawn as vectors at the
// size of the rect, so they stay crisp at any dpi. A disabled button gets a
// greyed picture.
void PaintFloppyGlyph(HDC dc, const RECT& rect, bool enabled);
void PaintToolsGlyph(HDC dc, const RECT& rect, bool enabled);
void PaintCancelGlyph(HDC dc, const RECT& rect, bool enabled);
void PaintStartGlyph(HDC dc, const RECT& rect, bool enabled);
void PaintFolderGlyph(HDC dc, const RECT& rect, bool enabled);
