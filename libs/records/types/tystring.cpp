// The text types "string" and "strign".
#include "types/tystring.h"

#include <cstring>
#include <memory>
#include <new>

#include "textutil/ascii.h"
#include "textutil/escapes.h"

namespace ctymod {

namespace {

// The C object a number of type T is written from and read into.
template <class T>
struct cellof {
    using type = T;
};
template <>
struct cellof<long double> {
    using type = double;  // "sq" cells hold a double
};
// Pointer types share one 4-byte cell, so the sizeof c that the group members pass to numscan and
// numprint is 4 for both, whatever the host's pointer size.
template <>
struct cellof<ckv::vpd_t> {
    using type = std::uint32_t;
};
template <>
struct cellof<ckv::vpc_t> {
    using type = std::uint32_t;
};

// Turns the caller's value into the object a scalar descriptor reads. A pointer keeps its low 32
// bits, so 0x100000010 becomes 0x10; a long double is narrowed to double.
template <class T>
typename cellof<T>::type tocell(T v) noexcept {
    // The branch must be if constexpr: static_cast from a pointer to an integer does not compile,
    // so the other branch has to be discarded for pointer types.
    if constexpr (std::is_pointer_v<T>)
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(v));
    else
        return static_cast<typename cellof<T>::type>(v);
}
// The way back from tocell. A pointer cell is widened through uintptr_t with zero upper bits, so
// only addresses below 4 GiB come back unchanged.
template <class T>
T fromcell(typename cellof<T>::type c) noexcept {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<std::uintptr_t>(c));
    else
        return static_cast<T>(c);
}

// Longest number text of any scalar at precision 0 ("%.2lf" of the largest
// double has 312 characters).
constexpr int kNumTextSize = 400;

// Maps a group tag to its index in the descriptor array, which scalar() then looks up. The tags
// arrive as #tag from the group macro, so a new group must also be entered here.
int groupof(const char* tag) noexcept {
    // The order must equal the order of the descriptors given to the constructor. Swapping two
    // entries would make their groups format and read with each other's scalar type.
    static constexpr const char* kTags[kTyScalarCount] = {"sc", "ss", "si", "sl", "sL", "uc", "us", "ui",
                                                          "ul", "uL", "sf", "sd", "sq", "pd", "pc"};
    for (int i = 0; i < kTyScalarCount; ++i)
        if (std::strcmp(kTags[i], tag) == 0) return i;
    // An unknown tag falls back to index 0, the "sc" descriptor, and reports nothing.
    return 0;
}

}  // namespace

// Shorthand for the template head and the class name in the member definitions below; both are
// undefined again before the instantiations.
#define MX_STR template <std::int32_t Code, int Ct, bool Icase>
#define MX_STR_T ttystring<Code, Ct, Icase>

// With a width the search stops at the field's end, so a field filled to its last byte without a
// terminator has length w. A null module gives memsize 0 and leads to strlen, which needs a
// terminator.
MX_STR int MX_STR_T::textlen(const cmod* m, const void* e) const noexcept {
    const char* s = static_cast<const char*>(e);
    const int n = memsize(m);
    if (n > 0) return static_cast<int>(strnlen(s, static_cast<std::size_t>(n)));
    return static_cast<int>(std::strlen(s));
}

// Orders two texts byte by byte as unsigned values, so bytes from 0x80 up sort after ASCII. The
// result is -1, 0 or 1.
MX_STR int MX_STR_T::compare(const cmod* m, const void* a, const void* b) const noexcept {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int n = memsize(m);
    // With a width at most n bytes are read, so two unterminated 4-byte fields "abcd" compare
    // equal after the fourth byte. Without one, only a difference or a terminator ends the loop.
    for (int i = 0; n <= 0 || i < n; ++i) {
        int cx = x[i], cy = y[i];
        if constexpr (Icase) {
            // Both sides are folded before the test and the ordering, so "ABC" and "abc" answer 0
            // here and -1 in the case-sensitive type.
            cx = tu::tolower(cx);
            cy = tu::tolower(cy);
        }
        if (cx != cy) return cx < cy ? -1 : 1;
        // The bytes are equal at this point, so a zero means both texts end here. Whatever follows
        // the terminators does not count.
        if (cx == 0) break;
    }
    return 0;
}

