// Named-argument matchers.
#include "mem/argmatch.h"

#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

// The type a value of T travels as through "...".
template <class T>
struct promoted {
    using type = T;
};
// The types specialized here are those that C's default argument promotions widen in a variable
// argument list. Naming the narrow type in va_arg would be undefined behaviour, so a type added to
// the lists in argmatch.h needs a specialization if it promotes.
template <>
struct promoted<char> {
    using type = int;
};
template <>
struct promoted<short> {
    using type = int;
};
template <>
struct promoted<unsigned char> {
    using type = int;
};
template <>
struct promoted<unsigned short> {
    using type = int;
};
template <>
struct promoted<float> {
    using type = double;
};

// Works through a pointer to the va_list so that the caller's cursor moves on and the next take,
// or the next matcher, continues after this value. The cast back to T can narrow: an int 300 read
// for an unsigned char arrives as 44.
template <class T>
T take(va_list* ap) noexcept {
    return static_cast<T>(va_arg(*ap, typename promoted<T>::type));
}

}  // namespace

int argempty(const char* word) noexcept { return !word || !*word; }
int argeq(const char* word, const char* keyword) noexcept { return streq(word, keyword) ? 1 : 0; }
int argieq(const char* word, const char* keyword) noexcept { return strieq(word, keyword) ? 1 : 0; }

namespace {
// Compares the prefix's bytes in order and stops at the first difference,
// so a shorter text is never read past its terminator.
int prefix(const char* text, const char* pfx, const char** rest, bool fold) noexcept {
    int i = 0;
    bool same = true;
    for (; pfx[i]; ++i) {
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(pfx[i]);
        // The bytes were made unsigned above, so characters beyond 127 reach tolower as
        // non-negative values.
        if (fold ? tu::tolower(a) != tu::tolower(b) : a != b) {
            same = false;
            break;
        }
    }
    while (pfx[i]) ++i;
    // By now i is the full length of pfx, because the loop above finishes the count after a
    // mismatch. Text "width=3" with prefix "width=" gives i = 6 and leaves rest at "3".
    if (rest) *rest = text + i;
    return same ? 1 : 0;
}
}  // namespace

int argpfx(const char* text, const char* pfx, const char** rest) noexcept {
    return prefix(text, pfx, rest, false);
}
int argipfx(const char* text, const char* pfx, const char** rest) noexcept {
    return prefix(text, pfx, rest, true);
}

// Define the argeq and argieq overloads declared by MX_ARG_DECL1 and MX_ARG_DECL2 in argmatch.h.
#define MX_ARG_DEF1(T)                                                              \
    int argeq(const char* word, const char* keyword, T* a, va_list* ap) noexcept {  \
        if (!streq(word, keyword)) return 0;                                        \
        *a = take<T>(ap);                                                           \
        return 1;                                                                   \
    }                                                                               \
    int argieq(const char* word, const char* keyword, T* a, va_list* ap) noexcept { \
        if (!strieq(word, keyword)) return 0;                                       \
        *a = take<T>(ap);                                                           \
        return 1;                                                                   \
    }
// The two takes are separate statements because their order matters: the first value in the list
// belongs to a and the second to b. Both are read only after the keyword has matched.
#define MX_ARG_DEF2(T1, T2)                                                                 \
    int argeq(const char* word, const char* keyword, T1* a, T2* b, va_list* ap) noexcept {  \
        if (!streq(word, keyword)) return 0;                                                \
        *a = take<T1>(ap);                                                                  \
        *b = take<T2>(ap);                                                                  \
        return 1;                                                                           \
    }                                                                                       \
    int argieq(const char* word, const char* keyword, T1* a, T2* b, va_list* ap) noexcept { \
        if (!strieq(word, keyword)) return 0;                                               \
        *a = take<T1>(ap);                                                                  \
        *b = take<T2>(ap);                                                                  \
        return 1;                                                                           \
    }
// Pairs need the second list, MX_ARG_TYPES2, since the preprocessor does not expand MX_ARG_TYPES
// again inside its own expansion. A new type must therefore go into both lists.
#define MX_ARG_DEF2ROW(T1) MX_ARG_TYPES2(MX_ARG_DEF2, T1)
// The first expansion defines 13 argeq and 13 argieq overloads with one destination, the second
// 169 of each with two.
MX_ARG_TYPES(MX_ARG_DEF1)
MX_ARG_TYPES(MX_ARG_DEF2ROW)
