// Fuzz entry: any bytes as a queue file and as a history file, then the
// marking; cells stay within their bounds and every box row exists.
#include <cstdint>
#include <cstdlib>

#include "planner/io/plqueue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    plio::qfile q;
    plio::readqueuetext(text, static_cast<long>(size), q);
    plio::markrows(q, 5, nullptr, nullptr);
    const int n = static_cast<int>(q.rows.size());
    if (q.wsrow > n || q.textrow > n || q.sheetrow > n) std::abort();
    for (const plio::qrow& r : q.rows) {
        if (r.cell[plio::qverb].size() > 199 || r.cell[plio::qoutfile].size() > 1999 ||
            r.cell[plio::qkind].size() > 199 || r.cell[plio::qshown].size() > 19999)
            std::abort();
        if (r.superseded && r.sheet == plio::cellkind::box) std::abort();
        if (r.text == plio::cellkind::box && !q.textflag) std::abort();
    }
    std::vector<plio::hrow> h;
    plio::readhistorytext(text, static_cast<long>(size), h);
    for (const plio::hrow& r : h)
        if (r.cell[plio::hsheet].size() > 1999) std::abort();
    return 0;
}
