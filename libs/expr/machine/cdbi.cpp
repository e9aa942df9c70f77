/*
 * Supplies cdbi's own answers, where column lookup, query and column access all refuse with -1 and
 * the tag is a fixed text, plus a helper that shows an int through a pointer as hexadecimal.
 */
#include "expr/cdbi.h"

#include "textutil/clocale.h"
#include "textutil/strings.h"

namespace cev {

int cdbi::colnum(const char*) noexcept { return -1; }
int cdbi::query(void*) noexcept { return -1; }
int cdbi::getcol(ckv::kv_t*, int) noexcept { return -1; }
int cdbi::setcol(int, const ckv::kv_t*) noexcept { return -1; }

char* cdbi::tag(char* buf, int size, const char*) const noexcept {
    if (buf && size > 0) strncpyl(buf, "ev.dbi", size);
    return buf;
}

// buf needs 16 bytes. 255 gives "FF" and -1 gives "FFFFFFFF"; a null pointer and a zero value get
// distinct words.
char* hexvis(char* buf, const int* value) noexcept {
    if (!value)
        strncpyl(buf, "null", 16);
    else if (*value == 0)
        strncpyl(buf, "^null", 16);
    else
        tu::snprintf_c(buf, 16, "%X", static_cast<unsigned>(*value));
    return buf;
}

}  // namespace cev
