#pragma once
// Key-value nodes ckv::nk_t: small read-only records that bind a name to a
// constant (a directory of further nodes, a signed or unsigned 32-bit
// integer, a double, a data or code address, or a text). Nodes live in
// arrays in static data and form a tree: each node says through `es` where
// its next sibling starts, and a directory points at its child array.
//
// Layout on this 64-bit build (all records little-endian, naturally
// aligned): a 16-byte header
//     id (8, the name; null only in an end marker), il (int16, the name's
//     length; -1 or 0 in an end marker), es (int16, the stride to the next
//     sibling), fl (int32, the live and kind bits)
// followed by the payload of the kind:
//     DIR  child array address (8), slot count (4), child count (4) -> 32
//     KSN  int32 -> 24     KUN  uint32 -> 24     KPD  address -> 24
//     KSR  double -> 24    KPC  address, result type text, argument
//                               type text -> 40
//     KST  the text view ckv::vst_t (16 bytes) lies in FRONT of the header,
//          so a KST record starts 16 bytes before its node -> 32
// The 32-bit build of the same records had a 12-byte header and strides of
// 16 (KSN, KUN, KPD) and 24 (the others); `es`, the NK_STRIDE_* constants
// and the size functions below report this build's figures.
//
// An end marker closes a child array: null id, il -1 (or 0), es the array's
// stride and the live bit clear (a kind bit may be set). The walk never
// visits it, since it counts children.
//
// Nothing here allocates or throws.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "values/conv.h"
#include "values/kvtypes.h"

namespace ckv {

// Bits of nk_t::fl.
inline constexpr std::int32_t NKF_LIVE = 0x1;  // "E" when set, "D" when clear
inline constexpr std::int32_t NKF_DIR = 0x4;
inline constexpr std::int32_t NKF_KSN = 0x8;
inline constexpr std::int32_t NKF_KUN = 0x10;
inline constexpr std::int32_t NKF_KSR = 0x20;
inline constexpr std::int32_t NKF_KPD = 0x40;
inline constexpr std::int32_t NKF_KPC = 0x80;
inline constexpr std::int32_t NKF_KST = 0x100;

struct nk_t;
struct nk_dir;
struct nk_sn;
struct nk_un;
struct nk_sr;
struct nk_pd;
struct nk_pc;
struct nk_st;

namespace detail {
// The number a node converts from: none (k 0), an integer (k 1, already
// sign- or zero-extended to 64 bits) or a double (k 2).
struct nknum {
    int k;
    std::int64_t i;
    double d;
};

// The number brought to a C type: integers and pointers are cut to their
// width (a double first truncated toward zero through 64 bits), reals are
// exact for integers and rounded for sf.
template <class T>
inline T nkto(const nknum& v) noexcept {
    if constexpr (std::is_floating_point_v<T>) {
        return v.k == 2 ? static_cast<T>(v.d) : static_cast<T>(v.i);
    } else {
        const std::int64_t x = v.k == 2 ? conv::trunc64(v.d) : v.i;
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(static_cast<std::uintptr_t>(x));
        else
            return static_cast<T>(x);
    }
}

// 1 and the converted value, or 0 and the default; out may be null.
template <class T>
inline int nkget(const nknum& v, T* out, T def) noexcept {
    const T r = v.k ? nkto<T>(v) : def;
    if (out) *out = r;
    return v.k ? 1 : 0;
}
}  // namespace detail

// The five accessor forms of one C type tag, over a member nkv() that
// gives the node's number:
//   get<T>d(out, def) -> 1 and the value, or 0 and the default
//   get<T>(out)       -> as get<T>d with default 0
//   get<T>x(out, def) -> 0 and the value, or -1 and the default
//   <T>d(def)         -> the value or the default
//   <T>()             -> the value or 0
// Names made by CKV_NK_ACC over CKV_NK_ACCESSORS:
//   getscd getssd getsid getsld getsLd getucd getusd getuid getuld getuLd getsfd getsdd getsqd
//   getpdd getpcd getsc getss getsi getsl getsL getuc getus getui getul getuL getsf getsd getsq
//   getpd getpc getscx getssx getsix getslx getsLx getucx getusx getuix getulx getuLx getsfx getsdx
//   getsqx getpdx getpcx scd ssd sid sld sLd ucd usd uid uld uLd sfd sdd sqd pdd pcd sc ss si sl sL
//   uc us ui ul uL sf sd sq pd pc
#define CKV_NK_ACC(T)                                                                                     \
    int get##T##d(T##_t* out, T##_t def) const noexcept { return detail::nkget<T##_t>(nkv(), out, def); } \
    int get##T(T##_t* out) const noexcept { return detail::nkget<T##_t>(nkv(), out, T##_t{}); }           \
    int get##T##x(T##_t* out, T##_t def) const noexcept {                                                 \
        return detail::nkget<T##_t>(nkv(), out, def) ? 0 : -1;                                            \
    }                                                                                                     \
    T##_t T##d(T##_t def) const noexcept {                                                                \
        T##_t r{};                                                                                        \
        detail::nkget<T##_t>(nkv(), &r, def);                                                             \
        return r;                                                                                         \
    }                                                                                                     \
    T##_t T() const noexcept { return T##d(T##_t{}); }

