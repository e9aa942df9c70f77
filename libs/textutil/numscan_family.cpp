// The typed integer family: every member runs the typed value scanner with
// one fixed set of options.
#include <type_traits>

#include "textutil/numscan.h"
#include "textutil/typescan.h"

namespace {

// Reads integers from text through one path for every type. The macros below generate thin public
// functions that fix the type, pass the caller's radix or 0 for automatic, and pass an out pointer
// or null. Text forms call famscan directly; cursor forms go through famcur, which checks the
// cursor and then calls famscan.
template <class T>
inline T famscan(T* out, const char* text, char** end, int radix) noexcept {
    T v{};
    // The scanner learns the type of v only from the signedness and size passed beside its
    // address, so both must come from T: short gives 1 and 2, std::uint64_t gives 0 and 8.
    ctypescan(&v, std::is_signed_v<T> ? 1 : 0, static_cast<int>(sizeof(T)), nullptr, nullptr, text, end,
              " \t", nullptr, 1, 200, 1, radix, kQuoteOk, nullptr);
    if (out) *out = v;
    return v;
}

template <class T>
inline T famcur(T* out, char** cursor, int radix) noexcept {
    // Without a text to read, out still receives 0, so the caller's variable is never left unset,
    // and the cursor stays as it was.
    if (!cursor || !*cursor) {
        if (out) *out = T{};
        return T{};
    }
    // The start is passed by value and the cursor itself as the end slot, so storing the end moves
    // the caller's cursor.
    return famscan<T>(out, *cursor, cursor, radix);
}

// A second out type of another width: the value is read as T and stored
// widened.
template <class T, class O>
inline T famscan2(O* out, const char* text, char** end, int radix) noexcept {
    T v = famscan<T>(nullptr, text, end, radix);
    // The signedness of T decides the widening: -1 read as std::int32_t stays -1 in a long, while
    // 4294967295 read as std::uint32_t stays positive in an unsigned long.
    if (out) *out = static_cast<O>(v);
    return v;
}

template <class T, class O>
inline T famcur2(O* out, char** cursor, int radix) noexcept {
    // Going through famcur keeps its null cursor rule: v is then 0 and is still stored.
    T v = famcur<T>(nullptr, cursor, radix);
    if (out) *out = static_cast<O>(v);
    return v;
}

}  // namespace

// Define the scanners listed at MX_NUMSCAN_DECLARE and MX_NUMSCAN_DECLARE_EH in numscan.h.
#define MX_NUMSCAN_DEFINE(tag, T)                                                                           \
    T strtor_##tag(T* out, const char* text, char** end, int radix) noexcept {                              \
        return famscan<T>(out, text, end, radix);                                                           \
    }                                                                                                       \
    T strtoo_##tag(T* out, const char* text, char** end) noexcept { return famscan<T>(out, text, end, 0); } \
    T curtor_##tag(T* out, char** cursor, int radix) noexcept { return famcur<T>(out, cursor, radix); }     \
    T curto_##tag(T* out, char** cursor) noexcept { return famcur<T>(out, cursor, 0); }                     \
    T strto_##tag(const char* text, char** end) noexcept { return famscan<T>(nullptr, text, end, 0); }      \
    T curtorv_##tag(char** cursor, int radix) noexcept { return famcur<T>(nullptr, cursor, radix); }

// Kept apart from the other forms because si and sl get no names from it; strint and cursorint
// stand in for them.
#define MX_NUMSCAN_DEFINE_EH(tag, T)                                    \
    T strtorv_##tag(const char* text, char** end, int radix) noexcept { \
        return famscan<T>(nullptr, text, end, radix);                   \
    }                                                                   \
    T curtov_##tag(char** cursor) noexcept { return famcur<T>(nullptr, cursor, 0); }

MX_NUMSCAN_DEFINE(sc, signed char)
MX_NUMSCAN_DEFINE(uc, unsigned char)
MX_NUMSCAN_DEFINE(ss, short)
MX_NUMSCAN_DEFINE(us, unsigned short)
MX_NUMSCAN_DEFINE(si, int)
MX_NUMSCAN_DEFINE(ui, unsigned int)
MX_NUMSCAN_DEFINE(sl, std::int32_t)
MX_NUMSCAN_DEFINE(ul, std::uint32_t)
MX_NUMSCAN_DEFINE(sL, std::int64_t)
MX_NUMSCAN_DEFINE(uL, std::uint64_t)

MX_NUMSCAN_DEFINE_EH(sc, signed char)
MX_NUMSCAN_DEFINE_EH(uc, unsigned char)
MX_NUMSCAN_DEFINE_EH(ss, short)
MX_NUMSCAN_DEFINE_EH(us, unsigned short)
MX_NUMSCAN_DEFINE_EH(ui, unsigned int)
MX_NUMSCAN_DEFINE_EH(ul, std::uint32_t)
MX_NUMSCAN_DEFINE_EH(sL, std::int64_t)
MX_NUMSCAN_DEFINE_EH(uL, std::uint64_t)

std::int32_t strint(const char* text, char** end, int radix) noexcept {
    return famscan<std::int32_t>(nullptr, text, end, radix);
}
std::int32_t cursorint(char** cursor) noexcept { return famcur<std::int32_t>(nullptr, cursor, 0); }

// T is named explicitly and O is deduced from out. These overloads differ from the first set only
// in the out type, so a literal nullptr for out is ambiguous.
#define MX_NUMSCAN_DEFINE2(tag, T, O)                                                                        \
    T strtor_##tag(O* out, const char* text, char** end, int radix) noexcept {                               \
        return famscan2<T>(out, text, end, radix);                                                           \
    }                                                                                                        \
    T strtoo_##tag(O* out, const char* text, char** end) noexcept { return famscan2<T>(out, text, end, 0); } \
    T curtor_##tag(O* out, char** cursor, int radix) noexcept { return famcur2<T>(out, cursor, radix); }     \
    T curto_##tag(O* out, char** cursor) noexcept { return famcur2<T>(out, cursor, 0); }

// O must be a distinct type from T, even at equal width, or these definitions would collide with
// the first set.
MX_NUMSCAN_DEFINE2(sl, std::int32_t, long)
MX_NUMSCAN_DEFINE2(ul, std::uint32_t, unsigned long)
MX_NUMSCAN_DEFINE2(sL, std::int64_t, long long)
MX_NUMSCAN_DEFINE2(uL, std::uint64_t, unsigned long long)
