// The line reader's fast path for cab::cfd and cab::cfh.
#include "streams/linefast.h"

#include <typeinfo>

#include "streams/cfd.h"
#include "streams/cfh.h"

namespace cab {

linefastfn linefastof(cbase* s) noexcept {
    const std::type_info& t = typeid(*s);
    // The same object first: type_info's == compares names as text when
    // the objects differ.
    if (&t == &typeid(cfd)) return &linefastaccess::fd;
    if (&t == &typeid(cfh)) return &linefastaccess::fh;
    if (t == typeid(cfh)) return &linefastaccess::fh;
    if (t == typeid(cfd)) return &linefastaccess::fd;
    return nullptr;
}

int linefast(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept {
    linefastfn f = linefastof(s);
    return f ? f(s, buf, size, strip, zero) : kNoFastPath;
}

}  // namespace cab
