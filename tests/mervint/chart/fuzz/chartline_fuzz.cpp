// Fuzz entry of chart command lines: the text runs through the four entry
// points of a recording chart and of a forwarding chart over it.
#include <cstdint>

#include "../recorder.h"
#include "chart/chartindir.h"
#include "fuzzinput.h"
#include "textutil/logsink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    setchartsink(&lxlnull);
    const mxfuzz::part line = mxfuzz::makepart(data, size);
    charttest::recorder r;
    r.answer = 1;
    r.danswer = 2;
    cchartindir fwd(&r);
    for (cchartbase* c : {static_cast<cchartbase*>(&r), static_cast<cchartbase*>(&fwd)}) {
        c->runcmd(line.c());
        c->runcmdint(line.c());
        chartcell cell;
        c->runcmdres(&cell, line.c());
        c->runcmdres(nullptr, line.c());
        double d = 0;
        c->parsecmd(&d, line.c());
        c->parsecmd(&cell, line.c());
    }
    return 0;
}
