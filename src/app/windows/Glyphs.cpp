/*
 * Draws the speed-button pictures from vector layers. Each Paint*Glyph function builds a list of
 * Layer, a Shape test paired with a Paint colour, on the 16-unit design grid, and hands it to
 * Render with a fixed name. Render centres a square the size of the rect's shorter side and takes
 * that picture's pixels from a static cache, sampling them on first use. It copies the pixels into
 * a 32-bit top-down DIB section and alpha-blends it onto the device context. Shapes combine
 * through Minus and through lambdas joining tests with ||.
 */
#include "app/windows/Glyphs.h"
#include "ui/TDeviceContext.h"
#include "ui/TGdiObject.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// Each picture is a stack of filled shapes on a 16 x 16 design grid. Every
// pixel is sampled 5 x 5 times, so edges are smooth at 100 % and sharp at 200 %;
// the result is blended over the button face with its alpha. A picture is
// sampled once for each size and state: a speed button repaints whenever the
// mouse enters or leaves it.

namespace {

// Straight, not premultiplied, colour; each channel and the alpha run from 0 to 1.
struct Rgba {
    float r, g, b, a;
};

// Each byte of the 0xRRGGBB value is scaled to 0..1; for example 0xFF8000 gives r 1, g about
// 0.502, b 0.
Rgba Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    // Clamping makes a gradient hold its end colours outside its range; t 0.5 gives the midpoint.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

using Shape = std::function<bool(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

// Layers are composited in list order, so a later layer paints over an earlier one wherever both
// hold the point.
struct Layer {
    Shape inside;
    Paint paint;
};

Paint Solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
    // The colour is top at y0 and bottom at y1, and is held beyond them by Mix's clamp.
    return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

Shape RoundBox(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        // dx and dy measure how far the point lies past the inner rectangle shrunk by r. Both are
        // 0 along the straight edges, so only corners get the radius test. With r 0.6, the exact
        // corner (x0, y0) gives 0.72 against 0.36 and stays outside.
        const float dx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
        const float dy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
    };
}

// A thick line with round ends.
Shape Capsule(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        const float vx = bx - ax, vy = by - ay;
        // t projects the point onto the segment and is clamped to its ends, so past an end the
        // distance is taken to that end point, which rounds the caps.
        const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    };
}

Shape Polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        bool in = false;
        // Even-odd ray casting: j trails i, so every edge (j, i) is tested, including the closing
        // edge from the last point back to the first.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The division is only reached when the edge straddles y, so yi and yj differ. The
            // right-hand side is the x where the edge crosses that row, and each crossing to the
            // right of the point flips in.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
}

Shape Minus(Shape a, Shape b) {
    // The area of a with b cut out; used for the wrench's open jaw and the ring's hole.
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

// Grey, paler and half transparent: the picture of a button that cannot be pressed.
Rgba Greyed(const Rgba& c) {
    // Weights of the usual luma formula. grey then spans 0.45 for black to 0.85 for white, and
    // alpha drops to 60 %.
    const float luma = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float grey = 0.45f + luma * 0.4f;
    return {grey, grey, grey, c.a * 0.6f};
}

// Premultiplied BGRA rows, top down.
std::vector<BYTE> Sample(int size, const std::vector<Layer>& layers, bool enabled) {
    // Four bytes per pixel; rows follow each other with no padding, as a 32-bit DIB needs.
    std::vector<BYTE> pixels(static_cast<size_t>(size) * size * 4);
    constexpr int kSamples = 5;
    // Design units per pixel: 1 at size 16, 0.5 at size 32.
    const float unit = 16.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0; // premultiplied sums
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 5 x 5 grid of sub-cells; at px 0, sx 0 this
                    // gives 0.1 pixel, scaled by unit.
                    const float x = (px + (sx + 0.5f) / kSamples) * unit;
                    const float y = (py + (sy + 0.5f) / kSamples) * unit;
                    float cr = 0, cg = 0, cb = 0, ca = 0;
                    for (const Layer& layer : layers) {
                        if (!layer.inside(x, y))
                            continue;
                        Rgba c = layer.paint(x, y);
                        if (!enabled)
                            c = Greyed(c);
                        // The "over" operator in premultiplied form: an opaque layer replaces what
                        // lies below it, and a transparent one leaves it as it is. The stack
                        // starts from full transparency.
                        cr = c.r * c.a + cr * (1 - c.a);
                        cg = c.g * c.a + cg * (1 - c.a);
                        cb = c.b * c.a + cb * (1 - c.a);
                        ca = c.a + ca * (1 - c.a);
                    }
                    r += cr;
                    g += cg;
                    b += cb;
                    a += ca;
                }
            }
            // The averaged sums are already premultiplied, which AlphaBlend with AC_SRC_ALPHA
            // expects. Each is scaled from 0..1 to a byte.
            constexpr float n = kSamples * kSamples;
            BYTE* p = pixels.data() + (static_cast<size_t>(py) * size + px) * 4;
            // Blue, green, red, alpha: the byte order of a 32-bit DIB pixel.
            p[0] = static_cast<BYTE>(std::lround(b / n * 255));
            p[1] = static_cast<BYTE>(std::lround(g / n * 255));
            p[2] = static_cast<BYTE>(std::lround(r / n * 255));
            p[3] = static_cast<BYTE>(std::lround(a / n * 255));
        }
    }
    return pixels;
}