#define CKV_NK_ACCESSORS \
    CKV_NK_ACC(sc)       \
    CKV_NK_ACC(ss)       \
    CKV_NK_ACC(si)       \
    CKV_NK_ACC(sl)       \
    CKV_NK_ACC(sL)       \
    CKV_NK_ACC(uc)       \
    CKV_NK_ACC(us)       \
    CKV_NK_ACC(ui)       \
    CKV_NK_ACC(ul)       \
    CKV_NK_ACC(uL)       \
    CKV_NK_ACC(sf)       \
    CKV_NK_ACC(sd)       \
    CKV_NK_ACC(sq)       \
    CKV_NK_ACC(pd)       \
    CKV_NK_ACC(pc)

// The node header.
struct nk_t {
    const char* id;
    std::int16_t il;
    std::int16_t es;
    std::int32_t fl;

    // ---- kind tests and views ------------------------------------------
    // is<K>: 1 when the kind bit is set. as<K>: the view (for KST the
    // record start, in front of this header) when the bit is set, else
    // null; also stored through out when one is given. get<K>: 1 and the
    // view through out when the bit is set, else 0 and out left alone.
    int isdir() const noexcept { return (fl & NKF_DIR) != 0; }
    int isksn() const noexcept { return (fl & NKF_KSN) != 0; }
    int iskun() const noexcept { return (fl & NKF_KUN) != 0; }
    int isksr() const noexcept { return (fl & NKF_KSR) != 0; }
    int iskpd() const noexcept { return (fl & NKF_KPD) != 0; }
    int iskpc() const noexcept { return (fl & NKF_KPC) != 0; }
    int iskst() const noexcept { return (fl & NKF_KST) != 0; }
    int islive() const noexcept { return (fl & NKF_LIVE) != 0; }

    const nk_dir* asdir(const nk_dir** out = nullptr) const noexcept;
    const nk_sn* asksn(const nk_sn** out = nullptr) const noexcept;
    const nk_un* askun(const nk_un** out = nullptr) const noexcept;
    const nk_sr* asksr(const nk_sr** out = nullptr) const noexcept;
    const nk_pd* askpd(const nk_pd** out = nullptr) const noexcept;
    const nk_pc* askpc(const nk_pc** out = nullptr) const noexcept;
    const nk_st* askst(const nk_st** out = nullptr) const noexcept;

    int getdir(const nk_dir** out) const noexcept;
    int getksn(const nk_sn** out) const noexcept;
    int getkun(const nk_un** out) const noexcept;
    int getksr(const nk_sr** out) const noexcept;
    int getkpd(const nk_pd** out) const noexcept;
    int getkpc(const nk_pc** out) const noexcept;
    int getkst(const nk_st** out) const noexcept;

    // ---- sizes -------------------------------------------------------------
    // The bytes the node needs with its name: the kind's stride plus the
    // name's length plus 1 when the name is set; KST adds (length + 1) x
    // width of its text.
    int sizedir() const noexcept;
    int sizeksn() const noexcept;
    int sizekun() const noexcept;
    int sizeksr() const noexcept;
    int sizekpd() const noexcept;
    int sizekpc() const noexcept;
    int sizekst() const noexcept;
    // By the first kind bit set in the order DIR, KSN or KUN, KSR, KPD, KPC,
    // KST; the header size when none is.
    int size() const noexcept;

    // ---- stepping by the signed stride es ----------------------------------
    const nk_t* next() const noexcept { return nth(1); }
    const nk_t* prev() const noexcept { return nthback(1); }
    const nk_t* nth(int i) const noexcept {
        return reinterpret_cast<const nk_t*>(reinterpret_cast<const char*>(this) +
                                             static_cast<std::ptrdiff_t>(i) * es);
    }
    const nk_t* nthback(int i) const noexcept {
        return reinterpret_cast<const nk_t*>(reinterpret_cast<const char*>(this) -
                                             static_cast<std::ptrdiff_t>(i) * es);
    }

    // ---- texts (see nkflags, nkvis, nkvisval) ------------------------------
    char* visflags(char* buf, int size) const noexcept;
    char* vis(char* buf, int size) const noexcept;
    char* visval(char* buf, int size) const noexcept;
    char* visdir(char* buf, int size) const noexcept;
    char* visksn(char* buf, int size) const noexcept;
    char* viskun(char* buf, int size) const noexcept;
    char* visksr(char* buf, int size) const noexcept;
    char* viskpd(char* buf, int size) const noexcept;
    char* viskpc(char* buf, int size) const noexcept;
    char* viskst(char* buf, int size) const noexcept;

