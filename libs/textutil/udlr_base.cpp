#include "textutil/udlr.h"

#include "textutil/format.h"
#include "textutil/strings.h"

cudlrbase::~cudlrbase() = default;

const char* cudlrbase::tag() const noexcept { return "udlr.base"; }

// The self-print has a body of its own (the tag, a blank and the text), so
// every front-end ends here instead of forwarding back to itself forever.
char* cudlrbase::printtext(char* buf, int size, const char* text) const noexcept {
    if (!buf || size <= 0) return buf;
    return strprintf(buf, size, "%s %s", tag(), text ? text : "");
}

char* cudlrbase::print(char* buf, int size, const char* text) const noexcept {
    return printtext(buf, size, text ? text : "");
}

char* cudlrbase::print(char* buf, int size, char c) const noexcept {
    char one[2] = {c, '\0'};
    return printtext(buf, size, one);
}

char* cudlrbase::print(char* buf, int size) const noexcept { return printtext(buf, size, ""); }

char* cudlrbase::printof(const cudlrbase* store, char* buf, int size, const char* text) noexcept {
    if (!store) return buf && size > 0 ? strncpyz(buf, "null", size) : buf;
    return store->print(buf, size, text);
}

char* cudlrbase::printof(const cudlrbase* store, char* buf, int size, char c) noexcept {
    if (!store) return buf && size > 0 ? strncpyz(buf, "null", size) : buf;
    return store->print(buf, size, c);
}

char* cudlrbase::printof(const cudlrbase* store, char* buf, int size) noexcept {
    if (!store) return buf && size > 0 ? strncpyz(buf, "null", size) : buf;
    return store->print(buf, size);
}
