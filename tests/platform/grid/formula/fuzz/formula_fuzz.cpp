// Fuzz entry of the formula engine: a text entered as typed into a sheet
// that refers to it, its result, and its text through a copy and a row
// removal.
#include <cstdint>

#include "fuzzinput.h"
#include "grid/formula/gxformula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 40000) return 0;
    auto parts = mxfuzz::texts(data, size, 2);
    gxf::Engine e;
    e.setnumber(1, 1, 2);
    e.settyped(2, 1, "=SUM(A1:C3)");
    e.settyped(2, 2, parts[0].c());
    e.settyped(3, 3, parts[1].c());
    e.computed(2, 1);
    e.computed(2, 2);
    gxf::shifted(parts[0].c(), 3, -1);
    e.copy({2, 2, 3, 3}, 5, 5);
    e.removerows(1, 1);
    e.computed(1, 1);
    e.computed(4, 4);
    return 0;
}