    // ---- typed accessors, by the kind bits at run time ----------------------
    // A DIR node (whatever else is set) converts to nothing; then KSN, KUN,
    // KSR in that order; KPD, KPC and KST convert to nothing.
    detail::nknum nkv() const noexcept;
    CKV_NK_ACCESSORS
};
static_assert(sizeof(nk_t) == 16 && std::is_standard_layout_v<nk_t>);

// ---- the views: one per kind, each over the same record ---------------------
// The header is the first member (the KST view has its text view in front),
// so a view and its node convert both ways; node() gives the node.

struct nk_dir {
    nk_t h;
    const nk_t* child;   // the first child, or null
    std::int32_t slots;  // slots of the child array (children + end marker)
    std::int32_t count;  // children (what the walk visits)
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {0, 0, 0.0}; }
    CKV_NK_ACCESSORS
};

struct nk_sn {
    nk_t h;
    std::int32_t vsn;
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {1, vsn, 0.0}; }
    CKV_NK_ACCESSORS
};

struct nk_un {
    nk_t h;
    std::uint32_t vun;
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {1, static_cast<std::int64_t>(vun), 0.0}; }
    CKV_NK_ACCESSORS
};

struct nk_sr {
    nk_t h;
    double vsr;
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {2, 0, vsr}; }
    CKV_NK_ACCESSORS
};

struct nk_pd {
    nk_t h;
    const void* vpd;
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {0, 0, 0.0}; }
    CKV_NK_ACCESSORS
};

struct nk_pc {
    nk_t h;
    vpc_t vpc;
    const char* rtype;  // the result's C type tag, e.g. "sd"
    const char* atype;  // the arguments' C type tags
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {0, 0, 0.0}; }
    CKV_NK_ACCESSORS
};

struct nk_st {
    vst_t vst;  // the text, in front of the header
    nk_t h;
    const nk_t* node() const noexcept { return &h; }
    operator const nk_t*() const noexcept { return &h; }
    detail::nknum nkv() const noexcept { return {0, 0, 0.0}; }
    CKV_NK_ACCESSORS
};

static_assert(std::is_standard_layout_v<nk_dir> && offsetof(nk_dir, h) == 0);
static_assert(std::is_standard_layout_v<nk_st> && offsetof(nk_st, h) == sizeof(vst_t));

// Strides of this build (the `es` of each kind's arrays).
inline constexpr int NK_HEADER = static_cast<int>(sizeof(nk_t));
inline constexpr int NK_STRIDE_DIR = static_cast<int>(sizeof(nk_dir));
inline constexpr int NK_STRIDE_KSN = static_cast<int>(sizeof(nk_sn));
inline constexpr int NK_STRIDE_KUN = static_cast<int>(sizeof(nk_un));
inline constexpr int NK_STRIDE_KSR = static_cast<int>(sizeof(nk_sr));
inline constexpr int NK_STRIDE_KPD = static_cast<int>(sizeof(nk_pd));
inline constexpr int NK_STRIDE_KPC = static_cast<int>(sizeof(nk_pc));
inline constexpr int NK_STRIDE_KST = static_cast<int>(sizeof(nk_st));
// Offset of a KST node's header from its record start.
inline constexpr int NK_KST_FRONT = static_cast<int>(offsetof(nk_st, h));

#undef CKV_NK_ACC
#undef CKV_NK_ACCESSORS

// ---- null-safe free forms ------------------------------------------------
// nk_present: 1 when the node is not null. nk_is<K>: the kind test, 0 for a
// null node. nk_as<K>(out, node) -> 1 or 0 with the view through out (out
// left alone on 0; may be null); nk_as<K>p(out, node) -> the view or null,
// also stored through out when given; nk_as<K>(node) -> the view or null.
inline int nk_present(const nk_t* n) noexcept { return n != nullptr; }

// Names made by CKV_NK_FREE:
//   nk_isdir nk_isksn nk_iskun nk_isksr nk_iskpd nk_iskpc nk_iskst nk_asdir nk_asksn nk_askun
//   nk_asksr nk_askpd nk_askpc nk_askst nk_asdirp nk_asksnp nk_askunp nk_asksrp nk_askpdp nk_askpcp
//   nk_askstp
#define CKV_NK_FREE(K, V)                                                                         \
    inline int nk_is##K(const nk_t* n) noexcept { return n ? n->is##K() : 0; }                    \
    inline int nk_as##K(const V** out, const nk_t* n) noexcept { return n ? n->get##K(out) : 0; } \
    inline const V* nk_as##K##p(const V** out, const nk_t* n) noexcept {                          \
        if (!n) {                                                                                 \
            if (out) *out = nullptr;                                                              \
            return nullptr;                                                                       \
        }                                                                                         \
        return n->as##K(out);                                                                     \
    }                                                                                             \
    inline const V* nk_as##K(const nk_t* n) noexcept { return n ? n->as##K() : nullptr; }

