// Fuzz entry of the assembler: the text is assembled into a fresh program
// of a fixed size (label limit from the first byte); the code made is
// turned into its name form and back. Nothing runs.
#include <cstdint>
#include <vector>

#include "expr/asm.h"
#include "expr/lister.h"
#include "expr/prog.h"
#include "fuzzinput.h"
#include "textutil/logsink.h"

namespace {

struct nullsink : clxl::cbase {
    int write(const void*, int n) noexcept override { return n; }
    int wline(const char*, int) noexcept override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    static nullsink quiet;
    static const bool once = (cev::setlistsink(&quiet), true);
    (void)once;
    mxfuzz::part text = mxfuzz::makepart(data + 1, size - 1);
    cev::tprog<2000> prog;
    const int maxlabel = data[0] & 0x7f;
    if (cev::assemble(&prog, text.c(), (data[0] & 0x80) ? -1 : static_cast<int>(text.size), maxlabel, 0) != 0)
        return 0;
    std::vector<cev::unit_t> names(4000), back(4000);
    const int n = cev::codetonames(names.data(), static_cast<int>(names.size()), prog.code, 0, prog.count);
    if (n > 0) cev::codefromnames(back.data(), static_cast<int>(back.size()), names.data(), 0, n);
    return 0;
}
