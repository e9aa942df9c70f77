/*
 * Builds the character class table at compile time, one bit mask per ASCII code, which the inline
 * tests in the header read.
 */
#include "textutil/ascii.h"

namespace tu {
namespace {

constexpr unsigned short classify(int c) {
    unsigned short m = 0;
    if (c >= 'A' && c <= 'Z') m |= kUpper;
    if (c >= 'a' && c <= 'z') m |= kLower;
    if (c >= '0' && c <= '9') m |= kDigit;
    if (c == ' ' || (c >= '\t' && c <= '\r')) m |= kSpace;
    if (c == ' ' || c == '\t') m |= kBlank;
    if (c < 32 || c == 127) m |= kCntrl;
    if (c >= 32 && c < 127) m |= kPrint;
    // Punctuation is what the letter and digit tests above left unmarked, so this must run after
    // them.
    if (c > 32 && c < 127 && !(m & (kUpper | kLower | kDigit))) m |= kPunct;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) m |= kXdigit;
    return m;
}

struct Table {
    unsigned short v[256];
    constexpr Table() : v() {
        for (int c = 0; c < 128; ++c) v[c] = classify(c);
    }
};

constexpr Table kTable;

}  // namespace

// Sixteen groups of eight copy codes 0 to 127; the other 128 entries have no initializer and are
// therefore 0. 'A' holds kUpper, kXdigit and kPrint, 1 + 128 + 256 = 385.
const unsigned short kAsciiClass[256] = {
#define R(i)                                                                                          \
    kTable.v[i], kTable.v[i + 1], kTable.v[i + 2], kTable.v[i + 3], kTable.v[i + 4], kTable.v[i + 5], \
        kTable.v[i + 6], kTable.v[i + 7]
    R(0),  R(8),  R(16), R(24), R(32), R(40),  R(48),  R(56),
    R(64), R(72), R(80), R(88), R(96), R(104), R(112), R(120),
#undef R
};

}  // namespace tu
