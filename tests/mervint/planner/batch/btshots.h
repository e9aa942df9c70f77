#pragma once
// The batch suites' look: a grab written as a binary PPM into
// $MX_RENDER_DIR when that is set, for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/testkit.h"

namespace btshots {

inline void save(HWND w, const char* name) {
    const char* dir = std::getenv("MX_RENDER_DIR");
    if (!dir) return;
    const mxtest::image img = mxtest::grab(w);
    std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const COLORREF c = img.at(x, y);
            const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

}  // namespace btshots