// A cache entry; Glyph is matched by pointer, so each Paint function's literal name stands for its
// picture.
struct Sampled {
    const char* Glyph;
    int Size;
    bool Enabled;
    std::vector<BYTE> Pixels;
};

// The layers are made on every paint; sampling them is the costly part.
void Render(HDC dc, const RECT& rect, const char* glyph, const std::vector<Layer>& layers, bool enabled) {
    // A rect of 30 x 22 gives a 22-pixel square, placed 4 pixels in from the left.
    const int size = std::min(rect.right - rect.left, rect.bottom - rect.top);
    if (size <= 0)
        return;
    const int left = rect.left + (rect.right - rect.left - size) / 2;
    const int top = rect.top + (rect.bottom - rect.top - size) / 2;

    // The cache lives for the whole program and gains an entry per new picture, size and state;
    // entries are never removed.
    static std::vector<Sampled> sampled;
    auto found = std::find_if(sampled.begin(), sampled.end(), [&](const Sampled& s) {
        return s.Glyph == glyph && s.Size == size && s.Enabled == enabled;
    });
    if (found == sampled.end()) {
        sampled.push_back({glyph, size, enabled, Sample(size, layers, enabled)});
        // found is taken again after push_back, because adding an element may move the vector's
        // storage.
        found = sampled.end() - 1;
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    // A negative height makes the DIB top-down, matching Sample's row order.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const TGdiObject<HBITMAP> bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // When the DIB section cannot be made, nothing is drawn.
    if (!bitmap)
        return;
    // The cached vector holds size * size * 4 bytes, exactly the DIB's pixel storage.
    std::memcpy(bits, found->Pixels.data(), found->Pixels.size());

    TDeviceContext memory = TDeviceContext::CompatibleWith(dc);
    memory.Select(bitmap.Get());
    // The 255 keeps the constant opacity full; AC_SRC_ALPHA makes each pixel's own premultiplied
    // alpha decide the blend.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, left, top, size, size, memory.Get(), 0, 0, size, size, blend);
}

// A glossy round button face in two tones, with a darker rim.
void AddRoundFace(std::vector<Layer>& layers, unsigned rim, unsigned light, unsigned dark) {
    // The rim circle is 0.7 wider than the face laid over it, leaving a dark ring.
    layers.push_back({Circle(8, 8, 7.4f), Solid(Hex(rim))});
    layers.push_back({Circle(8, 8, 6.7f), VerticalGradient(Hex(light), Hex(dark), 1.5f, 14.5f)});
    const Shape top = Circle(8, 5.2f, 4.6f), face = Circle(8, 8, 6.2f);
    // The highlight is where an upper circle meets the face, fading from 35 % white to nothing by
    // y 8.
    layers.push_back({[=](float x, float y) { return top(x, y) && face(x, y); },
                      VerticalGradient(Hex(0xFFFFFF, 0.35f), Hex(0xFFFFFF, 0.0f), 1.8f, 8.0f)});
}

} // namespace

void PaintFloppyGlyph(HDC dc, const RECT& rect, bool enabled) {
    // The body has its top-right corner cut; the inner polygon, 0.8 smaller, leaves the body's
    // dark colour as an outline.
    const Shape body = Polygon({{1.5f, 1.5f}, {12.6f, 1.5f}, {14.5f, 3.4f}, {14.5f, 14.5f}, {1.5f, 14.5f}});
    const Shape inner = Polygon({{2.3f, 2.3f}, {12.3f, 2.3f}, {13.7f, 3.7f}, {13.7f, 13.7f}, {2.3f, 13.7f}});
    Render(dc, rect, "floppy",
           {
               {body, Solid(Hex(0x1B3358))},
               {inner, VerticalGradient(Hex(0x3C66A3), Hex(0x26467A), 2, 14)},
               {Box(4.3f, 2.3f, 11.2f, 6.4f), VerticalGradient(Hex(0xE3E7EC), Hex(0xB4BCC7), 2, 6.4f)},
               {Box(8.8f, 3.0f, 10.3f, 5.7f), Solid(Hex(0x2E5288))},
               {RoundBox(3.6f, 8.4f, 12.4f, 13.7f, 0.6f), Solid(Hex(0xF7F7F5))},
               {Box(5.0f, 10.0f, 11.0f, 10.7f), Solid(Hex(0x8FA3BF))},
               {Box(5.0f, 11.9f, 11.0f, 12.6f), Solid(Hex(0x8FA3BF))},
           },
           enabled);
}

