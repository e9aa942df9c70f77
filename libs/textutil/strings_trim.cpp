// Trims, filters and the set membership tests of single characters.
#include "textutil/strings.h"

namespace {

// Copies a text while leaving out characters chosen by a set, and tests single characters against
// such a set. The public trims and packs only pick flags for tu::strtrimw or tu::strpackw and
// return dst or a length. Both workers move front to back and never write ahead of the read
// position, so dst may be src itself. They take no size: dst needs room for the source text and
// its terminator.
constexpr const char* kBlankTab = " \t";

// The loop ends at the set's terminator before comparing it, so '\0' is never a member.
inline bool member(char c, const char* set) noexcept {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

}  // namespace

int chinset(int c, const char* set) noexcept {
    char ch = static_cast<char>(c);
    return ch != '\0' && set && member(ch, set);
}

// A null set holds nothing, so every character but '\0' passes. '\0' fails here and in chinset
// alike, so a scan driven by either test stops at the end of a text.
int chnotinset(int c, const char* set) noexcept {
    char ch = static_cast<char>(c);
    return ch != '\0' && !(set && member(ch, set));
}

int chisblank(int c) noexcept {
    char ch = static_cast<char>(c);
    return ch == ' ' || ch == '\t';
}

namespace tu {

int strtrimw(char* dst, const char* src, const char* set, bool left, bool right) noexcept {
    if (!set) set = kBlankTab;
    const char* s = src;
    if (left)
        while (*s && member(*s, set)) ++s;
    // Front to back: the destination never lies behind the read position
    // when it is the source buffer.
    int n = 0, keep = 0;
    // keep is the length up to the last character outside the set. For "ab  " n ends at 4 and keep
    // at 2, so a right trim cuts at 2. The trailing characters are still written first, so dst
    // needs room for them.
    for (char c; (c = *s++) != '\0';) {
        dst[n++] = c;
        if (!member(c, set)) keep = n;
    }
    dst[right ? keep : n] = '\0';
    return keep;
}

int strpackw(char* dst, const char* src, const char* set, bool keep) noexcept {
    // With an empty set, keep = true drops the whole text and keep = false copies it unchanged.
    if (!set) set = "";
    int n = 0;
    for (char c; (c = *src++) != '\0';)
        if (member(c, set) == keep) dst[n++] = c;
    dst[n] = '\0';
    // The terminator is counted, which is why the strpack...n forms subtract 1.
    return n + 1;
}

}  // namespace tu

char* strtriml(char* dst, const char* src, const char* set) noexcept {
    tu::strtrimw(dst, src, set, true, false);
    return dst;
}
char* strtrimr(char* dst, const char* src, const char* set) noexcept {
    tu::strtrimw(dst, src, set, false, true);
    return dst;
}
char* strtrimlr(char* dst, const char* src, const char* set) noexcept {
    tu::strtrimw(dst, src, set, true, true);
    return dst;
}
int strtrimrlen(char* dst, const char* src, const char* set) noexcept {
    return tu::strtrimw(dst, src, set, false, true);
}
int strtrimlrlen(char* dst, const char* src, const char* set) noexcept {
    return tu::strtrimw(dst, src, set, true, true);
}
int strtrimllen(char* dst, const char* src, const char* set) noexcept {
    return tu::strtrimw(dst, src, set, true, false);
}

char* strpackkeep(char* dst, const char* src, const char* set) noexcept {
    tu::strpackw(dst, src, set, true);
    return dst;
}
char* strpackdrop(char* dst, const char* src, const char* set) noexcept {
    tu::strpackw(dst, src, set, false);
    return dst;
}
char* strpackkeep(char* text, const char* set) noexcept { return strpackkeep(text, text, set); }
char* strpackdrop(char* text, const char* set) noexcept { return strpackdrop(text, text, set); }
int strpackkeepn(char* dst, const char* src, const char* set) noexcept {
    return tu::strpackw(dst, src, set, true) - 1;
}
int strpackdropn(char* dst, const char* src, const char* set) noexcept {
    return tu::strpackw(dst, src, set, false) - 1;
}
