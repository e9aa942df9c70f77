// Fuzz entry of the command line: up to eight words cut at zero bytes, each
// parsed as one program argument, then the finish. The log key and the
// credential sources that name a descriptor or a file are left out: they
// reach outside the process.
#include <cstdint>
#include <string>

#include "core/nargs.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    notify::nargs a;
    for (const mxfuzz::part& w : mxfuzz::texts(data, size, 8)) {
        if (w.size && (w.c()[0] == 'o' || w.c()[0] == 'O')) continue;
        notify::parseword(a, w.c());
    }
    if (!a.p.empty() && a.p[0] == '@') a.p.clear();
    notify::finishargs(a);
    return 0;
}
