// Fuzz entry of the date-pattern interpreter: pattern and text, cut at a
// zero byte, go through every scanner that takes a pattern (an empty
// pattern tries the built-in ones), and the pattern serves as a picture for
// the sized formatter.
#include <cstdint>

#include "fuzzinput.h"
#include "textutil/datetext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    auto parts = mxfuzz::texts(data, size, 2);
    const char* pat = parts[0].c();
    const char* text = parts[1].c();
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, us = 0, v = 0;
    const char* end = nullptr;
    datepattern(&y, &m, &d, &h, &mi, &s, &ms, &us, text, &end, pat);
    datescan(&y, &m, &d, text, &end, pat);
    timescan(&h, &mi, &s, text, &end, pat);
    dtscan(&y, &m, &d, &h, &mi, &s, text, &end, pat);
    ymdscan(&v, text, &end, pat);
    daynumscan(&v, text, &end, pat);
    hmsscan(&v, text, &end, pat);
    monthscan(text, &end);
    wdayscan(text, &end);
    char buf[64];
    dtfmt(buf, sizeof buf, pat, y, m, d, h, mi, s);
    return 0;
}
