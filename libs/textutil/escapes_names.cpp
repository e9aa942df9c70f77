// Names of the character codes (chrname, chrnamebr, chrnamescan).
#include "textutil/escapes.h"

#include <cstring>

namespace {

// Maps character codes to names and back through one table that is built on first use. chrname
// looks a code up and returns a pointer into that static table or to a literal, so callers must
// not free it. chrnamebr adds brackets to longer names, while chrnamescan searches the same table
// for a name at the start of a text.
const char* const kControl[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
};

// All 256 names, built once: codes 128..255 carry the name of code-128 and
// an apostrophe.
struct NameTable {
    // The longest entries, such as "SOH'", take 5 bytes with the terminator.
    char name[256][6];
    NameTable() noexcept {
        for (int c = 0; c < 128; ++c) {
            if (c < 32) {
                std::strcpy(name[c], kControl[c]);
            } else if (c == 127) {
                std::strcpy(name[c], "DEL");
            } else {
                name[c][0] = static_cast<char>(c);
                name[c][1] = '\0';
            }
            // The lower name must be complete before it is copied: code 65 is "A", so 193 becomes
            // "A'".
            std::strcpy(name[c + 128], name[c]);
            std::strcat(name[c + 128], "'");
        }
    }
};

const NameTable& table() noexcept {
    static const NameTable t;
    return t;
}

}  // namespace

const char* chrname(int code) noexcept {
    if (code == -1) return "EOF";
    if (code < 0 || code > 255) return "???";
    return table().name[code];
}

char* chrnamebr(char* buf, int code, const char* brackets) noexcept {
    if (!buf) return buf;
    if (!brackets || !brackets[0]) brackets = "[]";
    const char* name = chrname(code);
    std::size_t n = std::strlen(name);
    if (n == 1) {
        buf[0] = name[0];
        buf[1] = '\0';
        return buf;
    }
    buf[0] = brackets[0];
    std::memcpy(buf + 1, name, n);
    // A single bracket character serves both sides: "|" with code 27 gives "|ESC|".
    buf[n + 1] = brackets[1] ? brackets[1] : brackets[0];
    buf[n + 2] = '\0';
    return buf;
}

int chrnamescan(int* code, const char* text, const char** end) noexcept {
    int found = -1;
    const char* after = text;
    if (text && *text) {
        const NameTable& t = table();
        for (int i = 0; i < 256 && found < 0; ++i) {
            // Within the lower half control names precede letters, so "SOH" matches code 1 before
            // 'S' at 83 is tried.
            int c = (i + 128) & 255;  // 128..255 first, then 0..127
            std::size_t n = std::strlen(t.name[c]);
            // strncmp stops at the terminator of text, so a text shorter than the name is not
            // overrun.
            if (std::strncmp(text, t.name[c], n) == 0) {
                found = c;
                after = text + n;
            }
        }
    }
    if (code) *code = found;
    if (end) *end = after;
    return found;
}
