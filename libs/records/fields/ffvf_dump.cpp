// The sheet file pair: dump of the whole store.
#include <cstring>

#include "fields/ffvf.h"
#include "textutil/clocale.h"

namespace chfvkv {

int cffvf::visfv(clxl::cbase* log) noexcept {
    clxl::cbase& out = log ? *log : static_cast<clxl::cbase&>(lxlnull);
    out.printf(">chfvkv::cffvf::visfv()");
    ckv::kv_t v;
    setempty(&v);
    // Each line is made in 2,000 bytes; a longer value text is cut by the
    // value's own sized printer (ending in "...") and the line by its size.
    char text[2000];
    char line[2000];
    std::int64_t inuse = 0;
    for (int i = 0; i < hdr_.nf; ++i) {
        get(&v, i);
        v.vis(text, static_cast<int>(sizeof text));
        int at = tu::snprintf_c(line, sizeof line, "F(%d)   - V(%s)", i, text);
        if (at < 0) at = 0;
        if (at > static_cast<int>(sizeof line) - 1) at = static_cast<int>(sizeof line) - 1;
        if (v.isst()) {
            rec_t r;
            if (readrec(&r, i) != 0) {
                tu::snprintf_c(line + at, sizeof line - static_cast<std::size_t>(at),
                               "Failed to read from FIXED part file at pos:%d", i);
            } else if (r.typ == 'S') {
                tu::snprintf_c(line + at, sizeof line - static_cast<std::size_t>(at), " [OFFSET: %d]",
                               recword(&r, 0));
                inuse += static_cast<std::int64_t>(recword(&r, 4)) * recword(&r, 8);
            }
        }
        out.printf("%s", line);
    }
    v.clear();
    out.printf("Total F's:%d", hdr_.nf);
    const int used = static_cast<int>(inuse);
    out.printf("Total V's:%d        In Use V's:%d       Unused V's:%d", hdr_.nv, used,
               static_cast<int>(static_cast<std::int64_t>(hdr_.nv) - inuse));
    out.printf("<chfvkv::cffvf::visfv()   rc:%d", 0);
    return 0;
}

}  // namespace chfvkv