CKV_NK_FREE(dir, nk_dir)
CKV_NK_FREE(ksn, nk_sn)
CKV_NK_FREE(kun, nk_un)
CKV_NK_FREE(ksr, nk_sr)
CKV_NK_FREE(kpd, nk_pd)
CKV_NK_FREE(kpc, nk_pc)
CKV_NK_FREE(kst, nk_st)
#undef CKV_NK_FREE

// ---- texts -----------------------------------------------------------------
// Each writes into buf from its start (at most size-1 characters, always
// terminated; nothing for a size below 1) and returns buf.

// The flag word: "E" or "D" for the live bit, then the kind names present in
// the order DIR, KSN, KUN, KSR, KPD, KPC, KST (the first after ":", later
// ones after "|"), then any unknown bits as "|0x%X". 5 -> "E:DIR",
// 0x209 -> "E:KSN|0x200", 0 -> "D". NK_FLAGSTEXT bytes always suffice.
inline constexpr int NK_FLAGSTEXT = 48;
char* nkflags(char* buf, int size, std::int32_t flags) noexcept;
// "{ id %s, il %d, es %d, fl %s }" ("null" for a null id); "null" for a
// null node.
char* nkvis(char* buf, int size, const nk_t* n) noexcept;
// The payload's text by the first kind bit (DIR, KSN, KUN, KSR, KPD, KPC,
// KST): DIR "%s:%d/%d" ("@" or "null", children, slots); KSN "%d"; KUN
// "%X"; KSR "%lf"; KPD "%llX" (the address as a signed number); KPC
// "%llX:%s:%s" (the address, the result and argument type texts, "null"
// when absent); KST "%s:%d:%d:" ("@" or "null", length, width) followed by
// the length x width bytes as blank-separated upper-case hex. No kind bit
// (or a null node) gives "".
char* nkvisval(char* buf, int size, const nk_t* n) noexcept;

template <int N>
inline char* nkflags(char (&buf)[N], std::int32_t flags) noexcept {
    return nkflags(buf, N, flags);
}
template <int N>
inline char* nkvis(char (&buf)[N], const nk_t* n) noexcept {
    return nkvis(buf, N, n);
}
template <int N>
inline char* nkvisval(char (&buf)[N], const nk_t* n) noexcept {
    return nkvisval(buf, N, n);
}

// ---- walk and search ----------------------------------------------------------
// Callback of the walk: (user data, node, depth, phase, value) -> value.
// Phase 0: entering a list (node = its first node); 1: one call per node;
// 2: leaving the list.
using nkwalk_cb = int (*)(void* u, const nk_t* node, int depth, int phase, int v);

// Walks the n nodes of the list starting at f and, below them, the children
// of their live directories: phase 0, phase 1 for each node while the value
// equals k, phase 2 always; then (unless m >= 0 and d + 1 >= m) the live
// directories are entered in list order while the value equals k. Each list
// is visited completely before any of its directories. Returns the last
// value. A null callback does nothing and returns k.
int nkwalk(const nk_t* f, int n, int d, int m, nkwalk_cb c, void* u, int k) noexcept;

// Finds the first node, in walk order from root (the root itself first),
// whose name begins text as a whole word (the character after it is not a
// letter, digit or "_"). Mode 0 compares exactly, any other mode ignores
// ASCII case. Returns 1 with the node, else 0 with null. nkfindx also gives
// the end: after the matched name, or on failure after the longest name
// that began text as the start of a longer word (else text itself). Either
// out-pointer may be null.
//
// Trees with a registered index (the named-constant tree) are answered from
// the index, which gives exactly the walk's answers; nkfindwalk always walks.
int nkfind(const nk_t** found, const nk_t* root, const char* text, int mode) noexcept;
int nkfindx(const nk_t** found, const nk_t* root, const char* text, const char** end, int mode) noexcept;
int nkfindwalk(const nk_t** found, const nk_t* root, const char* text, const char** end, int mode) noexcept;

// An accelerator for one tree: answers as nkfindwalk for that root. Set by
// the module that owns the tree; null (the default) means walk.
using nkfind_accel_t = int (*)(const nk_t** found, const nk_t* root, const char* text, const char** end,
                               int mode) noexcept;
void nksetaccel(const nk_t* root, nkfind_accel_t f) noexcept;

}  // namespace ckv
