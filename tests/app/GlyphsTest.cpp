#include "app/windows/Glyphs.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {

using Painter = void (*)(HDC, const RECT&, bool);

// The picture as it lands on a square of one colour, as BGRA pixels.
std::vector<uint32_t> PaintOn(Painter paint, int size, COLORREF background, bool enabled) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    paint(dc, rect, enabled);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> picture(pixels, pixels + size * size);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return picture;
}

size_t Differing(const std::vector<uint32_t>& picture, uint32_t background) {
    size_t n = 0;
    for (uint32_t pixel : picture)
        n += (pixel & 0xFFFFFF) != background;
    return n;
}

const uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

class GlyphsTest : public testing::TestWithParam<Painter> {};

// A picture is sampled once and drawn many times: what is kept must be the
// picture itself, not what it made of the first background, and it must be
// kept apart for each size and state.
TEST_P(GlyphsTest, EachPaintBlendsThePictureOverWhatIsThere) {
    const Painter paint = GetParam();
    const std::vector<uint32_t> onWhite = PaintOn(paint, 22, RGB(255, 255, 255), true);
    const std::vector<uint32_t> onBlack = PaintOn(paint, 22, RGB(0, 0, 0), true);
    EXPECT_EQ(PaintOn(paint, 22, RGB(255, 255, 255), true), onWhite);
    // The corners lie outside every picture, so the background shows there.
    EXPECT_EQ(onWhite.front() & 0xFFFFFF, kWhite);
    EXPECT_EQ(onBlack.front() & 0xFFFFFF, kBlack);
    EXPECT_GT(Differing(onWhite, kWhite), 22u * 22 / 4);
    EXPECT_GT(Differing(onBlack, kBlack), 22u * 22 / 4);

    EXPECT_NE(PaintOn(paint, 22, RGB(255, 255, 255), false), onWhite);
    // Twice the size, about four times the ink.
    EXPECT_GT(Differing(PaintOn(paint, 44, RGB(255, 255, 255), true), kWhite),
              3 * Differing(onWhite, kWhite));
}

INSTANTIATE_TEST_SUITE_P(Pictures, GlyphsTest,
                         testing::Values(PaintFloppyGlyph, PaintToolsGlyph, PaintCancelGlyph, PaintStartGlyph,
                                         PaintFolderGlyph));

} // namespace
