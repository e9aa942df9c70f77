// Whole-text character-class tests: six predicates per class.
#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

// Class membership of one character; chars above 127 arrive negative and
// belong to no class except "not below 128".
inline bool is_alnum(char c) noexcept { return tu::isalnum(c); }
inline bool is_alpha(char c) noexcept { return tu::isalpha(c); }
// The cast makes the test independent of whether plain char is signed: byte 0xE9 becomes 233 and
// fails, while as a negative char it would pass a bare c < 128.
inline bool is_ascii(char c) noexcept { return static_cast<unsigned char>(c) < 128; }
inline bool is_blank(char c) noexcept { return tu::isblank(c); }
inline bool is_cntrl(char c) noexcept { return tu::iscntrl(c); }
inline bool is_digit(char c) noexcept { return tu::isdigit(c); }
inline bool is_graph(char c) noexcept { return tu::isgraph(c); }
inline bool is_lower(char c) noexcept { return tu::islower(c); }
inline bool is_print(char c) noexcept { return tu::isprint(c); }
inline bool is_punct(char c) noexcept { return tu::ispunct(c); }
inline bool is_space(char c) noexcept { return tu::isspace(c); }
inline bool is_upper(char c) noexcept { return tu::isupper(c); }
inline bool is_bin(char c) noexcept { return c == '0' || c == '1'; }
inline bool is_oct(char c) noexcept { return c >= '0' && c <= '7'; }
inline bool is_dec(char c) noexcept { return c >= '0' && c <= '9'; }
inline bool is_hex(char c) noexcept { return tu::isxdigit(c); }
// The predicates ending in u also admit the underscore, so "MAX_LEN" passes is_upperu throughout
// but fails is_upper at '_'.
inline bool is_upperu(char c) noexcept { return c == '_' || tu::isupper(c); }
inline bool is_loweru(char c) noexcept { return c == '_' || tu::islower(c); }
inline bool is_alphau(char c) noexcept { return c == '_' || tu::isalpha(c); }
inline bool is_alnumu(char c) noexcept { return c == '_' || tu::isalnum(c); }

// 1 when every character of s is (want = true) / is not (want = false) in
// the class; an empty or null text gives 1.
template <class Pred>
inline int all_are(const char* s, Pred in, bool want) noexcept {
    if (!s) return 1;
    // Stops at the first character that breaks the rule; the terminator itself is not tested. With
    // is_digit and want = false, "ab1" gives 0 at '1' and "abc" gives 1.
    for (; *s; ++s)
        if (in(*s) != want) return 0;
    return 1;
}

// The null test must come first, since && then skips the read of *s. The "ne" functions use this
// to turn the 1 that all_are gives for a null or empty text into 0.
inline bool nonempty(const char* s) noexcept { return s && *s; }

// Carries a set chosen at run time into all_are, where the class tests pass a plain function. It
// holds only the pointer, so the set must stay valid during the scan.
struct InSet {
    const char* set;
    bool operator()(char c) const noexcept {
        // A null set has no members, just like an empty one: a nonempty text then fails strinset
        // and passes strnoinset.
        if (!set) return false;
        for (const char* p = set; *p; ++p)
            if (*p == c) return true;
        return false;
    }
};

}  // namespace

int strinset(const char* s, const char* set) noexcept { return all_are(s, InSet{set}, true); }
int strallinset(const char* s, const char* set) noexcept { return all_are(s, InSet{set}, true); }
int strinsetne(const char* s, const char* set) noexcept {
    return nonempty(s) && all_are(s, InSet{set}, true);
}
// Not the negation of strinset: for "ax" and the set "ab" both give 0, because 'a' is in the set
// and 'x' is not.
int strnoinset(const char* s, const char* set) noexcept { return all_are(s, InSet{set}, false); }
int strnoneinset(const char* s, const char* set) noexcept { return all_are(s, InSet{set}, false); }
int strnoinsetne(const char* s, const char* set) noexcept {
    return nonempty(s) && all_are(s, InSet{set}, false);
}

// Defines the class tests listed at MX_TU_TEXT_CLASSES in strings.h.
#define DEFINE_CLASS(k)                                                                          \
    int stris##k(const char* s) noexcept { return all_are(s, is_##k, true); }                    \
    int strall##k(const char* s) noexcept { return all_are(s, is_##k, true); }                   \
    int stris##k##ne(const char* s) noexcept { return nonempty(s) && all_are(s, is_##k, true); } \
    int strno##k(const char* s) noexcept { return all_are(s, is_##k, false); }                   \
    int strnone##k(const char* s) noexcept { return all_are(s, is_##k, false); }                 \
    int strno##k##ne(const char* s) noexcept { return nonempty(s) && all_are(s, is_##k, false); }
// The class name is pasted into both the function names and the predicate name, so a listed class
// k needs an is_k above. With k = hex the macro yields strishex, strallhex, strishexne, strnohex,
// strnonehex and strnohexne.
MX_TU_TEXT_CLASSES(DEFINE_CLASS)
