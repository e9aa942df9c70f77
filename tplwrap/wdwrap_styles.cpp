// The word-processor wrapper's style record and its colour table.
#include <cstdio>

#include "tplwrap/wdwrap.h"

namespace {

// Exact colours the word processor has an index for, in the order they are
// tested; any other colour is automatic (0).
struct PaletteColour {
    BYTE red, green, blue;
    std::int32_t index;
};
constexpr PaletteColour kPalette[] = {
    {0, 0, 0, 1},         // black
    {0, 0, 255, 2},       // blue
    {0, 255, 0, 4},       // bright green
    {0, 0, 128, 9},       // dark blue
    {128, 0, 0, 13},      // dark red
    {128, 128, 0, 14},    // dark yellow
    {192, 192, 192, 16},  // grey 25%
    {128, 128, 128, 15},  // grey 50%
    {0, 128, 0, 11},      // green
    {255, 0, 255, 5},     // pink
    {255, 0, 0, 6},       // red
    {0, 128, 128, 10},    // teal
    {0, 255, 255, 3},     // turquoise
    {128, 0, 128, 12},    // violet
    {255, 255, 255, 8},   // white
    {255, 255, 0, 7},     // yellow
};

}  // namespace

void cwdstyles::reset() {
    fontname[0] = '\0';
    fontsize = 0.0f;
    underline = 0;
    bold = 0;
    isfontname = isfontsize = isunderline = isbold = iscolour = 0;
}

int cwdstyles::setfontname(const char* name) {
    std::snprintf(fontname, sizeof fontname, "%s", name ? name : "");
    isfontname = 1;
    return 0;
}

int cwdstyles::setfontsize(float points) {
    fontsize = points;
    isfontsize = 1;
    return 0;
}

int cwdstyles::setunderline(std::int32_t value) {
    underline = value;
    isunderline = 1;
    return 0;
}

int cwdstyles::setbold(std::int32_t value) {
    bold = value;
    isbold = 1;
    return 0;
}

std::int32_t cwdstyles::colorindex(COLORREF rgb) {
    for (const PaletteColour& p : kPalette)
        if (GetRValue(rgb) == p.red && GetGValue(rgb) == p.green && GetBValue(rgb) == p.blue) return p.index;
    return 0;
}

int cwdstyles::setcolor(COLORREF rgb) {
    colour = colorindex(rgb);
    iscolour = 1;
    return 0;
}
