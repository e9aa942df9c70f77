// Arrays of each C type as lists in a bracket style.
#include <climits>
#include <cstring>
#include <type_traits>

#include "mem/visprint.h"

namespace {

// Appends texts to a buffer of `room` bytes (room < 0: unbounded), always
// terminated, never past the room.
class appender {
public:
    // Turns an array of any listed element type into one bracketed text. The vislist overloads all
    // lead to the template list, passing -1 where the caller gives no room, n where there is no
    // separate max, and null where the default style applies. list resolves the style with
    // parsestyle, formats each item with the visval overload of its type and sends every piece
    // through an appender, which alone keeps the bounds.
    appender(char* out, int room) noexcept : out_(out), cap_(room < 0 ? INT_MAX : room) {
        if (cap_ > 0) out_[0] = '\0';
    }
    void add(const char* s) noexcept {
        if (cap_ <= 0) return;
        std::size_t n = std::strlen(s);
        // One byte stays reserved for the terminator: room 8 with 5 characters written leaves 2.
        // After a cut pos_ is cap_ - 1, so each later add copies nothing.
        const std::size_t left = static_cast<std::size_t>(cap_ - 1 - pos_);
        if (n > left) n = left;
        std::memcpy(out_ + pos_, s, n);
        pos_ += static_cast<int>(n);
        out_[pos_] = '\0';
    }
    int length() const noexcept { return pos_; }

private:
    char* out_;
    int cap_;
    int pos_ = 0;
};

// char and signed char are distinct types in C++, so both are tested. By default the chars 72 and
// 105 print as "Hi" in quotes, the unsigned chars 10 and 27 as {0A1B}, where two digits per item
// make a separator needless, and the ints 1 and 2 as { 1, 2 }.
template <class E>
const char* defstyle() noexcept {
    if constexpr (std::is_same_v<E, signed char> || std::is_same_v<E, char>)
        return "\"\"";
    else if constexpr (std::is_same_v<E, unsigned char>)
        return "{}";
    else
        return "{ , }";
}

template <class E>
char* list(char* out, int room, const E* items, int n, int max, const char* style) noexcept {
    if (!style) style = defstyle<E>();
    const char *open, *sep, *close, *empty;
    // The style's texts may point into this buffer, so it has to live until the last add.
    char work[200];
    parsestyle(&open, &sep, nullptr, &close, &empty, work, style);
    appender a(out, room);
    // n 5 with max 3 prints three items and no sign of the cut, which is why parsestyle gets null
    // for the continuation mark.
    const int count = n < max ? n : max;
    if (count <= 0 || !items) {
        a.add(empty);  // the style's text of an empty list
        return out;
    }
    a.add(open);
    // Sized for the reals, whose visval needs 720 bytes; the other types need 24.
    char item[720];
    // The loop does not stop when the room is used up: remaining items are still formatted, then
    // dropped by the appender.
    for (int i = 0; i < count; ++i) {
        if (i) a.add(sep);
        a.add(visval(item, items[i]));
    }
    a.add(close);
    return out;
}

}  // namespace

// Defines the vislist overloads declared by MX_VISLIST_DECLARE in visprint.h.
#define MX_VISLIST_DEFINE(E)                                                                         \
    char* vislist(char* out, int room, E const* items, int n, int max, const char* style) noexcept { \
        return list<E>(out, room, items, n, max, style);                                             \
    }                                                                                                \
    char* vislist(char* out, int room, E const* items, int n, int max) noexcept {                    \
        return list<E>(out, room, items, n, max, nullptr);                                           \
    }                                                                                                \
    char* vislist(char* out, int room, E const* items, int n) noexcept {                             \
        return list<E>(out, room, items, n, n, nullptr);                                             \
    }                                                                                                \
    char* vislist(char* out, E const* items, int n, int max, const char* style) noexcept {           \
        return list<E>(out, -1, items, n, max, style);                                               \
    }                                                                                                \
    char* vislist(char* out, E const* items, int n, int max) noexcept {                              \
        return list<E>(out, -1, items, n, max, nullptr);                                             \
    }                                                                                                \
    char* vislist(char* out, E const* items, int n) noexcept {                                       \
        return list<E>(out, -1, items, n, n, nullptr);                                               \
    }

// These lines must match the MX_VISLIST_DECLARE lines in visprint.h: a type declared there but not
// defined here fails at link time once it is used.
MX_VISLIST_DEFINE(signed char)
MX_VISLIST_DEFINE(char)
MX_VISLIST_DEFINE(short)
MX_VISLIST_DEFINE(int)
MX_VISLIST_DEFINE(long)
MX_VISLIST_DEFINE(long long)
MX_VISLIST_DEFINE(unsigned char)
MX_VISLIST_DEFINE(unsigned short)
MX_VISLIST_DEFINE(unsigned int)
MX_VISLIST_DEFINE(unsigned long)
MX_VISLIST_DEFINE(unsigned long long)
MX_VISLIST_DEFINE(float)
MX_VISLIST_DEFINE(double)
MX_VISLIST_DEFINE(long double)
MX_VISLIST_DEFINE(void*)
MX_VISLIST_DEFINE(vislist_pc_t)
