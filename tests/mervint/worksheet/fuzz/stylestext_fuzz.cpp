// Fuzz entry of the cell style text: any bytes are read into a style, the
// style written back, and the written text read again to the same items
// (a face name holding a quote aside).
#include <cstdint>
#include <cstring>
#include <string>

#include "worksheet/asgrid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CGXStyle style;
    casgrid::parsestyle(text.c_str(), style);
    static char out[20000], again[20000];
    casgrid::formatstyle(out, sizeof out, style);
    CGXStyle back;
    casgrid::parsestyle(out, back);
    casgrid::formatstyle(again, sizeof again, back);
    // A face name holding a quote cannot be read back whole.
    const bool quoted = std::strchr(style.GetFont().GetFaceName().GetString(), '\'') != nullptr;
    if (!quoted && std::strlen(out) < 1999 && std::strcmp(out, again) != 0) __builtin_trap();
    return 0;
}
