// The argument scanner of the chart command interpreter: the common scanner
// over typed outputs and the scanner of each command.
#include <cstdint>
#include <cstring>

#include "chart/chartbase.h"
#include "textutil/dlog.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace {

// What a code reads and the output kind it needs.
enum class conv { s32, u32, s16, s64, dbl, flt, chr, txt, pass, none, bad };

struct codeinfo {
    conv how;
    chartout::kind needs;
};

// The codes of the language, by their two characters.
codeinfo lookup(char a, char b) noexcept {
    struct row {
        char code[3];
        codeinfo info;
    };
    static constexpr row kCodes[] = {
        {"si", {conv::s32, chartout::int32}},  {"sl", {conv::s32, chartout::int32}},
        {"ui", {conv::u32, chartout::int32}},  {"ul", {conv::u32, chartout::int32}},
        {"dw", {conv::u32, chartout::int32}},  {"ss", {conv::s16, chartout::int16}},
        {"us", {conv::s16, chartout::int16}},  {"ww", {conv::s16, chartout::int16}},
        {"sL", {conv::s64, chartout::int64}},  {"uL", {conv::s64, chartout::int64}},
        {"sd", {conv::dbl, chartout::dbl}},    {"sq", {conv::dbl, chartout::dbl}},
        {"sf", {conv::flt, chartout::flt}},    {"sc", {conv::chr, chartout::int8}},
        {"uc", {conv::chr, chartout::int8}},   {"st", {conv::txt, chartout::text}},
        {"pd", {conv::pass, chartout::int32}}, {"--", {conv::none, chartout::any}},
    };
    for (const row& r : kCodes)
        if (r.code[0] == a && r.code[1] == b) return r.info;
    return {conv::bad, chartout::any};
}

// The 32-bit reading shared by the integer codes.
std::int32_t read32(const char* word) noexcept {
    std::int32_t v = 0;
    strtosw(&v, 4, word, nullptr, 10);
    return v;
}

// Converts one word by its code into the output (whose kind fits).
void store(conv how, const char* word, const chartout& out) noexcept {
    void* p = out.where();
    switch (how) {
    case conv::s32:
    case conv::u32: {
        // ui/ul/dw keep the signed reading's bits: "-1" is 0xFFFFFFFF.
        const std::int32_t v = read32(word);
        if (p) std::memcpy(p, &v, 4);
        break;
    }
    case conv::s16: {
        const std::uint16_t v = static_cast<std::uint16_t>(static_cast<std::uint32_t>(read32(word)));
        if (p) std::memcpy(p, &v, 2);
        break;
    }
    case conv::s64: {
        const std::int64_t v = read32(word);
        if (p) std::memcpy(p, &v, 8);
        break;
    }
    case conv::dbl: {
        const double v = strto_sd(word);
        if (p) std::memcpy(p, &v, 8);
        break;
    }
    case conv::flt: {
        const float v = strto_sf(word);
        if (p) std::memcpy(p, &v, 4);
        break;
    }
    case conv::chr:
        if (p) *static_cast<char*>(p) = word[0];
        break;
    case conv::txt:
        if (p && out.size() > 0) strncpyz(static_cast<char*>(p), word, out.size());
        break;
    case conv::pass: {
        const std::int32_t zero = 0;
        if (p) std::memcpy(p, &zero, 4);
        break;
    }
    case conv::none:
    case conv::bad: break;
    }
}

}  // namespace

int cchartbase::scanargs(const char* const* words, int first, int count, const char* types,
                         const chartout* outs, int nouts) noexcept {
    if (!types) return 0;
    int at = first;
    int taken = 0;
    for (const char* t = types;;) {
        while (*t == ' ' || *t == '\t') ++t;
        if (!*t) break;
        const char a = t[0], b = t[1];
        if (!b) break;  // half a code: unknown
        t += 2;
        const codeinfo info = lookup(a, b);
        if (info.how == conv::bad) break;
        if (taken >= nouts || !outs) {
            dlog("chart scan: code \"%c%c\" has no output", a, b);
            break;
        }
        const chartout& out = outs[taken++];
        // The typed outputs mend the untyped list of old: a code never
        // writes another width than its output holds.
        if (out.what() != chartout::any && info.needs != chartout::any && out.what() != info.needs) {
            dlog("chart scan: code \"%c%c\" does not fit output %d", a, b, taken - 1);
            break;
        }
        if (info.how == conv::none) continue;  // the word stays for the next code
        const char* word = "";
        if (words && at >= first && at < count && words[at]) word = words[at];
        ++at;
        store(info.how, word, out);
    }
    return 0;
}

// ---- the scanner of each command --------------------------------------------

#define MXC_OUT_si(name, ...) chartout(&a.name)
#define MXC_OUT_ul(name, ...) chartout(&a.name)
#define MXC_OUT_sd(name, ...) chartout(&a.name)
#define MXC_OUT_st(name, size) chartout(a.name.s, size)
#define MXC_OUT(kind, name, ...) , MXC_OUT_##kind(name, __VA_ARGS__)
#define X(k, keyword, types, result, fwd, args)                                                      \
    int cchartbase::scan_##keyword(const char* const* words, int first, int count, const char* ts,   \
                                   chartargs::keyword##_args& a) noexcept {                          \
        (void)a;                                                                                     \
        return scanargs(words, first, count, ts, {MXC_TAIL(0 MXC_EACH(MXC_OUT, MXC_UNPAREN args))}); \
    }
MX_CHART_COMMANDS(X)
#undef X
