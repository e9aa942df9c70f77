// The seventeen scalar descriptor classes, instantiated once here.
#include "types/tyctype.h"

namespace ctymod {

// Emits the code of the scalar descriptors in one translation unit. The header names the same
// argument lists as extern templates, so other sources link to these definitions; a list dropped
// here but kept there can leave symbols unresolved.
template class ttyctype<signed char, tycode("sc"), 8>;
template class ttyctype<short, tycode("ss"), 8>;
template class ttyctype<int, tycode("si"), 8>;
template class ttyctype<std::int32_t, tycode("sl"), 8>;
template class ttyctype<std::int64_t, tycode("sL"), 8>;
template class ttyctype<unsigned char, tycode("uc"), 1>;
template class ttyctype<unsigned short, tycode("us"), 1>;
template class ttyctype<unsigned int, tycode("ui"), 1>;
template class ttyctype<std::uint32_t, tycode("ul"), 1>;
template class ttyctype<std::uint64_t, tycode("uL"), 1>;
template class ttyctype<float, tycode("sf"), 9>;
template class ttyctype<double, tycode("sd"), 9>;
// Same cell type as "sd"; the differing code makes it a separate class.
template class ttyctype<double, tycode("sq"), 9>;
template class ttyctype<std::uint32_t, tycode("pd"), 1, true>;
template class ttyctype<std::uint32_t, tycode("pc"), 1>;
template class ttyctype<std::uint32_t, tycode("hwnd"), 1>;
template class ttyctype<std::uint32_t, tycode("uniq"), 3>;

}  // namespace ctymod
