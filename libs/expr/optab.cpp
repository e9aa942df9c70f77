// The opcode table, its lookups and the operand-kind names.
#include "expr/optab.h"

#include <cstring>

#include "expr/cex.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace cev {

namespace {

// Expands the opcode list twice, first into one kind array per opcode and then into the constant
// table whose entries point at those arrays. Mnemonic lookup and instruction sizing read that
// table, while the kind helpers work from the kind number alone. Nothing here changes after
// start-up, so the calls need no order.
#define MX_EV_KINDS(num, name, vl, un, nf, ni, no, ...) \
    constexpr std::int32_t kinds_##name[] = {ML_mop __VA_OPT__(, ) __VA_ARGS__, ML_end};
// An opcode without operands still gets {ML_mop, ML_end}, which makes its nkinds 1.
MX_EV_OPS(MX_EV_KINDS)
#undef MX_EV_KINDS

constexpr std::int32_t kEndKinds[] = {ML_end};

}  // namespace

// Every entry is bound to its handler at compile time (constant
// initialisation), so the table is complete before any static constructor
// could run a program.
#define MX_EV_ENTRY(num, name, vl, un, nf, ni, no, ...)                                   \
    {num,                                                                                 \
     &cex::x_##name,                                                                      \
     static_cast<std::int32_t>(sizeof(#name) - 1),                                       \
     #name,                                                                               \
     vl,                                                                                  \
     un,                                                                                  \
     nf,                                                                                  \
     ni,                                                                                  \
     no,                                                                                  \
     kinds_##name,                                                                        \
     static_cast<std::int16_t>(sizeof(kinds_##name) / sizeof(std::int32_t) - 1),         \
     num},
// opentry indexes by opcode number, so the list must stay in opcode order with the terminator
// last.
constinit const opent_t optab[kOpCount + 1] = {
    MX_EV_OPS(MX_EV_ENTRY){-1, nullptr, -1, nullptr, 0, 0, 0, 0, 0, kEndKinds, 0, -1},
};
#undef MX_EV_ENTRY

int opfind(const char* text) noexcept {
    if (!text) return -1;
    for (int i = 0; i < kOpCount; ++i) {
        const opent_t& e = optab[optab[i].order];
        // A full match proves the text has opnamelen characters, so reading the one after them
        // stays within the string or its final null.
        if (std::strncmp(text, e.opname, static_cast<std::size_t>(e.opnamelen)) != 0) continue;
        const char next = text[e.opnamelen];
        // Rejects a mnemonic that is only a prefix: "vrf0" matches vrf first, but the '0' sends
        // the search on to vrf0.
        if (tu::isalnum(next) || next == '_') continue;
        return e.opnum;
    }
    return -1;
}

// For ML_j1 to ML_j4 the 2 units cover the offset alone, not the int32s after it.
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
    static const char* const kNames[] = {
        "ML_nil", "ML_mop", "ML_sc",  "ML_ss",  "ML_si", "ML_sl", "ML_sL",  "ML_sf",  "ML_sd",
        "ML_sq",  "ML_pd",  "ML_pc",  "ML_da",  "ML_st", "ML_su", "ML_sw",  "ML_mb",  "ML_nn",
        "ML_j0",  "ML_j1",  "ML_j2",  "ML_j3",  "ML_j4", "ML_msj", "ML_cbr", "ML_end"};
    // The names are indexed by kind number, so they must follow the enum order.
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
        // Keeps room for the null and never cuts a name: "mop pd" needs size 7, and size 6 gives
        // "mop".
        if (n + (i ? 1 : 0) + len >= size) break;
        if (i) buf[n++] = ' ';
        std::memcpy(buf + n, name, static_cast<std::size_t>(len));
        n += len;
        buf[n] = '\0';
    }
    return buf;
}

// A unit that is no opcode gets the terminator entry with 0 units and so measures 1, not -1.
int oplength(const unit_t* code, int avail) noexcept {
    if (!code || avail < 1) return -1;
    const opent_t* e = opentry(code[0]);
    if (e->varlen) {
        if (avail < 3) return -1;
        const std::int32_t n = rd32(code + 1);
        // Comparing with avail - 3 avoids overflow in 3 + n. With avail 10, a count of 7 gives 10
        // and a count of 8 gives -1.
        if (n < 0 || n > avail - 3) return -1;
        return 3 + n;
    }
    if (1 + e->units > avail) return -1;
    return 1 + e->units;
}

}  // namespace cev
