#pragma once
// Pixel probes of the chart window tests.
#include <cstdlib>

#include "support/testkit.h"

namespace chartprobe {

// Some pixel within r of (x, y) close to want (lines and text are drawn
// antialiased, so their edges blend with the panel).
inline bool near_colour(const mxtest::image& img, int x, int y, COLORREF want, int r = 1) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
            const COLORREF c = img.at(px, py);
            const int d = std::abs(GetRValue(c) - GetRValue(want)) +
                          std::abs(GetGValue(c) - GetGValue(want)) + std::abs(GetBValue(c) - GetBValue(want));
            if (d < 90) return true;
        }
    return false;
}

}  // namespace chartprobe
