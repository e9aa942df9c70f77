// Fuzz entry of the open-mode text parser: the text is parsed and the
// record printed in every form; the open-flag names are read from the same
// text. Nothing is opened.
#include <cstdint>

#include "fuzzinput.h"
#include "streams/abspec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    mxfuzz::part text = mxfuzz::makepart(data, size);
    abspec rec;
    abspecparse(&rec, text.c());
    static const char* const kOpts[] = {nullptr, "{}", "oc", "fh", "fd", "ss"};
    char buf[1400];
    for (const char* o : kOpts) abspecprint(buf, &rec, o);
    int flags = 0;
    const char* rest = nullptr;
    oflagsword(&flags, text.c(), &rest, 0);
    oflagsword1(&flags, text.c(), &rest);
    char ft[20];
    oflagstext(flags, ft);
    return 0;
}
