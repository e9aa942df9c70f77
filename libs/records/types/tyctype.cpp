// The seventeen scalar descriptor classes, instantiated once here.
#include "types/tyctype.h"

namespace ctymod {

template class ttymod__ty__ctype<signed char, tycode("sc"), 8>;
template class ttymod__ty__ctype<short, tycode("ss"), 8>;
template class ttymod__ty__ctype<int, tycode("si"), 8>;
template class ttymod__ty__ctype<std::int32_t, tycode("sl"), 8>;
template class ttymod__ty__ctype<std::int64_t, tycode("sL"), 8>;
template class ttymod__ty__ctype<unsigned char, tycode("uc"), 1>;
template class ttymod__ty__ctype<unsigned short, tycode("us"), 1>;
template class ttymod__ty__ctype<unsigned int, tycode("ui"), 1>;
template class ttymod__ty__ctype<std::uint32_t, tycode("ul"), 1>;
template class ttymod__ty__ctype<std::uint64_t, tycode("uL"), 1>;
template class ttymod__ty__ctype<float, tycode("sf"), 9>;
template class ttymod__ty__ctype<double, tycode("sd"), 9>;
template class ttymod__ty__ctype<double, tycode("sq"), 9>;
template class ttymod__ty__ctype<std::uint32_t, tycode("pd"), 1, true>;
template class ttymod__ty__ctype<std::uint32_t, tycode("pc"), 1>;
template class ttymod__ty__ctype<std::uint32_t, tycode("hwnd"), 1>;
template class ttymod__ty__ctype<std::uint32_t, tycode("uniq"), 3>;

}  // namespace ctymod
