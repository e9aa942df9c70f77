#pragma once
// The bytes of a chart template file and its plain text, through the
// scrambling table the file is written with (byte by byte, position 0 first).
#include <string>

#include "expr/cfenc.h"

namespace chttest {

inline std::string scramble(const std::string& plain) {
    cfenc enc;
    std::string out(plain);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(enc.encbyte(static_cast<unsigned char>(out[i]), static_cast<int>(i)));
    return out;
}

inline std::string unscramble(const std::string& bytes) {
    cfenc enc;
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(enc.decbyte(static_cast<unsigned char>(out[i]), static_cast<int>(i)));
    return out;
}

}  // namespace chttest
