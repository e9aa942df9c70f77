// Case changes, counting set members and choosing unused characters.
#include "textutil/strcase.h"

#include "textutil/ascii.h"

#include <cstring>

namespace {
using uchar = unsigned char;

// Membership of the class chosen by the low three bits of a proper-case
// mode; bytes above 127 belong only to "every character".
bool inclass(uchar c, int cls) noexcept {
    // Class 0 holds the terminator too, so strproper finds no character outside it and changes
    // nothing.
    if (cls == 0) return true;
    // The bits add up: class 6 holds digits and letters.
    if ((cls & 1) && c == '_') return true;
    if ((cls & 2) && tu::isdigit(c)) return true;
    if ((cls & 4) && tu::isalpha(c)) return true;
    return false;
}
}  // namespace

char* strlower(char* dst, int size, const char* src) noexcept {
    if (!dst || size <= 0) return dst;
    if (!src) src = "";
    int i = 0;
    // The size is tested before the source byte is read, so src needs no terminator within its
    // first size-1 bytes.
    for (; i < size - 1 && src[i]; ++i) dst[i] = static_cast<char>(tu::lowerbyte(static_cast<uchar>(src[i])));
    dst[i] = '\0';
    return dst;
}

char* strlower(char* text) noexcept {
    if (text)
        for (char* p = text; *p; ++p) *p = static_cast<char>(tu::lowerbyte(static_cast<uchar>(*p)));
    return text;
}

char* strproper(char* dst, int size, const char* src, int mode) noexcept {
    if (!dst || size <= 0) return dst;
    if (!src) src = "";
    int cls = mode & 7;
    bool keep = (mode & 128) != 0;
    uchar prev = 0;  // the terminator precedes the first character
    int i = 0;
    for (; i < size - 1 && src[i]; ++i) {
        uchar c = static_cast<uchar>(src[i]);
        // Mode 4 turns "it's 2nd" into "It'S 2Nd"; with mode 6 the digit is in the class as well,
        // so the 'n' behind it stays small.
        bool up = !keep && inclass(c, cls) && !inclass(prev, cls);
        // Keeps the source byte, read before dst[i] is written, so the in-place form sees the same
        // neighbours.
        prev = c;
        dst[i] = static_cast<char>(up ? tu::upperbyte(c) : c);
    }
    dst[i] = '\0';
    return dst;
}

char* strproper(char* text, int mode) noexcept {
    if (!text) return text;
    // The size covers the whole text and its terminator, so nothing is cut.
    return strproper(text, static_cast<int>(std::strlen(text) + 1), text, mode);
}

int strcountin(const char* text, const char* set) noexcept {
    if (!text || !set) return 0;
    // A table indexed by byte makes one pass over each text enough, and duplicates in the set
    // count once: "banana" with "an" gives 5.
    bool in[256] = {};
    for (auto p = reinterpret_cast<const uchar*>(set); *p; ++p) in[*p] = true;
    int n = 0;
    for (auto p = reinterpret_cast<const uchar*>(text); *p; ++p) n += in[*p];
    return n;
}

int stricountin(const char* text, const char* set) noexcept {
    if (!text || !set) return 0;
    bool in[256] = {};
    // Marks both cases of each member, so the text is looked up without folding: "Banana" with
    // "AB" gives 4.
    for (auto p = reinterpret_cast<const uchar*>(set); *p; ++p)
        in[tu::lowerbyte(*p)] = in[tu::upperbyte(*p)] = true;
    int n = 0;
    for (auto p = reinterpret_cast<const uchar*>(text); *p; ++p) n += in[*p];
    return n;
}

char* strunusedn(char* dst, int size, const char* exclude, const char* alphabet, int max) noexcept {
    if (!dst || size <= 0) return dst;
    if (!alphabet) alphabet = tu::kUnusedAlphabet;
    // Holds the excluded bytes and, later, those already written. The exclude text is read in full
    // before dst changes.
    bool used[256] = {};
    if (exclude)
        for (auto p = reinterpret_cast<const uchar*>(exclude); *p; ++p) used[*p] = true;
    int limit = size - 1;
    // A positive max can only lower the limit: size 4 allows 3 characters, even with max 10.
    if (max > 0 && max < limit) limit = max;
    // The output never runs ahead of the alphabet, so dst may be alphabet.
    int n = 0;
    for (auto p = reinterpret_cast<const uchar*>(alphabet); *p && n < limit; ++p) {
        if (used[*p]) continue;
        // Marking the byte drops its repeats: alphabet "abcab" without "b" gives "ac".
        used[*p] = true;
        dst[n++] = static_cast<char>(*p);
    }
    dst[n] = '\0';
    return dst;
}

char* strunused(char* dst, int size, const char* exclude, const char* alphabet) noexcept {
    // A max of 0 leaves the size as the only bound.
    return strunusedn(dst, size, exclude, alphabet, 0);
}

char* strunusedn(char* dst, int size, const char* exclude) noexcept {
    // The null alphabet selects the default one.
    return strunusedn(dst, size, exclude, nullptr, 0);
}

char* strunusedn(char* dst, int size, const char* exclude, int max) noexcept {
    return strunusedn(dst, size, exclude, nullptr, max);
}
