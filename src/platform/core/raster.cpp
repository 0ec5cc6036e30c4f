#include "platform/core/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

Framebuffer framebuffer;

namespace {

// Half-widths of circle rows for small radii, worked out once: the frame's
// hundreds of circles then cost no square roots.
constexpr int CachedRadii = 128;

struct CircleTable {
    // halfWidth[r][dy] = largest w with w*w + dy*dy <= r*r
    int16_t halfWidth[CachedRadii + 1][CachedRadii + 1];
};

int HalfWidth(int r, int dy) {
    const int64_t rest = static_cast<int64_t>(r) * r - static_cast<int64_t>(dy) * dy;
    int64_t w = static_cast<int64_t>(std::sqrt(static_cast<double>(rest)));
    while (w * w > rest) {
        --w;
    }
    while ((w + 1) * (w + 1) <= rest) {
        ++w;
    }
    return static_cast<int>(w);
}

const CircleTable& Circles() {
    static const CircleTable table = [] {
        CircleTable t{};
        for (int r = 0; r <= CachedRadii; ++r) {
            for (int dy = 0; dy <= r; ++dy) {
                t.halfWidth[r][dy] = static_cast<int16_t>(HalfWidth(r, dy));
            }
        }
        return t;
    }();
    return table;
}

template <typename Wide>
Wide FloorDiv(Wide a, Wide b) {
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

template <typename Wide>
Wide CeilDiv(Wide a, Wide b) {
    return -FloorDiv<Wide>(-a, b);
}

template <typename Wide>
struct Edge {
    Wide ax, ay, dx, dy;
    Wide bias;  // 1 when pixel centres exactly on the edge belong to this triangle
};

// A pixel centre on an edge shared by two triangles belongs to exactly one of
// them: the two see the edge in opposite directions, and exactly one of each
// pair of opposite directions passes this test.
template <typename Wide>
bool OwnsEdge(Wide dx, Wide dy) {
    return dy < 0 || (dy == 0 && dx > 0);
}

// Where wchar_t is 16 bits there is no wide fill in the C library, and
// WebAssembly's C library fills one word a store: sixteen bytes a store, as
// a tuned wmemset does it. Unused elsewhere.
[[maybe_unused]] void FillWords(uint32_t* out, size_t count, uint32_t value) {
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad quad = {value, value, value, value};
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        std::memcpy(out + i, &quad, sizeof quad);
        std::memcpy(out + i + 4, &quad, sizeof quad);
        std::memcpy(out + i + 8, &quad, sizeof quad);
        std::memcpy(out + i + 12, &quad, sizeof quad);
    }
    for (; i + 4 <= count; i += 4) {
        std::memcpy(out + i, &quad, sizeof quad);
    }
    for (; i < count; ++i) {
        out[i] = value;
    }
}

#ifdef __wasm__
constexpr bool WasmBuild = true;
#else
constexpr bool WasmBuild = false;
#endif

// Up to 2^29 the products in the edge tests stay below 2^62.
constexpr int NarrowLimit = 1 << 29;

}  // namespace

void FillSpan(Framebuffer& fb, int y, int x0, int x1, uint32_t color) {
    uint32_t* const first = fb.pixels + y * ScreenWidth + x0;
    const auto count = static_cast<size_t>(x1 - x0);
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t) && !WasmBuild) {
        // The C library's wide fill is tuned for every processor it runs on.
        wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(color), count);
    } else {
        FillWords(first, count, color);
    }
}

void FillRect(Framebuffer& fb, int x1, int y1, int x2, int y2, uint32_t color) {
    const int left = std::max(x1, 0);
    const int right = std::min(x2, ScreenWidth);
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, ScreenHeight);
    if (left >= right) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        FillSpan(fb, y, left, right, color);
    }
}

