#include "platform/core/raster.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

Framebuffer framebuffer;

static_assert(sizeof(wchar_t) == sizeof(uint32_t), "spans are filled with wmemset");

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

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

struct Edge {
    int64_t ax, ay, dx, dy;
    int64_t bias;  // 1 when pixel centres exactly on the edge belong to this triangle
};

// A pixel centre on an edge shared by two triangles belongs to exactly one of
// them: the two see the edge in opposite directions, and exactly one of each
// pair of opposite directions passes this test.
bool OwnsEdge(int64_t dx, int64_t dy) {
    return dy < 0 || (dy == 0 && dx > 0);
}

}  // namespace

void FillSpan(Framebuffer& fb, int y, int x0, int x1, uint32_t color) {
    wmemset(reinterpret_cast<wchar_t*>(fb.pixels + y * ScreenWidth + x0),
            static_cast<wchar_t>(color), static_cast<size_t>(x1 - x0));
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
    const int top = std::max(cy - r, 0);
    const int bottom = std::min(cy + r, ScreenHeight - 1);
    if (top > bottom || cx + r < 0 || cx - r >= ScreenWidth) {
        return;
    }
    const int16_t* cached = r <= CachedRadii ? Circles().halfWidth[r] : nullptr;
    for (int y = top; y <= bottom; ++y) {
        const int dy = y > cy ? y - cy : cy - y;
        const int w = cached != nullptr ? cached[dy] : HalfWidth(r, dy);
        const int left = std::max(cx - w, 0);
        const int right = std::min(cx + w + 1, ScreenWidth);
        if (left < right) {
            FillSpan(fb, y, left, right, color);
        }
    }
}

// A pixel is covered when its centre lies inside the triangle; centres exactly
// on an edge follow OwnsEdge. Worked in doubled coordinates so that centres
// (x + 0.5) stay integers.
void FillTriangle(Framebuffer& fb, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color) {
    int64_t vx[3] = {x1, x2, x3};
    int64_t vy[3] = {y1, y2, y3};
    const int64_t cross = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
    if (cross == 0) {
        return;
    }
    if (cross < 0) {
        std::swap(vx[1], vx[2]);
        std::swap(vy[1], vy[2]);
    }
    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = vx[j] - vx[i];
        const int64_t dy = vy[j] - vy[i];
        edges[i] = {vx[i], vy[i], dx, dy, OwnsEdge(dx, dy) ? 1 : 0};
    }
    const int64_t minY = std::min({vy[0], vy[1], vy[2]});
    const int64_t maxY = std::max({vy[0], vy[1], vy[2]});
    const int top = static_cast<int>(std::max<int64_t>(minY, 0));
    const int bottom = static_cast<int>(std::min<int64_t>(maxY, ScreenHeight));
    for (int y = top; y < bottom; ++y) {
        const int64_t centreY2 = 2 * static_cast<int64_t>(y) + 1;
        int64_t left = 0;
        int64_t right = ScreenWidth - 1;
        for (const Edge& e : edges) {
            // Inside: dx * (Y - 2ay) - dy * (X - 2ax) + bias > 0, X = 2x + 1.
            const int64_t c = e.dx * (centreY2 - 2 * e.ay) + e.dy * 2 * e.ax + e.bias;
            if (e.dy == 0) {
                if (c <= 0) {
                    left = 1;
                    right = 0;
                }
            } else if (e.dy > 0) {
                const int64_t maxCentre2 = CeilDiv(c, e.dy) - 1;
                right = std::min(right, FloorDiv(maxCentre2 - 1, 2));
            } else {
                const int64_t minCentre2 = FloorDiv(-c, -e.dy) + 1;
                left = std::max(left, CeilDiv(minCentre2 - 1, 2));
            }
        }
        if (left <= right) {
            FillSpan(fb, y, static_cast<int>(left), static_cast<int>(right) + 1, color);
        }
    }
}
