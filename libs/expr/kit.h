#pragma once
// The name tree of built-in kits: named records under the root directory
// "evk-root", searched by the compiler and the assembler, called through by
// the machine.
//
// Every record begins with the head cbr {id, fl, es}; es is the size of the
// whole record and the step from one sibling's head to the next. A vrf
// record holds its function fields before the head, and every address of a
// record (in lists, search results and compiled code) is its head's.
// A directory's first maxdir children are in use; a slot after them (where
// dimdir > maxdir) is an end marker: null id, the kind bit without the
// in-use bit.
//
// The root has 19 slots, 18 in use: "evk-array", "evk-core", "evk-ctrl",
// "evk-math", "evk-stdio", "evk-swatch", "evk-string", "evk-00" ...
// "evk-09", "evk-main". Each slot directory has one child, the kit's top
// directory (an empty unnamed directory until a kit is installed).
// Kits are installed with kitinstall before the first compile; kitseal
// (called by the first root search) makes the tree read-only.
#include <cstddef>
#include <cstdint>

#include "expr/cex.h"
#include "values/kv.h"

namespace cev {

// Kind bits of fl; 0x1 marks a record in use.
inline constexpr std::uint32_t CBR_USED = 0x1;
inline constexpr std::uint32_t CBR_DIR = 0x4;
inline constexpr std::uint32_t CBR_KSN = 0x8;
inline constexpr std::uint32_t CBR_KSR = 0x10;
inline constexpr std::uint32_t CBR_KPD = 0x20;
inline constexpr std::uint32_t CBR_KPC = 0x40;
inline constexpr std::uint32_t CBR_KST = 0x80;
inline constexpr std::uint32_t CBR_KKV = 0x100;
inline constexpr std::uint32_t CBR_KLH = 0x200;
inline constexpr std::uint32_t CBR_VRF = 0x400;
inline constexpr std::uint32_t CBR_XPU = 0x800;
inline constexpr std::uint32_t CBR_OTC = 0x1000;

struct cbr {
    const char* id;    // name; "" for an unnamed directory, null in an end marker
    std::uint32_t fl;  // kind bit | CBR_USED
    std::int32_t es;   // size of the whole record
};
using kitrec_t = cbr;

struct kitdir_t {
    cbr h;
    cbr* dir;             // head of the first child
    std::int32_t dimdir;  // child slots (in use plus end marker)
    std::int32_t maxdir;  // children in use
};
struct kitksn_t {
    cbr h;
    std::int32_t sn;
};
struct kitksr_t {
    cbr h;
    double sr;
};
struct kitkpd_t {
    cbr h;
    void* pd;
};
struct kitkpc_t {
    cbr h;
    ckv::vpc_t pc;
};
struct kitkst_t {
    cbr h;
    const void* b;   // characters
    std::int32_t l;  // length in characters
    std::int32_t e;  // character width
};
struct kitkkv_t {
    cbr h;
    ckv::kv_t* kv;
};
struct kitklh_t {
    cbr h;
    std::int32_t lo;  // a name followed by digits n stands for lo + n while below hi
    std::int32_t hi;
};
struct kitvrf_t {
    vrffn vrf;
    const char* sfoe;   // argument spec
    std::int32_t padd;  // fixed scratch slots
    std::int32_t pmul;  // scratch slots per argument
    cbr h;
};
struct kitxpu_t {
    cbr h;
    void* xpu0;
    void* xpu2;
    char x;
    std::int32_t padd;
};
struct kitotc_t {
    cbr h;
    void* otc;
    std::int32_t lref;
};

// Record views of a head (the caller knows the kind).
template <class R>
inline R* kitrec(const cbr* h) noexcept {
    return reinterpret_cast<R*>(const_cast<cbr*>(h));
}
inline kitvrf_t* kitvrf(const cbr* h) noexcept {
    auto* b = reinterpret_cast<unsigned char*>(const_cast<cbr*>(h));
    return reinterpret_cast<kitvrf_t*>(b - offsetof(kitvrf_t, h));
}
inline int cbrisdir(const cbr* h) noexcept { return h && (h->fl & CBR_DIR) != 0; }
inline cbr* cbrnext(const cbr* h, int step) noexcept {
    return reinterpret_cast<cbr*>(reinterpret_cast<unsigned char*>(const_cast<cbr*>(h)) +
                                  static_cast<std::ptrdiff_t>(step) * h->es);
}

// ---- walk and search ------------------------------------------------------------
// Walk events.
inline constexpr int CBR_BEGIN = 10;
inline constexpr int CBR_VISIT = 0;
inline constexpr int CBR_AFTER = 2;
inline constexpr int CBR_END = 12;
// (handler, start node, node, depth, sequence, event, accumulator) -> accumulator.
using cbrwalkfn = int (*)(void* handler, cbr* start, cbr* node, int depth, int seq, int event, int acc);
// Pre-order walk: event 10 for the start, then per node event 0; while the
// accumulator is 0 a directory's children (mode 2: last to first, sequence
// 1, 2, ...; else first to last from 0); event 2 after them; event 12 at
// the end. A non-zero accumulator ends the walk (the event-2 calls still
// happen on the way up). Returns the last accumulator.
int cbrwalk(cbrwalkfn fn, void* handler, cbr* node, int mode) noexcept;
// Nodes named `name` (byte for byte) below and including node: at most max
// stored (max < 1 counts as 1), every hit counted; out and count may be
// null. 1 when the count is above 0, else 0.
int cbrfind(cbr* node, cbr** out, int* count, int max, const char* name, int mode) noexcept;
int cbrfindone(cbr* node, cbr** out, const char* name, int mode) noexcept;

// ---- the root -----------------------------------------------------------------------
inline constexpr int kKitSlots = 18;
// The root directory "evk-root".
cbr* kitroot() noexcept;
// The slot number (1-18) of a slot name, or -1.
int kitslot(const char* name) noexcept;
// Hangs a kit's top directory (null: the empty directory) into slot 1-18;
// the previous top through old when given. 0, or -1 for a bad slot or a
// sealed tree.
int kitinstall(int slot, cbr* top, cbr** old = nullptr) noexcept;
// A number that changes with every kitinstall that succeeds, so that a
// cache of the tree's answers can tell cheaply when to look again.
unsigned kitgeneration() noexcept;
// Makes the tree read-only; kitinstall refuses afterwards.
void kitseal() noexcept;
int kitsealed() noexcept;
// Test hook: allows kitinstall again.
void kitunseal() noexcept;
// The language's lookup: the root searched with mode 2 and max 1 (seals
// the tree); the head or null.
cbr* kitfind(const char* name) noexcept;

// ---- start-up tables of the library kits ----------------------------------------
// "L-stdiopd": "stdin", "stdout", "stderr" with the C library's streams,
// then the end marker (4 records, 3 in use).
kitkpd_t* kitstdiopd() noexcept;
// "L-corekv": "NAV", "NUL", "ERR", "NULPD", "NULPC" over static values,
// then the end marker (6 records, 5 in use).
kitkkv_t* kitcorekv() noexcept;

}  // namespace cev