MX_STR int MX_STR_T::msetstr(const cmod* m, void* e, const char* text) const noexcept {
    const int n = memsize(m);
    if (n <= 0) return 0;
    const char* s = text ? text : "";
    // Clearing the whole field supplies the terminator and leaves no remains of a longer old text.
    // It also runs before the copy, so text must not point into the field itself.
    std::memset(e, 0, static_cast<std::size_t>(n));
    // Leaves room for the terminator: with n = 5, "abcdefg" gives len 4 and the field holds
    // "abcd". With n = 1 the field can only be empty.
    const std::size_t len = strnlen(s, static_cast<std::size_t>(n - 1));
    std::memcpy(e, s, len);
    return 0;
}

MX_STR int MX_STR_T::scan(const cmod* m, void* e, const char* text, char** end) const noexcept {
    // The common text, unquoted and without a backslash, unescapes to
    // itself: it goes straight into the field, cut where the unescaping
    // buffer and then the field would cut it.
    if (text && *text != '"') {
        const std::size_t len = std::strlen(text);
        if (!std::memchr(text, '\\', len)) {
            const int n = memsize(m);
            if (n > 0) {
                // Two limits apply in turn. For 30000 characters and a width of 100, keep is first
                // 19999 and then 99.
                std::size_t keep = len < static_cast<std::size_t>(kScanSize - 1) ? len : kScanSize - 1;
                if (keep > static_cast<std::size_t>(n - 1)) keep = static_cast<std::size_t>(n - 1);
                std::memset(e, 0, static_cast<std::size_t>(n));
                std::memcpy(e, text, keep);
            }
            // The end is that of the whole text, even when the field took less of it or has no
            // width at all.
            if (end) *end = const_cast<char*>(text + len);
            return 0;
        }
    }
    char work[kScanSize];
    int size = kScanSize;
    const char* after = text;
    // size goes in as the capacity and is tested afterwards as the result; a value of 0 or less is
    // stored as an empty text.
    strunescape(work, &size, text ? text : "", &after, "\"");
    if (size <= 0) work[0] = '\0';
    work[kScanSize - 1] = '\0';
    msetstr(m, e, work);
    if (end) *end = const_cast<char*>(after);
    return 0;
}

// The length comes from textlen, so the escaping does not depend on a terminator within the field.
MX_STR int MX_STR_T::print(const cmod* m, char* text, int size, const void* e) const noexcept {
    if (!text || size <= 0) return 0;
    int cap = size;
    strescape(text, &cap, static_cast<const char*>(e), textlen(m, e), nullptr);
    // The count left in cap is taken to include the terminator, so 6 answers 5.
    return cap > 0 ? cap - 1 : 0;
}

// Copies the text cut to size - 1 characters and terminates it: size 4 turns "abcdef" into "abc".
// The answer is 0 even when there is no room and nothing is written.
MX_STR int MX_STR_T::mgetstr(const cmod* m, char* out, int size, const void* e) const noexcept {
    if (!out || size <= 0) return 0;
    int len = textlen(m, e);
    if (len > size - 1) len = size - 1;
    std::memcpy(out, e, static_cast<std::size_t>(len));
    out[len] = '\0';
    return 0;
}

// No module, so no width: the caller's field must hold the whole text.
MX_STR int MX_STR_T::setstr(void* e, const char* text) const noexcept {
    const char* s = text ? text : "";
    // memmove lets text overlap the field, unlike msetstr; the + 1 carries the terminator along.
    std::memmove(e, s, std::strlen(s) + 1);
    return 0;
}

MX_STR int MX_STR_T::getstr(char* out, int size, const void* e) const noexcept {
    return mgetstr(nullptr, out, size, e);
}

MX_STR int MX_STR_T::msetkv(const cmod* m, void* e, const ckv::kv_t* v) const noexcept {
    // Only a text value is accepted. Other kinds answer -1 and leave the field as it was.
    if (!v || v->kind != KV_KST) return -1;
    // The copy area is far too large for a stack frame.
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kKvCopySize]);
    if (!buf) return -1;
    // Terminators are placed before and after getst, so buf is a valid text even if the call
    // writes nothing or fills the area to the end.
    buf[0] = '\0';
    v->getst(buf.get(), kKvCopySize);
    buf[kKvCopySize - 1] = '\0';
    return msetstr(m, e, buf.get());
}

