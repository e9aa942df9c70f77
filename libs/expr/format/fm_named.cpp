// Named handlers of the formatting engine ("misc", "time", "vis" and the
// reserved groups) and the handler tables.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "expr/fm.h"
#include "mem/visprint.h"
#include "win32/clock.h"
#include "textutil/clocale.h"

namespace fm {

namespace {

// Carries out the named directives: durations, environment values, repeats, control characters,
// times, and values or arrays shown by type. A handler finds its name in c->spec->argv[0] and its
// arguments after it, and draws the caller's values through the fetch table in c->ops. Most
// results go through textfield, so width, precision and alignment apply; rep and ctl write
// straight to the buffer. Names that share a handler are told apart by argv[0]. The tables at the
// end tie names to handlers, and stdtable does so for the one-letter conversions.
constexpr int kVisArea = 20000;

const fetch_t* fetchof(ctx_t* c) noexcept { return c->ops ? c->ops->fetch : nullptr; }
int nargs(const ctx_t* c) noexcept { return c->spec->argc - 1; }
// Index 0 is the directive's name, so arguments count from 1; null is how callers notice an absent
// one.
const char* arg(const ctx_t* c, int i) noexcept {
    return i >= 1 && i < c->spec->argc && c->spec->argv[i] ? c->spec->argv[i] : nullptr;
}
int fetchsi(ctx_t* c) noexcept {
    const fetch_t* f = fetchof(c);
    return f && f->si ? f->si(c->args) : 0;
}
const void* fetchtext(ctx_t* c) noexcept {
    const fetch_t* f = fetchof(c);
    if (!f) return nullptr;
    return f->pdtext ? f->pdtext(c->args) : f->pd ? f->pd(c->args) : nullptr;
}
const void* fetcharray(ctx_t* c) noexcept {
    const fetch_t* f = fetchof(c);
    if (!f) return nullptr;
    return f->pdarray ? f->pdarray(c->args) : f->pd ? f->pd(c->args) : nullptr;
}
// Leading decimal digits; -1 when there are none. p moves past them.
std::int64_t digits(const char** p) noexcept {
    if (**p < '0' || **p > '9') return -1;
    std::int64_t v = 0;
    while (**p >= '0' && **p <= '9') {
        // Past the limit v stops growing but digits are still consumed: 99999999999 stops at
        // 9999999999 and is returned as 2147483647, with p after the last digit.
        if (v < 0x7fffffff) v = v * 10 + (**p - '0');
        ++*p;
    }
    return v > 0x7fffffff ? 0x7fffffff : v;
}
void textfield(ctx_t* c, const char* t) noexcept { field(c, 's', t, -1, 1); }

}  // namespace

// Writes a signed number of seconds, preceded by the texts of the clauses that match. A clause is
// three arguments: operator, number, text. With "<", "0", "late " and the value -75, and no width
// or precision, the output is "late -1:15".
int durn(ctx_t* c) noexcept {
    const fetch_t* f = fetchof(c);
    const spec_t* s = c->spec;
    std::int64_t d = 0;
    if (f) {
        switch (s->lcount - s->hcount) {
        case -2: d = f->sc ? f->sc(c->args) : 0; break;
        case -1: d = f->ss ? f->ss(c->args) : 0; break;
        case 1: d = f->sl ? f->sl(c->args) : 0; break;
        case 2: d = static_cast<std::int32_t>(f->sL ? static_cast<std::uint32_t>(f->sL(c->args)) : 0); break;
        default: d = f->si ? f->si(c->args) : 0;
        }
    }
    static const char* const kOps[] = {"<", "<=", "==", "!=", ">=", ">"};
    const int n = nargs(c);
    for (int i = 1; i <= n;) {
        const char* a = arg(c, i);
        int op = -1;
        for (int k = 0; k < 6; ++k)
            if (a && std::strcmp(a, kOps[k]) == 0) op = k;
        if (op < 0) {
            ++i;
            continue;
        }
        // A clause cut short, such as ">" and "5" with no text, ends the scan, but the duration is
        // still written.
        if (i + 2 > n) break;
        const std::int64_t v = std::strtoll(arg(c, i + 1), nullptr, 10);
        const bool hit = op == 0   ? d < v
                         : op == 1 ? d <= v
                         : op == 2 ? d == v
                         : op == 3 ? d != v
                         : op == 4 ? d >= v
                                   : d > v;
        // There is no early exit: every clause that holds writes its text, each as a field of its
        // own.
        if (hit) textfield(c, arg(c, i + 2));
        i += 3;
    }
    // Negating in 64 bits lets -2147483648 through without overflow.
    const std::int64_t m = d < 0 ? -d : d;
    const char* sign = d < 0 ? "-" : "";
    char out[64];
    // 45 gives 45, 75 gives 1:15 and 3725 gives 1:02:05; the leading part is not zero-padded.
    if (m < 60)
        tu::snprintf_c(out, sizeof out, "%s%lld", sign, static_cast<long long>(m));
    else if (m < 3600)
        tu::snprintf_c(out, sizeof out, "%s%lld:%02lld", sign, static_cast<long long>(m / 60),
                       static_cast<long long>(m % 60));
    else
        tu::snprintf_c(out, sizeof out, "%s%lld:%02lld:%02lld", sign, static_cast<long long>(m / 3600),
                       static_cast<long long>(m / 60 % 60), static_cast<long long>(m % 60));
    textfield(c, out);
    return 0;
}

int env(ctx_t* c) noexcept {
    const char* name = arg(c, 1);
    if (!name) return 0;  // no variable named: nothing
    const char* v = std::getenv(name);
    // The fallback is for an unset variable; one set to empty text still wins and writes an empty
    // field.
    if (!v) v = arg(c, 2);
    if (v) textfield(c, v);
    return 0;
}

// Argument 1 begins with the count, as digits or as "*" for a fetched int. The text is fetched if
// "*" follows; otherwise it is argument 2, or failing that the rest of argument 1. So "3ab" writes
// ababab, "3" with "-" writes ---, and "**" fetches the count and then the text.
int rep(ctx_t* c) noexcept {
    const char* p = arg(c, 1);
    if (!p) return 0;
    std::int64_t count;
    if (*p == '*') {
        ++p;
        count = fetchsi(c);
    } else {
        count = digits(&p);
        if (count < 0) return 0;
    }
    const char* t;
    if (*p == '*')
        t = static_cast<const char*>(fetchtext(c));
    else if (arg(c, 2))
        t = arg(c, 2);
    else
        t = p;
    // Tested after the text fetch, so a zero count with "**" still draws the text argument.
    if (count <= 0 || !t || !*t) return 0;
    const std::size_t len = std::strlen(t);
    if (len == 1) {
        putc(c, static_cast<unsigned char>(*t), count);
    } else {
        // Stops once the sink is full.
        for (std::int64_t i = 0; i < count && !c->full; ++i) puts(c, t, static_cast<int>(len), 1);
    }
    return 0;
}

int ctl(ctx_t* c) noexcept {
    const char* name = c->spec->argv[0];
    const char* a = arg(c, 1);
    const std::int64_t n = a ? std::atoi(a) : 1;
    if (n <= 0) return 0;
    static constexpr struct {
        const char* name;
        int ch;
    } kSingles[] = {{"sp", ' '}, {"cr", '\r'}, {"lf", '\n'}, {"esc", 27}};
    for (const auto& k : kSingles)
        if (!std::strcmp(name, k.name)) {
            putc(c, k.ch, n);
            return 0;
        }
    // Serves crlf, nl and lfcr. A new single-character name must be added to kSingles, or it would
    // end up here and write a carriage return and line feed.
    const char* pair = !std::strcmp(name, "lfcr") ? "\n\r" : "\r\n";
    for (std::int64_t i = 0; i < n && !c->full; ++i) puts(c, pair, 2, 1);
    return 0;
}

int now(ctx_t* c) noexcept {
    const std::time_t t = win32::unixtime();
    std::tm tm{};
    if (!std::strcmp(c->spec->argv[0], "gnow"))
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    const char* fmt = arg(c, 1) ? arg(c, 1) : "%d-%b-%Y %H:%M:%S";
    char out[2000];
    const std::size_t n = strftime_l(out, sizeof out, fmt, &tm, tu::c_locale());
    // strftime_l returns 0 when the result does not fit and leaves the array's contents undefined;
    // the terminator at index 0 then makes it an empty text.
    out[n < sizeof out ? n : sizeof out - 1] = '\0';
    textfield(c, out);
    return 0;
}

namespace {

template <class T>
void visone(ctx_t* c, T v) noexcept {
    char out[720];
    visval(out, v);
    textfield(c, out);
}

template <class T>
void vislistof(ctx_t* c, const void* addr, int count, int max, const char* style) noexcept {
    char out[kVisArea];
    if (!addr) return;  // no readable array: nothing
    vislist(out, kVisArea, static_cast<const T*>(addr), count, max, style);
    textfield(c, out);
}

// One value fetched through a member of the fetch table and shown as the
// type Shown (0 or null when the table has no such member).
template <auto Member, class Shown>
void visfetched(ctx_t* c, const fetch_t* f, void* a) noexcept {
    const auto fn = f->*Member;
    visone(c, static_cast<Shown>(fn ? fn(a) : decltype(fn(a)){}));
}

// The type tags of "vis": how one value is fetched and shown, and the
// element type of an array.
struct vistag_t {
    const char* tag;
    void (*one)(ctx_t* c, const fetch_t* f, void* a) noexcept;
    void (*list)(ctx_t* c, const void* addr, int count, int max, const char* style) noexcept;
};
// The "sl" and "ul" arrays are read as int and unsigned int elements, not as the platform's long,
// and an "sq" array is read as doubles.
constexpr vistag_t kVisTags[] = {
    {"sc", visfetched<&fetch_t::sc, signed char>, vislistof<signed char>},
    {"ss", visfetched<&fetch_t::ss, short>, vislistof<short>},
    {"si", visfetched<&fetch_t::si, int>, vislistof<int>},
    {"sl", visfetched<&fetch_t::sl, int>, vislistof<int>},
    {"sL", visfetched<&fetch_t::sL, long long>, vislistof<long long>},
    {"uc", visfetched<&fetch_t::uc, unsigned char>, vislistof<unsigned char>},
    {"us", visfetched<&fetch_t::us, unsigned short>, vislistof<unsigned short>},
    {"ui", visfetched<&fetch_t::ui, unsigned>, vislistof<unsigned int>},
    {"ul", visfetched<&fetch_t::ul, unsigned>, vislistof<unsigned int>},
    {"uL", visfetched<&fetch_t::uL, unsigned long long>, vislistof<unsigned long long>},
    {"sf", visfetched<&fetch_t::sf, float>, vislistof<float>},
    {"sd", visfetched<&fetch_t::sd, double>, vislistof<double>},
    {"sq", visfetched<&fetch_t::sq, double>, vislistof<double>},
    {"pd", visfetched<&fetch_t::pd, const void*>, vislistof<void*>},
    {"pc", visfetched<&fetch_t::pc, void (*)()>, vislistof<vislist_pc_t>},
};

// The entry of a type tag; null for any other name.
const vistag_t* vistag(const char* tag) noexcept {
    for (const vistag_t& t : kVisTags)
        if (!std::strcmp(tag, t.tag)) return &t;
    return nullptr;
}

}  // namespace

// Shows one value when there are no arguments, otherwise an array. Count, maximum and style may
// share an argument or be spread over several: "10=4" means 10 elements with a maximum of 4, while
// "10" and "x" give count 10, maximum 10 and style "x", because "x" has no leading digits.
int vis(ctx_t* c) noexcept {
    const fetch_t* f = fetchof(c);
    if (!f) return 0;
    const char* tag = c->spec->argv[0];
    void* a = c->args;
    if (nargs(c) == 0) {
        if (const vistag_t* t = vistag(tag)) t->one(c, f, a);
        return 0;
    }
    // With arguments: the array, its element count, the maximum shown and
    // the list style.
    const void* addr = fetcharray(c);
    int ai = 1;
    const char* p = arg(c, ai);
    std::int64_t count = 0;
    if (*p == '*') {
        ++p;
        // The array is already fetched; count, maximum and style follow in that order, and the
        // caller's arguments have to match it.
        count = fetchsi(c);
    } else {
        count = digits(&p);
        if (count < 0) count = 0;
    }
    // The count used up this argument, so the maximum is sought in the next; the empty string
    // keeps *p readable when there is none.
    if (!*p) p = arg(c, ++ai) ? arg(c, ai) : "";
    if (*p == '=') ++p;
    std::int64_t max;
    if (*p == '*') {
        ++p;
        max = fetchsi(c);
    } else {
        max = digits(&p);
        if (max < 0) max = count;
    }
    if (!*p) p = arg(c, ++ai) ? arg(c, ai) : "";
    const char* style = *p ? p : nullptr;
    if (style && *style == '*') style = static_cast<const char*>(fetchtext(c));
    const int n = static_cast<int>(count), m = static_cast<int>(max);
    if (const vistag_t* t = vistag(tag)) t->list(c, addr, n, m, style);
    return 0;
}

int argcv(ctx_t* c) noexcept {
    const int n = fetchsi(c);
    const void* list = fetcharray(c);
    if (!list) return 0;
    char out[kVisArea];
    // For argcvn the entry just after the counted ones is shown too.
    const int shown = !std::strcmp(c->spec->argv[0], "argcvn") ? n + 1 : n;
    visargv(out, kVisArea, shown, static_cast<const char* const*>(list));
    textfield(c, out);
    return 0;
}

int ignore(ctx_t*) noexcept { return 0; }

namespace {

// The last two columns of a named row are the least and greatest number of arguments, -1 meaning
// no upper limit.
constexpr handler_t kMisc[] = {
    {"durn", durn, 0, -1}, {"env", env, 1, 2}, {"rep", rep, 1, 2},         {"sp", ctl, 0, 1},
    {"cr", ctl, 0, 1},     {"lf", ctl, 0, 1},  {"esc", ctl, 0, 1},         {"crlf", ctl, 0, 1},
    {"lfcr", ctl, 0, 1},   {"nl", ctl, 0, 1},  {nullptr, nullptr, -1, -1},
};
constexpr handler_t kTime[] = {
    {"gnow", now, 0, -1},
    {"lnow", now, 0, -1},
    {"now", now, 0, -1},
    {nullptr, nullptr, -1, -1},
};
// The type tags repeat those in kVisTags; one listed here alone would reach vis, find no entry and
// write nothing.
constexpr handler_t kVis[] = {
    {"sc", vis, 0, 3},       {"ss", vis, 0, 3},          {"si", vis, 0, 3}, {"sl", vis, 0, 3},
    {"sL", vis, 0, 3},       {"uc", vis, 0, 3},          {"us", vis, 0, 3}, {"ui", vis, 0, 3},
    {"ul", vis, 0, 3},       {"uL", vis, 0, 3},          {"sf", vis, 0, 3}, {"sd", vis, 0, 3},
    {"sq", vis, 0, 3},       {"pd", vis, 0, 3},          {"pc", vis, 0, 3}, {"argcv", argcv, 0, 0},
    {"argcvn", argcv, 0, 0}, {nullptr, nullptr, -1, -1},
};
constexpr handler_t kIgnore[] = {{"ignore", ignore, 0, -1}, {nullptr, nullptr, -1, -1}};

// Indexed by conversion letter; slots not set here stay zeroed. Plain std is this namespace's
// handler, while std::array still finds the library, because lookup before :: ignores functions.
constexpr std::array<handler_t, 128> makestd() noexcept {
    std::array<handler_t, 128> t{};
    t['b'] = {"fm.std.b", std, 1, 1};
    t['c'] = {"fm.std.c", std, 1, 1};
    t['d'] = {"fm.std.d", std, 1, 1};
    t['e'] = {"fm.std.e", std, 1, 1};
    t['f'] = {"fm.std.f", std, 1, 1};
    t['g'] = {"fm.std.g", std, 1, 1};
    t['o'] = {"fm.std.o", std, 1, 1};
    t['p'] = {"fm.std.p", std, 1, 1};
    t['s'] = {"fm.std.s", std, 1, 1};
    t['u'] = {"fm.std.u", std, 1, 1};
    t['x'] = {"fm.std.x", std, 1, 1};
    t['X'] = {"fm.std.X", std, 1, 1};
    return t;
}

}  // namespace

constinit const std::array<handler_t, 128> stdtable = makestd();
// The two numbers count the rows without and with the closing null row, as in 10 and 11 for kMisc,
// so both change when a row is added.
constinit const std::array<group_t, 7> groups = {{
    {"misc", kMisc, 10, 11},
    {"time", kTime, 3, 4},
    {"vis", kVis, 17, 18},
    {"00", kIgnore, 1, 2},
    {"01", kIgnore, 1, 2},
    {"02", kIgnore, 1, 2},
    {"03", kIgnore, 1, 2},
}};

}  // namespace fm
