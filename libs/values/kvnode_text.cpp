// Texts of key-value nodes: the flag word, the header and the payload.
#include <cstdarg>
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/texthelp.h"
#include "values/kvnode.h"

namespace ckv {

namespace {
// Appends at pos within size; the text stays terminated and cut at size-1.
__attribute__((format(printf, 4, 5))) void put(char* buf, int size, int& pos, const char* fmt, ...) noexcept {
    // A full buffer ends the call here, so the size passed on below is at least 2 and callers can
    // chain puts without checking.
    if (pos >= size - 1) return;
    va_list ap;
    va_start(ap, fmt);
    const int n = tu::vsnprintf_c(buf + pos, static_cast<std::size_t>(size - pos), fmt, ap);
    va_end(ap);
    // The formatter may report more characters than fitted, so pos is capped: size 8, pos 5 and n
    // 6 give 7, not 11, and later puts then do nothing. A result of 0 or less leaves pos where it
    // was.
    if (n > 0) pos = (pos + n < size - 1) ? pos + n : size - 1;
}
// Passing a null pointer to %s is undefined, so a word stands in for it.
const char* nul(const char* s) noexcept { return s ? s : "null"; }
// Shows only whether the pointer is set, which keeps addresses out of the text.
const char* at(const void* p) noexcept { return p ? "@" : "null"; }

struct flagname {
    std::int32_t bit;
    const char* name;
};
// The table order is the print order. A kind bit without a row here would show up in the
// hexadecimal remainder instead.
constexpr flagname kFlagNames[] = {
    {NKF_DIR, "DIR"}, {NKF_KSN, "KSN"}, {NKF_KUN, "KUN"}, {NKF_KSR, "KSR"},
    {NKF_KPD, "KPD"}, {NKF_KPC, "KPC"}, {NKF_KST, "KST"},
};

// Does not test the kind bit. The vis<K> methods rely on the caller having chosen the right kind,
// as nkvisval does.
template <class V>
const V* view(const nk_t* n) noexcept {
    return reinterpret_cast<const V*>(n);
}
}  // namespace

char* nkflags(char* buf, int size, std::int32_t flags) noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    put(buf, size, pos, "%s", (flags & NKF_LIVE) ? "E" : "D");
    // Collects the bits not yet shown; the live bit is left out because the letter already stands
    // for it.
    std::uint32_t rest = static_cast<std::uint32_t>(flags) & ~static_cast<std::uint32_t>(NKF_LIVE);
    bool first = true;
    for (const flagname& f : kFlagNames) {
        if (!(flags & f.bit)) continue;
        put(buf, size, pos, "%s%s", first ? ":" : "|", f.name);
        first = false;
        rest &= ~static_cast<std::uint32_t>(f.bit);
    }
    // The separator is "|" even when no kind name came before: 0x201 gives "E|0x200".
    if (rest) put(buf, size, pos, "|0x%X", rest);
    return buf;
}

char* nkvis(char* buf, int size, const nk_t* n) noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    if (!n) {
        put(buf, size, pos, "null");
        return buf;
    }
    char fl[NK_FLAGSTEXT];
    // The longest flag text, all seven names plus "|0xFFFFFE02", is 40 characters, so it fits `fl`
    // uncut. nkflags returns its buffer and can therefore serve directly as an argument.
    put(buf, size, pos, "{ id %s, il %d, es %d, fl %s }", nul(n->id), n->il, n->es, nkflags(fl, n->fl));
    return buf;
}

char* nk_t::visflags(char* buf, int size) const noexcept { return nkflags(buf, size, fl); }
char* nk_t::vis(char* buf, int size) const noexcept { return nkvis(buf, size, this); }

char* nk_t::visdir(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    const nk_dir* d = view<nk_dir>(this);
    put(buf, size, pos, "%s:%d/%d", at(d->child), d->count, d->slots);
    return buf;
}
char* nk_t::visksn(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    put(buf, size, pos, "%d", view<nk_sn>(this)->vsn);
    return buf;
}
char* nk_t::viskun(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    put(buf, size, pos, "%X", view<nk_un>(this)->vun);
    return buf;
}
char* nk_t::visksr(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    // Prints six decimals, so 0.5 gives "0.500000" and a very small value shows as zero.
    put(buf, size, pos, "%lf", view<nk_sr>(this)->vsr);
    return buf;
}
char* nk_t::viskpd(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    // The address as a signed number widened to 64 bits.
    const long long a = static_cast<long long>(reinterpret_cast<std::intptr_t>(view<nk_pd>(this)->vpd));
    put(buf, size, pos, "%llX", static_cast<unsigned long long>(a));
    return buf;
}
char* nk_t::viskpc(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    const nk_pc* p = view<nk_pc>(this);
    // The code address goes through an integer, since printf has no conversion for function
    // pointers.
    const unsigned long long a = reinterpret_cast<std::uintptr_t>(p->vpc);
    put(buf, size, pos, "%llX:%s:%s", a, nul(p->rtype), nul(p->atype));
    return buf;
}
// The hex dump of the text is cut to the buffer (whole bytes only): the
// text's length x width bytes can be far more than a caller's buffer.
char* nk_t::viskst(char* buf, int size) const noexcept {
    if (!buf || size < 1) return buf;
    buf[0] = 0;
    int pos = 0;
    const vst_t& v = reinterpret_cast<const nk_st*>(reinterpret_cast<const char*>(this) - NK_KST_FRONT)->vst;
    put(buf, size, pos, "%s:%d:%d:", at(v.chars), v.length, v.width);
    // Multiplied in 64 bits, as two large int fields would overflow an int. A null text or a
    // length or width below 1 dumps nothing.
    long long n = (v.chars && v.length > 0 && v.width > 0) ? static_cast<long long>(v.length) * v.width : 0;
    // No more bytes than the rest of the buffer can show (3 per byte).
    const long long room = (size - 1 - pos) / 3 + 1;
    // With size 20 and "@:100:1:" written, pos is 8 and room is 11 / 3 + 1 = 4: four bytes as "AA
    // BB CC DD" fill the 11 characters left. The cap also keeps the cast to int below in range.
    if (n > room) n = room;
    // If the prefix was already cut, pos stands at size - 1 and the dump is skipped.
    if (n > 0 && pos < size - 1) hexdump(buf + pos, size - pos, v.chars, static_cast<int>(n));
    return buf;
}

char* nk_t::visval(char* buf, int size) const noexcept { return nkvisval(buf, size, this); }

char* nkvisval(char* buf, int size, const nk_t* n) noexcept {
    if (!buf || size < 1) return buf;
    // Set before the dispatch, so a null node or one without a kind bit returns an empty text.
    buf[0] = 0;
    if (!n) return buf;
    // The order matches nk_t::size, so a node with several kind bits is shown and measured as the
    // same kind.
    if (n->fl & NKF_DIR) return n->visdir(buf, size);
    if (n->fl & NKF_KSN) return n->visksn(buf, size);
    if (n->fl & NKF_KUN) return n->viskun(buf, size);
    if (n->fl & NKF_KSR) return n->visksr(buf, size);
    if (n->fl & NKF_KPD) return n->viskpd(buf, size);
    if (n->fl & NKF_KPC) return n->viskpc(buf, size);
    if (n->fl & NKF_KST) return n->viskst(buf, size);
    return buf;
}

}  // namespace ckv
