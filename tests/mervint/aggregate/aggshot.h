#pragma once
// Writing a dialog's grab out as a picture, for looking at it by eye when
// MX_SHOTS names a folder.
#include <cstdio>
#include <string>

#include "support/testkit.h"

namespace aggshot {

// The grab as a binary PPM at path (for looking at it).
inline void writeppm(const mxtest::image& img, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    for (COLORREF c : img.pixels) {
        const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

}  // namespace aggshot
