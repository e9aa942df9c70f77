// cexge: the column element's text setters.
#include "query/qgrid/cexge.h"

#include <cstring>

#include "textutil/strings.h"

namespace {
// Longer than 200: refused; 200 exactly: cut to 199 by the bounded copy.
int settext(char (&dst)[cexge::ktext], const char* text) noexcept {
    if (!text) text = "";
    if (std::strlen(text) > cexge::ktext) return -1;
    strncpyz(dst, text);
    return 0;
}
}  // namespace

cexge::cexge() noexcept = default;
cexge::~cexge() = default;

int cexge::setheader(const char* text) noexcept { return settext(header_, text); }
int cexge::setcmdname(const char* text) noexcept { return settext(cmdname_, text); }
