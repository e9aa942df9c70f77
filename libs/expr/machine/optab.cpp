// The opcode table, its lookups and the operand-kind names.
#include "expr/optab.h"

#include <cstring>
#include <string_view>

#include "expr/cex.h"
#include "textutil/strings.h"

namespace cev {

namespace {

#define MX_EV_KINDS(num, name, vl, un, nf, ni, no, ...) \
    constexpr std::int32_t kinds_##name[] = {ML_mop __VA_OPT__(, ) __VA_ARGS__, ML_end};
MX_EV_OPS(MX_EV_KINDS)
#undef MX_EV_KINDS

constexpr std::int32_t kEndKinds[] = {ML_end};

}  // namespace

// Every entry is bound to its handler at compile time (constant
// initialisation), so the table is complete before any static constructor
// could run a program.
#define MX_EV_ENTRY(num, name, vl, un, nf, ni, no, ...)                          \
    {num,                                                                        \
     &cex::x_##name,                                                             \
     static_cast<std::int32_t>(sizeof(#name) - 1),                               \
     #name,                                                                      \
     vl,                                                                         \
     un,                                                                         \
     nf,                                                                         \
     ni,                                                                         \
     no,                                                                         \
     kinds_##name,                                                               \
     static_cast<std::int16_t>(sizeof(kinds_##name) / sizeof(std::int32_t) - 1), \
     num},
constinit const opent_t optab[kOpCount + 1] = {
    MX_EV_OPS(MX_EV_ENTRY){-1, nullptr, -1, nullptr, 0, 0, 0, 0, 0, kEndKinds, 0, -1},
};
#undef MX_EV_ENTRY

namespace {

// The mnemonic index. A mnemonic is a run of letters, digits and '_', and
// the whole-word rule says the character after it is none of those, so the
// only mnemonic that can match a text is the one equal to the text's
// leading word. Mnemonics are unique (checked below), so the probe order
// never decides between two candidates, and the lookup only has to find
// the entry with that word: the candidates are grouped by (first
// character, length) at compile time, and each group holds one or two
// entries.
#define MX_EV_NAME(num, name, ...) std::string_view(#name),
constexpr std::string_view kOpNames[kOpCount] = {MX_EV_OPS(MX_EV_NAME)};
#undef MX_EV_NAME

constexpr int kMaxOpName = [] {
    std::size_t m = 0;
    for (const std::string_view n : kOpNames) m = n.size() > m ? n.size() : m;
    return static_cast<int>(m);
}();

constexpr bool wordchar(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr bool namesvalid() {
    for (int i = 0; i < kOpCount; ++i) {
        if (kOpNames[i].empty()) return false;
        for (const char c : kOpNames[i])
            if (!wordchar(c)) return false;
        for (int j = 0; j < i; ++j)
            if (kOpNames[i] == kOpNames[j]) return false;
    }
    return true;
}
static_assert(namesvalid(), "mnemonics must be unique words");

struct opindex_t {
    // Group of (first character, length): entries [from, from + n) of ops.
    std::uint8_t from[128][kMaxOpName + 1] = {};
    std::uint8_t n[128][kMaxOpName + 1] = {};
    std::uint8_t ops[kOpCount] = {};
};

constexpr opindex_t buildindex() {
    opindex_t x;
    int k = 0;
    for (int c = 0; c < 128; ++c)
        for (int len = 1; len <= kMaxOpName; ++len) {
            x.from[c][len] = static_cast<std::uint8_t>(k);
            for (int op = 0; op < kOpCount; ++op)
                if (static_cast<int>(kOpNames[op].size()) == len && kOpNames[op][0] == static_cast<char>(c))
                    x.ops[k++] = static_cast<std::uint8_t>(op);
            x.n[c][len] = static_cast<std::uint8_t>(k - x.from[c][len]);
        }
    return x;
}
constexpr opindex_t kOpIndex = buildindex();

}  // namespace

int opfind(const char* text) noexcept {
    if (!text) return -1;
    // The leading word; one character past the longest mnemonic is enough
    // to know that no mnemonic can match.
    int len = 0;
    while (len <= kMaxOpName && wordchar(text[len])) ++len;
    if (len == 0 || len > kMaxOpName) return -1;
    const auto c = static_cast<unsigned char>(text[0]);
    const int from = kOpIndex.from[c][len];
    const int to = from + kOpIndex.n[c][len];
    for (int i = from; i < to; ++i) {
        const int op = kOpIndex.ops[i];
        // A few characters: compared here rather than through a call.
        const char* name = kOpNames[op].data();
        int k = 1;  // the first character chose the group
        while (k < len && text[k] == name[k]) ++k;
        if (k == len) return op;
    }
    return -1;
}

int mlunits(int kind) noexcept {
    switch (kind) {
    case ML_sc:
    case ML_ss: return 1;
    case ML_si:
    case ML_sl:
    case ML_sf:
    case ML_da:
    case ML_j0:
    case ML_j1:
    case ML_j2:
    case ML_j3:
    case ML_j4:
    case ML_msj: return 2;
    case ML_sL:
    case ML_sd:
    case ML_sq: return 4;
    case ML_pd:
    case ML_pc:
    case ML_cbr: return kAddrUnits;
    case ML_nn: return 6;
    default: return 0;
    }
}

const char* mlkindname(int kind) noexcept {
    static const char* const kNames[] = {"ML_nil", "ML_mop", "ML_sc",  "ML_ss",  "ML_si", "ML_sl", "ML_sL",
                                         "ML_sf",  "ML_sd",  "ML_sq",  "ML_pd",  "ML_pc", "ML_da", "ML_st",
                                         "ML_su",  "ML_sw",  "ML_mb",  "ML_nn",  "ML_j0", "ML_j1", "ML_j2",
                                         "ML_j3",  "ML_j4",  "ML_msj", "ML_cbr", "ML_end"};
    return kind >= 0 && kind <= ML_end ? kNames[kind] : "ML_?";
}

char* mlkindsvis(char* buf, int size, const std::int32_t* kinds) noexcept {
    if (!buf || size <= 0) return buf;
    if (!kinds) {
        strncpyl(buf, "null", size);
        return buf;
    }
    int n = 0;
    buf[0] = '\0';
    for (int i = 0; kinds[i] != ML_end && i < 16; ++i) {
        const char* name = mlkindname(kinds[i]);
        if (name[2] == '_') name += 3;
        const int len = static_cast<int>(std::strlen(name));
        if (n + (i ? 1 : 0) + len >= size) break;
        if (i) buf[n++] = ' ';
        std::memcpy(buf + n, name, static_cast<std::size_t>(len));
        n += len;
        buf[n] = '\0';
    }
    return buf;
}

int oplength(const unit_t* code, int avail) noexcept {
    if (!code || avail < 1) return -1;
    const opent_t* e = opentry(code[0]);
    if (e->varlen) {
        if (avail < 3) return -1;
        const std::int32_t n = rd32(code + 1);
        if (n < 0 || n > avail - 3) return -1;
        return 3 + n;
    }
    if (1 + e->units > avail) return -1;
    return 1 + e->units;
}

}  // namespace cev
