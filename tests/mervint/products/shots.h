#pragma once
// A window's grab written as a binary PPM into the folder named by
// MX_SHOTS (nothing without it), so the pages can be looked at after a
// run; and the share of its pixels that differ from the dialog face.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/testkit.h"

namespace prdshots {

inline double drawn(const mxtest::image& img) {
    std::size_t n = 0;
    for (COLORREF c : img.pixels) n += c != RGB(240, 240, 240);
    return img.pixels.empty() ? 0 : static_cast<double>(n) / static_cast<double>(img.pixels.size());
}

inline mxtest::image shot(HWND w, const char* name) {
    mxtest::image img = mxtest::grab(w);
    const char* dir = std::getenv("MX_SHOTS");
    if (!dir || !*dir) return img;
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
        for (COLORREF c : img.pixels) {
            const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    return img;
}

}  // namespace prdshots