void PaintToolsGlyph(HDC dc, const RECT& rect, bool enabled) {
    // A wrench from top left to bottom right, a screwdriver across it.
    // The parts are made once, not at every sample.
    const Shape head = Minus(Circle(4.0f, 4.0f, 3.4f), Capsule(4.1f, 4.1f, 0.0f, 0.0f, 1.05f));
    const Shape shaft = Capsule(5.0f, 5.0f, 12.6f, 12.6f, 1.55f);
    const Shape ring = Circle(12.6f, 12.6f, 2.6f);
    // The union of the three parts, kept as one shape so the outline layer is a single test.
    const Shape wrenchOutline = [=](float x, float y) { return head(x, y) || shaft(x, y) || ring(x, y); };
    const Shape headInner = Minus(Circle(4.0f, 4.0f, 2.7f), Capsule(4.1f, 4.1f, 0.0f, 0.0f, 1.7f));
    const Shape shaftInner = Capsule(5.0f, 5.0f, 12.6f, 12.6f, 0.9f);
    // A ring: the inner hole of 0.9 leaves room for the dark outline around the 0.5 hole cut at
    // the next step.
    const Shape ringInner = Minus(Circle(12.6f, 12.6f, 1.95f), Circle(12.6f, 12.6f, 0.9f));
    const Shape wrench = [=](float x, float y) { return headInner(x, y) || shaftInner(x, y) || ringInner(x, y); };
    Render(
        dc, rect, "tools",
        {
            {Minus(wrenchOutline, Circle(12.6f, 12.6f, 0.5f)), Solid(Hex(0x4A525C))},
            {wrench, VerticalGradient(Hex(0xDDE2E7), Hex(0x8E98A3), 1, 15)},
            {Capsule(10.2f, 5.8f, 3.0f, 13.0f, 1.05f), Solid(Hex(0x4A525C))},
            {Capsule(10.2f, 5.8f, 3.0f, 13.0f, 0.45f), Solid(Hex(0xC9CFD6))},
            {Capsule(13.4f, 2.6f, 10.0f, 6.0f, 2.0f), Solid(Hex(0x7A1D16))},
            {Capsule(13.4f, 2.6f, 10.0f, 6.0f, 1.35f), VerticalGradient(Hex(0xF0655A), Hex(0xB8291F), 1, 8)},
        },
        enabled);
}

void PaintCancelGlyph(HDC dc, const RECT& rect, bool enabled) {
    std::vector<Layer> layers;
    // A red face, then two crossing white strokes for the cancel mark.
    AddRoundFace(layers, 0x8E1B14, 0xF26B5E, 0xB8261C);
    layers.push_back({Capsule(5.4f, 5.4f, 10.6f, 10.6f, 1.15f), Solid(Hex(0xFFFFFF))});
    layers.push_back({Capsule(10.6f, 5.4f, 5.4f, 10.6f, 1.15f), Solid(Hex(0xFFFFFF))});
    Render(dc, rect, "cancel", layers, enabled);
}

void PaintStartGlyph(HDC dc, const RECT& rect, bool enabled) {
    std::vector<Layer> layers;
    AddRoundFace(layers, 0x17427E, 0x5FA3EE, 0x1F5DB0);
    // An arrow pointing right: shaft from x 4.2, head from x 8.1 to its tip at 12.1.
    layers.push_back({Polygon({{4.2f, 6.85f},
                               {8.1f, 6.85f},
                               {8.1f, 4.2f},
                               {12.1f, 8.0f},
                               {8.1f, 11.8f},
                               {8.1f, 9.15f},
                               {4.2f, 9.15f}}),
                      Solid(Hex(0xFFFFFF))});
    Render(dc, rect, "start", layers, enabled);
}

void PaintFolderGlyph(HDC dc, const RECT& rect, bool enabled) {
    const Shape back =
        Polygon({{1.0f, 3.0f}, {5.8f, 3.0f}, {7.3f, 4.6f}, {14.6f, 4.6f}, {14.6f, 13.6f}, {1.0f, 13.6f}});
    const Shape backInner =
        Polygon({{1.7f, 3.7f}, {5.5f, 3.7f}, {7.0f, 5.3f}, {13.9f, 5.3f}, {13.9f, 12.9f}, {1.7f, 12.9f}});
    const Shape front = Polygon({{1.0f, 13.6f}, {3.0f, 7.0f}, {15.6f, 7.0f}, {13.6f, 13.6f}});
    const Shape frontInner = Polygon({{2.0f, 12.9f}, {3.55f, 7.7f}, {14.65f, 7.7f}, {13.1f, 12.9f}});
    Render(dc, rect, "folder",
           {
               {back, Solid(Hex(0xA8741A))},
               {backInner, Solid(Hex(0xE2AA34))},
               {Box(2.0f, 6.0f, 13.4f, 12.0f), Solid(Hex(0xFDFBF4))},
               {front, Solid(Hex(0xB47F1E))},
               {frontInner, VerticalGradient(Hex(0xFFE58C), Hex(0xF2BC3C), 7.7f, 12.9f)},
           },
           enabled);
}
