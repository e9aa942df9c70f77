/*
 * Finds positions within a program's code units and formats a short summary of it.
 */
#include "expr/prog.h"

#include <cstdio>

#include "textutil/clocale.h"

namespace cev {

unit_t* cprog::seek(unit_t** out, std::int32_t offset, int whence) noexcept {
    unit_t** to = out ? out : &lastpos_;
    unit_t* p = nullptr;
    // From the end the offset counts backwards: size 10 and offset 3 give code + 7.
    if (code) p = whence == 2 ? code + (size - offset) : code + offset;
    *to = p;
    return p;
}

char* cprog::vis(char* buf) const noexcept {
    tu::snprintf_c(buf, 40, "%s:%d/%d", code ? "@" : "null", count, size);
    return buf;
}

}  // namespace cev
