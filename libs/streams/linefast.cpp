// The line reader's fast path for cab::cfd and cab::cfh.
#include "streams/linefast.h"

#include <typeinfo>

#include "streams/cfd.h"
#include "streams/cfh.h"

namespace cab {

int linefast(cbase* s, char* buf, int size, bool strip) noexcept {
    const std::type_info& t = typeid(*s);
    if (t == typeid(cfh)) return static_cast<cfh*>(s)->fastline(buf, size, strip);
    if (t == typeid(cfd)) return static_cast<cfd*>(s)->fastline(buf, size, strip);
    return kNoFastPath;
}

}  // namespace cab
