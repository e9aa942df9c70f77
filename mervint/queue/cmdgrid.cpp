// cmdgrid: the sheet colours and the text label of the queue grids.
#include "queue/cmdgrid.h"

#include "textutil/strings.h"

namespace cmdq {

// Maps a sheet kind to its colour by an exact table search and builds a text output's label by
// plain concatenation; both accept null texts and keep no state between calls.
int sheetcolour(const char* kind, COLORREF* out) noexcept {
    static constexpr struct {
        const char* kind;
        COLORREF colour;
    } kinds[] = {
        {"Company Sheet", RGB(0, 0, 255)},
        {"Index Sheet", RGB(163, 73, 164)},
        {"Aggregate Indicator Sheet", RGB(0, 128, 64)},
    };
    for (const auto& k : kinds) {
        if (kind && streq(kind, k.kind)) {
            if (out) *out = k.colour;
            return 1;
        }
    }
    return 0;
}

std::string cmdtextlabel(const char* server, const char* name, const char* mode) {
    // This stands unless the mode matches, so a null or unknown mode keeps it; name a.txt, server
    // b.txt and mode add give Append to 'a.txt' [b.txt].
    const char* action = "New";
    if (mode && strieq(mode, "ADD"))
        action = "Append to";
    else if (mode && strieq(mode, "REPLACE"))
        action = "Replace";
    std::string s = action;
    s += " '";
    s += name ? name : "";
    s += "' [";
    s += server ? server : "";
    s += "]";
    return s;
}

}  // namespace cmdq
