// Fuzz entry: any text as a delete-rows command; what is read back must
// build a command that reads back to the same ranges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "planner/io/pldelrows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string cmd(reinterpret_cast<const char*>(data), size);
    static char value[20000];
    plio::findinfo(cmd.c_str(), value, sizeof value);
    static plio::delrange tab[plio::kMaxRanges];
    static plio::delrange again[plio::kMaxRanges];
    int n = 0;
    if (plio::parseranges(value, tab, &n) != 0) return 0;
    static char built[20000];
    if (plio::buildcmd(tab, n, false, built, sizeof built) < 0) std::abort();
    char list[4000];
    plio::unassigned(tab, n, list, sizeof list);
    // Row texts with "|", "@" or "}" do not survive a round trip by design.
    for (int i = 0; i < n; ++i)
        if (std::strpbrk(tab[i].start, "|@{}()[]\"'") || std::strpbrk(tab[i].count, "|@{}()[]\"'")) return 0;
    int m = 0;
    plio::findinfo(built, value, sizeof value);
    if (n > 0 && (plio::parseranges(value, again, &m) != 0 || m != n)) std::abort();
    for (int i = 0; i < m; ++i)
        if (again[i].side != tab[i].side || std::strcmp(again[i].start, tab[i].start) ||
            std::strcmp(again[i].count, tab[i].count))
            std::abort();
    return 0;
}