// Takes the same route as msetkv but ends in setstr, so up to 199999 characters and a terminator
// can reach the field.
MX_STR int MX_STR_T::setkv(void* e, const ckv::kv_t* v) const noexcept {
    if (!v || v->kind != KV_KST) return -1;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kKvCopySize]);
    if (!buf) return -1;
    buf[0] = '\0';
    v->getst(buf.get(), kKvCopySize);
    buf[kKvCopySize - 1] = '\0';
    return setstr(e, buf.get());
}

MX_STR int MX_STR_T::mgetkv(const cmod* m, ckv::kv_t* out, const void* e) const noexcept {
    if (!out) return -1;
    // Passes the field's address with an explicit length, which textlen bounds by the width if
    // there is one.
    out->setstx(1, 1, e, 0, textlen(m, e), 1);
    return 0;
}

MX_STR int MX_STR_T::getkv(ckv::kv_t* out, const void* e) const noexcept { return mgetkv(nullptr, out, e); }

// The number groups. Module setter: the scalar's format writes into the
// field under the module (bounded by the field). Module getter: numscan with
// the module's precision over a bounded copy of the field's text. Plain
// forms: precision 0; the setter has no width to respect.
// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_STR_GROUP_DEF(tag, T)                                                                          \
    MX_STR int MX_STR_T::mset##tag(const cmod* m, void* e, T v) const noexcept {                          \
        const cty* d = scalar(groupof(#tag));                                                             \
        const int n = memsize(m);                                                                         \
        if (!d || n <= 0) return 0;                                                                       \
        typename cellof<T>::type c = tocell<T>(v);                                                        \
        d->format(m, static_cast<char*>(e), n, &c);                                                       \
        return 0;                                                                                         \
    }                                                                                                     \
    MX_STR int MX_STR_T::mget##tag(const cmod* m, T* out, const void* e) const noexcept {                 \
        const cty* d = scalar(groupof(#tag));                                                             \
        if (!d || !out) return 0;                                                                         \
        char text[kNumTextSize];                                                                          \
        mgetstr(m, text, kNumTextSize, e);                                                                \
        typename cellof<T>::type c{};                                                                     \
        numscan(&c, d->issigned(), d->isrealno(), static_cast<int>(sizeof c), m ? m->getp() : 0, 1, text, \
                nullptr);                                                                                 \
        *out = fromcell<T>(c);                                                                            \
        return 0;                                                                                         \
    }                                                                                                     \
    MX_STR int MX_STR_T::set##tag(void* e, T v) const noexcept {                                          \
        const cty* d = scalar(groupof(#tag));                                                             \
        if (!d) return 0;                                                                                 \
        typename cellof<T>::type c = tocell<T>(v);                                                        \
        char text[kNumTextSize];                                                                          \
        if (numprint(text, kNumTextSize, &c, d->issigned(), d->isrealno(), static_cast<int>(sizeof c), 0, \
                     1) < 0)                                                                              \
            return 0;                                                                                     \
        return setstr(e, text);                                                                           \
    }                                                                                                     \
    MX_STR int MX_STR_T::get##tag(T* out, const void* e) const noexcept {                                 \
        const cty* d = scalar(groupof(#tag));                                                             \
        if (!d || !out) return 0;                                                                         \
        char text[kNumTextSize];                                                                          \
        mgetstr(nullptr, text, kNumTextSize, e);                                                          \
        typename cellof<T>::type c{};                                                                     \
        numscan(&c, d->issigned(), d->isrealno(), static_cast<int>(sizeof c), 0, 1, text, nullptr);       \
        *out = fromcell<T>(c);                                                                            \
        return 0;                                                                                         \
    }
// Expands to four members per group. Without descriptors they all return 0 and write nothing, and
// so does a module setter without a width. Getters read at most 399 characters and start from a
// zeroed cell; sizeof c tells numscan and numprint how wide that cell is.
MX_TY_NUMGROUPS(MX_STR_GROUP_DEF)
#undef MX_STR_GROUP_DEF

#undef MX_STR
#undef MX_STR_T

template class ttystring<tycode("stng"), 0, false>;
// The header declares both instances extern, so these lines supply the member bodies. A further
// combination of code, ct and case needs its own line here, or its users will not link.
template class ttystring<tycode("stgn"), 2, true>;

}  // namespace ctymod
