// Texts of a tagged value by template, its show text alone, and texts of
// runs of values.
#include <cinttypes>
#include <cstring>

#include "mem/mrf.h"
#include "values/cdm.h"
#include "values/kv.h"
#include "values/kvops.h"
#include "values/textsink.h"

namespace ckv {

namespace {

using detail::kUnbounded;
using detail::tsink;

// Holders of an owned payload's counted block (0 when it is not owned).
int holders(const kv_t& v) noexcept {
    if (!(v.flags & KV_FOWNED) || (v.kind != KV_KST && v.kind != KV_KMB)) return 0;
    // vst_t and vmb_t start with the same pointer member, so st.chars also gives the block of an
    // MB value.
    return cmrf::gmrf ? cmrf::gmrf->refs(v.payload.st.chars) : 0;
}

// Expands the template one character at a time: 'k' and 'v' are replaced wherever they occur, and
// other characters are copied. There is no escape, so a template cannot contain a literal k or v.
void vistsink(tsink& s, const kv_t& v, const char* tmpl) noexcept {
    if (!tmpl || !*tmpl) tmpl = "k:v";
    for (const char* t = tmpl; *t; ++t) {
        if (*t == 'k') {
            // The name brings its own colon. With "k:v" the name is thus followed by two colons,
            // one from here and one from the template.
            s.printf("%s:", cdm::kindname(v.kind));
        } else if (*t == 'v') {
            const int n = holders(v);
            // The count is shown only for a block that is really shared; a single holder or a
            // payload that is not owned adds nothing.
            if (n > 1) s.printf("K%d:", n);
            if (v.kind >= KV_KSN && v.kind <= KV_KNP) {
                cdm::showsink(s, v.kind, &v.payload, "");
            } else if (v.kind >= KV_KNA && v.kind <= KV_KER) {
                // NA, NU and ER have no payload to show, so one colon before it is taken back:
                // "k:v" leaves the name with a single colon.
                if (s.len() && s.last() == ':') s.drop();
            }
        } else {
            s.put(*t);
        }
    }
}

}  // namespace

char* kv_t::vist(char* buf, int size, const char* tmpl) const noexcept {
    tsink s(buf, size);
    vistsink(s, *this, tmpl);
    return s.text();
}
char* kv_t::vist(char* buf, const char* tmpl) const noexcept { return vist(buf, kUnbounded, tmpl); }

char* kv_t::visc(char* buf, int size, char letter) const noexcept {
    // A one-letter template, so 'v' gives the payload alone. A zero letter makes the template
    // empty, and vistsink then uses "k:v".
    const char t[2] = {letter, '\0'};
    return vist(buf, size, t);
}
char* kv_t::visc(char* buf, char letter) const noexcept { return visc(buf, kUnbounded, letter); }

char* kv_t::vis(char* buf, int size) const noexcept { return vist(buf, size, "k:v"); }
// With no size given, the caller must provide room for the whole text; vissize computes a size for
// this template.
char* kv_t::vis(char* buf) const noexcept { return vist(buf, kUnbounded, "k:v"); }

char* kv_t::vispay(char* buf, int size) const noexcept {
    if (kind >= KV_KX0 && kind <= KV_KX2) return cdm::kindshow(buf, size, kind, &payload, "");
    // An unknown kind: the whole record as hex bytes.
    tsink s(buf, size);
    const auto* p = reinterpret_cast<const unsigned char*>(this);
    // The space goes before each byte but the first, so the dump takes three characters a byte
    // less one, plus the terminator.
    for (std::size_t i = 0; i < sizeof(kv_t); ++i) s.printf(i ? " %02X" : "%02X", p[i]);
    return s.text();
}
char* kv_t::vispay(char* buf) const noexcept { return vispay(buf, kUnbounded); }

int kv_t::showsize() const noexcept {
    const int n = kind >= KV_KX0 && kind <= KV_KX2 ? cdm::showsize(kind, &payload) : 0;
    // The lower bound covers the hex dump of vispay for unknown kinds. A record of 24 bytes would
    // need 72 characters with the terminator, and the bound would be 73.
    return n > static_cast<int>(3 * sizeof(kv_t) + 1) ? n : static_cast<int>(3 * sizeof(kv_t) + 1);
}
int kv_t::wordsize() const noexcept { return cdm::wordsize(kind, &payload); }
int kv_t::vissize() const noexcept {
    const int n = cdm::showsize(kind, &payload);
    // The limit is tested before the addition, so a size close to kUnbounded stops there instead
    // of overflowing.
    return n > kUnbounded - 24 ? kUnbounded : n + 24;  // "xx::" and "K<count>:"
}

// ---- runs of values --------------------------------------------------------------

namespace {

// Writes the values from index `from` up to but not including `to`: 2 and 5 give items 2, 3 and 4,
// or 4, 3 and 2 in reverse. An empty run or a null array gives `none` alone, without prefix and
// suffix.
char* runtext(char* out, int size, const kv_t* items, int from, int to, const char* prefix, const char* sep,
              const char* suffix, const char* none, const char* tmpl, bool reverse) noexcept {
    tsink s(out, size);
    if (!items || from >= to) {
        s.put(none);
        return s.text();
    }
    // One buffer for each thread keeps 20000 bytes off the stack. Each item overwrites the one
    // before, so its text must be put into the sink at once, and a single item is limited to this
    // size.
    static thread_local char work[20000];
    s.put(prefix);
    // Once the output has been cut, further items could not appear, so they are not formatted.
    for (int k = 0; k < to - from && !s.cut(); ++k) {
        const int i = reverse ? to - 1 - k : from + k;
        if (k) s.put(sep);
        s.put(items[i].vist(work, sizeof work, tmpl));
    }
    s.put(suffix);
    return s.text();
}

// The fixed texts around and between the items of a run, in the order runtext takes them.
struct style_t {
    const char* prefix;
    const char* sep;
    const char* suffix;
    const char* none;
};

struct namedstyle_t {
    const char* name;
    style_t style;
};
// Each name is a picture of its style: "{,}" with the template "v" shows the numbers 1, 2 and 3 as
// {1,2,3}, and an empty run as {}.
constexpr namedstyle_t kStyles[] = {
    {" ", {"", " ", "", ""}},      {" -", {"", " ", "", "-"}},     {" --", {"", " ", "", "--"}},
    {"{}", {"{", " ", "}", "{}"}}, {"{,}", {"{", ",", "}", "{}"}}, {"{, }", {"{", ", ", "}", "{}"}},
};

// The style of a name of kStyles; any other name (or none) is " -".
style_t stylefor(const char* st) noexcept {
    // strcmp needs a real string, so a missing name is replaced first.
    if (!st) st = "";
    for (const namedstyle_t& n : kStyles)
        if (!std::strcmp(st, n.name)) return n.style;
    return {"", " ", "", "-"};
}

}  // namespace

char* arrtext(char* out, int size, const kv_t* items, int from, int to, const char* prefix, const char* sep,
              const char* suffix, const char* none, const char* tmpl) noexcept {
    return runtext(out, size, items, from, to, prefix, sep, suffix, none, tmpl, false);
}
char* arrtext(char* out, const kv_t* items, int from, int to, const char* prefix, const char* sep,
              const char* suffix, const char* none, const char* tmpl) noexcept {
    return runtext(out, kUnbounded, items, from, to, prefix, sep, suffix, none, tmpl, false);
}
char* arrtextr(char* out, int size, const kv_t* items, int from, int to, const char* prefix, const char* sep,
               const char* suffix, const char* none, const char* tmpl) noexcept {
    return runtext(out, size, items, from, to, prefix, sep, suffix, none, tmpl, true);
}
char* arrtextr(char* out, const kv_t* items, int from, int to, const char* prefix, const char* sep,
               const char* suffix, const char* none, const char* tmpl) noexcept {
    return runtext(out, kUnbounded, items, from, to, prefix, sep, suffix, none, tmpl, true);
}
char* arrvis(char* out, int size, const kv_t* items, int from, int to, const char* style,
             const char* tmpl) noexcept {
    const style_t s = stylefor(style);
    return arrtext(out, size, items, from, to, s.prefix, s.sep, s.suffix, s.none, tmpl);
}
char* arrvis(char* out, const kv_t* items, int from, int to, const char* style, const char* tmpl) noexcept {
    return arrvis(out, kUnbounded, items, from, to, style, tmpl);
}
char* arrvisr(char* out, int size, const kv_t* items, int from, int to, const char* style,
              const char* tmpl) noexcept {
    const style_t s = stylefor(style);
    // Only the items change order; the prefix still comes first, as in {3,2,1}.
    return arrtextr(out, size, items, from, to, s.prefix, s.sep, s.suffix, s.none, tmpl);
}
char* arrvisr(char* out, const kv_t* items, int from, int to, const char* style, const char* tmpl) noexcept {
    return arrvisr(out, kUnbounded, items, from, to, style, tmpl);
}

}  // namespace ckv