void FillCircle(Framebuffer& fb, int cx, int cy, int r, uint32_t color) {
    if (r < 0) {
        return;
    }
    // Bounds in 64 bits: a centre far off the screen with a big radius must
    // not wrap around onto it.
    const int64_t x = cx;
    const int64_t yc = cy;
    const int top = static_cast<int>(std::max<int64_t>(yc - r, 0));
    const int bottom = static_cast<int>(std::min<int64_t>(yc + r, ScreenHeight - 1));
    if (top > bottom || x + r < 0 || x - r >= ScreenWidth) {
        return;
    }
    const int16_t* cached = r <= CachedRadii ? Circles().halfWidth[r] : nullptr;
    for (int y = top; y <= bottom; ++y) {
        const auto dy = static_cast<int>(y > yc ? y - yc : yc - y);
        const int w = cached != nullptr ? cached[dy] : HalfWidth(r, dy);
        const int left = static_cast<int>(std::max<int64_t>(x - w, 0));
        const int right = static_cast<int>(std::min<int64_t>(x + w + 1, ScreenWidth));
        if (left < right) {
            FillSpan(fb, y, left, right, color);
        }
    }
}

namespace {

// A pixel is covered when its centre lies inside the triangle; centres exactly
// on an edge follow OwnsEdge. Worked in doubled coordinates so that centres
// (x + 0.5) stay integers.
template <typename Wide>
void FillTriangleIn(Framebuffer& fb, int x1, int y1, int x2, int y2, int x3, int y3,
                    uint32_t color) {
    Wide vx[3] = {x1, x2, x3};
    Wide vy[3] = {y1, y2, y3};
    const Wide cross = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
    if (cross == 0) {
        return;
    }
    if (cross < 0) {
        std::swap(vx[1], vx[2]);
        std::swap(vy[1], vy[2]);
    }
    Edge<Wide> edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const Wide dx = vx[j] - vx[i];
        const Wide dy = vy[j] - vy[i];
        edges[i] = {vx[i], vy[i], dx, dy, OwnsEdge<Wide>(dx, dy) ? 1 : 0};
    }
    const Wide minY = std::min({vy[0], vy[1], vy[2]});
    const Wide maxY = std::max({vy[0], vy[1], vy[2]});
    const int top = static_cast<int>(std::max<Wide>(minY, 0));
    const int bottom = static_cast<int>(std::min<Wide>(maxY, ScreenHeight));
    for (int y = top; y < bottom; ++y) {
        const Wide centreY2 = 2 * static_cast<Wide>(y) + 1;
        Wide left = 0;
        Wide right = ScreenWidth - 1;
        for (const Edge<Wide>& e : edges) {
            // Inside: dx * (Y - 2ay) - dy * (X - 2ax) + bias > 0, X = 2x + 1.
            const Wide c = e.dx * (centreY2 - 2 * e.ay) + e.dy * 2 * e.ax + e.bias;
            if (e.dy == 0) {
                if (c <= 0) {
                    left = 1;
                    right = 0;
                }
            } else if (e.dy > 0) {
                const Wide maxCentre2 = CeilDiv<Wide>(c, e.dy) - 1;
                right = std::min(right, FloorDiv<Wide>(maxCentre2 - 1, 2));
            } else {
                const Wide minCentre2 = FloorDiv<Wide>(-c, -e.dy) + 1;
                left = std::max(left, CeilDiv<Wide>(minCentre2 - 1, 2));
            }
        }
        if (left <= right) {
            FillSpan(fb, y, static_cast<int>(left), static_cast<int>(right) + 1, color);
        }
    }
}

}  // namespace

void FillTriangle(Framebuffer& fb, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color) {
    // The edge products of corners within NarrowLimit of the origin fit in
    // 64 bits; corners beyond it (never drawn by the game) take 128.
    const auto narrow = [](int v) { return v >= -NarrowLimit && v <= NarrowLimit; };
    if (narrow(x1) && narrow(y1) && narrow(x2) && narrow(y2) && narrow(x3) && narrow(y3)) {
        FillTriangleIn<int64_t>(fb, x1, y1, x2, y2, x3, y3, color);
    } else {
        FillTriangleIn<__int128>(fb, x1, y1, x2, y2, x3, y3, color);
    }
}
