#pragma once
// The tagged value ckv::kv_t: a kind, flags and a payload union, kept by
// value (on the stack, inside objects, in arrays), and the value vector
// ckv::cv_t.
//
// Ownership: only ST and MB payloads can be owned (flag KV_FOWNED); an owned
// payload is a counted block of the value memory (cmrf::gmrf), and copies of
// the value share it. Shared blocks are immutable: no function writes into
// an owned block once it is built, which is why sharing is as good as
// duplicating. An unowned text or block belongs to the caller, who keeps it
// alive while the value is used.
//
// Every setter and assignment first resets the value (an owned payload is
// released, otherwise the kind becomes NA) and then stores; a setter that
// fails leaves kind ER. Nothing throws.
#include <cassert>
#include <cstdint>
#include <type_traits>

#include "mem/mrf.h"
#include "values/conv.h"
#include "values/kvtypes.h"

namespace ckv {

namespace cdm {
class cna;
class cnu;
class cer;
class csn;
class csr;
class cpd;
class cpc;
class cda;
class cst;
class cmb;
class cnn;
}  // namespace cdm

// Block hooks over the process's counted-block allocator (cmrf::gmrf); each
// returns -1 at once when no allocator is installed.
// A zero-filled block of count x size bytes with one holder; 0 or -1 (the
// pointer is then null).
int blockalloc(const void** p, int count, int size) noexcept;
// *dst := the source's block with one more holder (a null source block gives
// null and 0); 0 or -1.
int blockshare(const void** dst, const vst_t* src) noexcept;
int blockshare(const void** dst, const vmb_t* src) noexcept;
// One holder less (freed at 0), the pointer set to null; -1 for a null
// pointer or block.
int blockrelease(const void** p) noexcept;

// Tag of the copying memory-block constructor.
struct owncopy_t {
    explicit owncopy_t() = default;
};
inline constexpr owncopy_t owncopy{};

namespace detail {
// The C types of number-pair parts: ss, si (= sl), sL (also a C++ long).
template <class T>
inline constexpr bool pair_int = std::is_same_v<T, short> || std::is_same_v<T, int> ||
                                 std::is_same_v<T, long> || std::is_same_v<T, long long>;
// The fifteen C types of the fillers.
template <class T>
inline constexpr bool ctype =
    std::is_arithmetic_v<T> || std::is_same_v<T, vpd_t> || std::is_same_v<T, vpc_t> || std::is_pointer_v<T>;
}  // namespace detail

class kv_t {
public:
    std::int32_t kind;
    std::int32_t flags;
    payload_t payload;

    // ---- life cycle ---------------------------------------------------------
    kv_t() noexcept { init(); }
    ~kv_t() { fini(); }
    // Copies share an owned block (one more holder); other payloads are
    // copied as they are.
    kv_t(const kv_t& o) noexcept : kind(o.kind), flags(0), payload(o.payload) {
        if ((o.flags & KV_FOWNED) && (o.kind == KV_KST || o.kind == KV_KMB)) holdshared();
    }
    kv_t& operator=(const kv_t& o) noexcept;

    // Kind NA, flags 0, payload zero (on raw storage: owns nothing before).
    kv_t& init() noexcept {
        kind = KV_KNA;
        flags = 0;
        zeropayload();
        return *this;
    }
    // The empty value of a kind; a number outside 1-12 gives ER. Releases
    // nothing (as init).
    kv_t& initkind(int k) noexcept;
    // init followed by setsn_si.
    kv_t& init_si(int v) noexcept {
        init();
        return setsn_si(v);
    }
    kv_t& initpd(const cdm::cpd& o) noexcept;
    kv_t& initpc(const cdm::cpc& o) noexcept;
    void fini() noexcept { clear(); }
    kv_t& clear() noexcept { return release(); }
    // An owned ST or MB block is given back (its pointer becomes null, the
    // owned bit is cleared); the kind becomes NA; length and width stay.
    kv_t& release() noexcept {
        if ((flags & KV_FOWNED) && (kind == KV_KST || kind == KV_KMB)) {
            cmrf::releaseheld(const_cast<void**>(&payload.st.chars));  // st and mb share their layout
            payload.st.chars = nullptr;                                // also when no allocator is installed
            flags &= ~KV_FOWNED;
        }
        kind = KV_KNA;
        return *this;
    }
    int zeropayload() noexcept {
        payload = payload_t{.raw = {}};
        return 0;
    }

    // ---- kind tests -----------------------------------------------------------
    int isna() const noexcept { return kind == KV_KNA; }
    int isnu() const noexcept { return kind == KV_KNU; }
    int iser() const noexcept { return kind == KV_KER; }
    int issn() const noexcept { return kind == KV_KSN; }
    int issr() const noexcept { return kind == KV_KSR; }
    int ispd() const noexcept { return kind == KV_KPD; }
    int ispc() const noexcept { return kind == KV_KPC; }
    int isda() const noexcept { return kind == KV_KDA; }
    int isst() const noexcept { return kind == KV_KST; }
    int ismb() const noexcept { return kind == KV_KMB; }
    int isnn() const noexcept { return kind == KV_KNN; }
    int isnp() const noexcept { return kind == KV_KNP; }
    int isowned() const noexcept { return (flags & KV_FOWNED) != 0; }
    const char* kindname() const noexcept;

    // ---- kind-only setters ------------------------------------------------------
    kv_t& setna() noexcept { return clear(); }
    kv_t& setna2() noexcept { return clear(); }
    kv_t& setnu() noexcept {
        clear();
        kind = KV_KNU;
        return *this;
    }
    kv_t& setnu2() noexcept { return setnu(); }
    kv_t& seter() noexcept {
        clear();
        kind = KV_KER;
        return *this;
    }
    kv_t& seter2() noexcept { return seter(); }

    // ---- scalar setters: set<kind>_<tag> and set<kind>2_<tag> -------------------
    // Into SN and DA: the 32-bit word of the value (conv::word); into PD and
    // PC: a pointer as it is, any other value its word extended by sign; into
    // SR: conv::realset (64-bit integers by their low 32 bits, addresses as
    // unsigned).
    // Names made by MX_KV_SET:
    //   setsn_sc setsn_ss setsn_si setsn_sl setsn_sL setsn_uc setsn_us setsn_ui setsn_ul setsn_uL
    //   setsn_sf setsn_sd setsn_sq setsn_pd setsn_pc setsn2_sc setsn2_ss setsn2_si setsn2_sl
    //   setsn2_sL setsn2_uc setsn2_us setsn2_ui setsn2_ul setsn2_uL setsn2_sf setsn2_sd setsn2_sq
    //   setsn2_pd setsn2_pc setsr_sc setsr_ss setsr_si setsr_sl setsr_sL setsr_uc setsr_us setsr_ui
    //   setsr_ul setsr_uL setsr_sf setsr_sd setsr_sq setsr_pd setsr_pc setsr2_sc setsr2_ss
    //   setsr2_si setsr2_sl setsr2_sL setsr2_uc setsr2_us setsr2_ui setsr2_ul setsr2_uL setsr2_sf
    //   setsr2_sd setsr2_sq setsr2_pd setsr2_pc setpd_sc setpd_ss setpd_si setpd_sl setpd_sL
    //   setpd_uc setpd_us setpd_ui setpd_ul setpd_uL setpd_sf setpd_sd setpd_sq setpd_pd setpd_pc
    //   setpd2_sc setpd2_ss setpd2_si setpd2_sl setpd2_sL setpd2_uc setpd2_us setpd2_ui setpd2_ul
    //   setpd2_uL setpd2_sf setpd2_sd setpd2_sq setpd2_pd setpd2_pc setpc_sc setpc_ss setpc_si
    //   setpc_sl setpc_sL setpc_uc setpc_us setpc_ui setpc_ul setpc_uL setpc_sf setpc_sd setpc_sq
    //   setpc_pd setpc_pc setpc2_sc setpc2_ss setpc2_si setpc2_sl setpc2_sL setpc2_uc setpc2_us
    //   setpc2_ui setpc2_ul setpc2_uL setpc2_sf setpc2_sd setpc2_sq setpc2_pd setpc2_pc setda_sc
    //   setda_ss setda_si setda_sl setda_sL setda_uc setda_us setda_ui setda_ul setda_uL setda_sf
    //   setda_sd setda_sq setda_pd setda_pc setda2_sc setda2_ss setda2_si setda2_sl setda2_sL
    //   setda2_uc setda2_us setda2_ui setda2_ul setda2_uL setda2_sf setda2_sd setda2_sq setda2_pd
    //   setda2_pc
#define MX_KV_SET(tag, T)                                       \
    kv_t& setsn_##tag(T a) noexcept {                           \
        clear();                                                \
        payload.sn = conv::word(a);                             \
        kind = KV_KSN;                                          \
        return *this;                                           \
    }                                                           \
    kv_t& setsn2_##tag(T a) noexcept { return setsn_##tag(a); } \
    kv_t& setsr_##tag(T a) noexcept {                           \
        clear();                                                \
        payload.sr = conv::realset(a);                          \
        kind = KV_KSR;                                          \
        return *this;                                           \
    }                                                           \
    kv_t& setsr2_##tag(T a) noexcept { return setsr_##tag(a); } \
    kv_t& setpd_##tag(T a) noexcept {                           \
        clear();                                                \
        payload.pd = conv::pointer(a);                          \
        kind = KV_KPD;                                          \
        return *this;                                           \
    }                                                           \
    kv_t& setpd2_##tag(T a) noexcept { return setpd_##tag(a); } \
    kv_t& setpc_##tag(T a) noexcept {                           \
        clear();                                                \
        payload.pc = conv::codepointer(a);                      \
        kind = KV_KPC;                                          \
        return *this;                                           \
    }                                                           \
    kv_t& setpc2_##tag(T a) noexcept { return setpc_##tag(a); } \
    kv_t& setda_##tag(T a) noexcept {                           \
        clear();                                                \
        payload.da = conv::word(a);                             \
        kind = KV_KDA;                                          \
        return *this;                                           \
    }                                                           \
    kv_t& setda2_##tag(T a) noexcept { return setda_##tag(a); }

    MX_KV_SET(sc, sc_t)
    MX_KV_SET(ss, ss_t)
    MX_KV_SET(si, si_t)
    MX_KV_SET(sl, sl_t)
    MX_KV_SET(sL, sL_t)
    MX_KV_SET(uc, uc_t)
    MX_KV_SET(us, us_t)
    MX_KV_SET(ui, ui_t)
    MX_KV_SET(ul, ul_t)
    MX_KV_SET(uL, uL_t)
    MX_KV_SET(sf, sf_t)
    MX_KV_SET(sd, sd_t)
    MX_KV_SET(sq, sq_t)
    MX_KV_SET(pd, pd_t)
    MX_KV_SET(pc, pc_t)
#undef MX_KV_SET

    // ---- number pairs (NN) and numbers with pointers (NP) ----------------------
    // first: ss/si/sl extended by sign, sL whole; second: ss extended by
    // sign, sL its low 32 bits.
    // Names made by MX_KV_NN over MX_KV_NN_ROW:
    //   setnn_ssss setnn_sssi setnn_sssl setnn_sssL setnn_siss setnn_sisi setnn_sisl setnn_sisL
    //   setnn_slss setnn_slsi setnn_slsl setnn_slsL setnn_sLss setnn_sLsi setnn_sLsl setnn_sLsL
    //   setnn2_ssss setnn2_sssi setnn2_sssl setnn2_sssL setnn2_siss setnn2_sisi setnn2_sisl
    //   setnn2_sisL setnn2_slss setnn2_slsi setnn2_slsl setnn2_slsL setnn2_sLss setnn2_sLsi
    //   setnn2_sLsl setnn2_sLsL
#define MX_KV_NN(t1, T1, t2, T2)                                        \
    kv_t& setnn_##t1##t2(T1 a, T2 b) noexcept {                         \
        return setnn_pair(static_cast<std::int64_t>(a), conv::word(b)); \
    }                                                                   \
    kv_t& setnn2_##t1##t2(T1 a, T2 b) noexcept { return setnn_##t1##t2(a, b); }
#define MX_KV_NN_ROW(t1, T1)   \
    MX_KV_NN(t1, T1, ss, ss_t) \
    MX_KV_NN(t1, T1, si, si_t) \
    MX_KV_NN(t1, T1, sl, sl_t) \
    MX_KV_NN(t1, T1, sL, sL_t)
    MX_KV_NN_ROW(ss, ss_t)
    MX_KV_NN_ROW(si, si_t)
    MX_KV_NN_ROW(sl, sl_t)
    MX_KV_NN_ROW(sL, sL_t)
#undef MX_KV_NN_ROW
#undef MX_KV_NN
    // The three words of the expression language's "nni": the low and high
    // halves of the first number, then the second.
    kv_t& setnn(int lo, int hi, int second) noexcept {
        const std::uint64_t first = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(hi)) << 32) |
                                    static_cast<std::uint32_t>(lo);
        return setnn_pair(static_cast<std::int64_t>(first), second);
    }
    // A whole NN payload, spare word included.
    kv_t& setnnv(const vnn_t& v) noexcept;
    kv_t& setnnv(const vnn_t* v) noexcept { return setnnv(*v); }
    kv_t& setnnv(const payload_t& p) noexcept { return setnnv(p.nn); }
    kv_t& setnnv(const payload_t* p) noexcept { return setnnv(p->nn); }

    kv_t& setnp_ss(ss_t n, void* p) noexcept { return setnp_pair(n, p); }
    kv_t& setnp(si_t n, void* p) noexcept { return setnp_pair(n, p); }
    kv_t& setnp_sl(sl_t n, void* p) noexcept { return setnp_pair(n, p); }
    kv_t& setnp_sL(sL_t n, void* p) noexcept { return setnp_pair(conv::word(n), p); }
    kv_t& setnp2_ss(ss_t n, void* p) noexcept { return setnp_pair(n, p); }
    kv_t& setnp2(si_t n, void* p) noexcept { return setnp_pair(n, p); }
    kv_t& setnp2_sl(sl_t n, void* p) noexcept { return setnp_pair(n, p); }
    kv_t& setnp2_sL(sL_t n, void* p) noexcept { return setnp_pair(conv::word(n), p); }
    kv_t& setnpv(const vnp_t& v) noexcept;
    kv_t& setnpv(const vnp_t* v) noexcept { return setnpv(*v); }
    kv_t& setnpv(const payload_t& p) noexcept;
    kv_t& setnpv(const payload_t* p) noexcept { return setnpv(*p); }

    // ---- texts (ST) ---------------------------------------------------------------
    // Borrows the caller's characters (not owned).
    kv_t& linkst(const void* chars, int length, int width) noexcept;
    kv_t& linkstv(const vst_t& v) noexcept { return linkst(v.chars, v.length, v.width); }
    // Shares an owned text's block (one more holder); ER when refused.
    // Sharing the value's own view does nothing.
    kv_t& sharest(const vst_t& v) noexcept;
    // A new owned text: `reps` copies of the run (text + start, length
    // characters of width sw; a negative length measures the text) at target
    // width tw (0 or less: the source width). ER on failure.
    kv_t& setstx(int tw, int reps, const void* text, int start, int length, int sw) noexcept;
    kv_t& setst2x(int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
                  int l2, int w2) noexcept;
    kv_t& setst(const char* s) noexcept { return setstx(1, 1, s, 0, -1, 1); }
    kv_t& setst_w2(const char16_t* s) noexcept { return setstx(2, 1, s, 0, -1, 2); }
    kv_t& setst_w4(const std::int32_t* s) noexcept { return setstx(4, 1, s, 0, -1, 4); }

    // ---- memory blocks (MB) ------------------------------------------------------------
    kv_t& linkmb(const void* bytes, int length, int width) noexcept;
    kv_t& linkmbv(const vmb_t& v) noexcept { return linkmb(v.bytes, v.length, v.width); }
    kv_t& sharemb(const vmb_t& v) noexcept;
    // Runs of equal element width, copied byte for byte, no terminator; a
    // negative length counts as 0. ER on failure.
    kv_t& setmbx(int tw, int reps, const void* bytes, int start, int length, int sw) noexcept;
    kv_t& setmb2x(int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
                  int l2, int w2) noexcept;

    // ---- making values from C types -------------------------------------------------
    kv_t(signed char v) noexcept { make_sn(v); }
    kv_t(short v) noexcept { make_sn(v); }
    kv_t(int v) noexcept { make_sn(v); }
    kv_t(long v) noexcept { make_sn(v); }  // a C++ long is a 64-bit number (sL)
    kv_t(long long v) noexcept { make_sn(v); }
    kv_t(unsigned char v) noexcept { make_sn(v); }
    kv_t(unsigned short v) noexcept { make_sn(v); }
    kv_t(unsigned int v) noexcept { make_sn(v); }
    kv_t(unsigned long v) noexcept { make_sn(v); }
    kv_t(unsigned long long v) noexcept { make_sn(v); }
    kv_t(float v) noexcept { make_sr(v); }
    kv_t(double v) noexcept { make_sr(v); }
    kv_t(long double v) noexcept { make_sr(static_cast<double>(v)); }
    kv_t(vpd_t p) noexcept {
        init();
        kind = KV_KPD;
        payload.pd = p;
    }
    kv_t(vpc_t p) noexcept {
        init();
        kind = KV_KPC;
        payload.pc = p;
    }
    // Texts referring to the caller's characters (not owned). (A 4-byte
    // text is made with refst32: a constructor from const int* would take
    // the address of an int variable for a text.)
    kv_t(const char* s) noexcept;
    kv_t(const char16_t* s) noexcept;
    // Memory blocks: referring, and an owned copy (ER when it cannot be made).
    kv_t(const void* bytes, int count, int width) noexcept;
    kv_t(const void* bytes, int count, int width, owncopy_t) noexcept;
    // Number pairs from ss, si, sl, sL in each place.
    template <class A, class B>
    requires(detail::pair_int<A>&& detail::pair_int<B>) kv_t(A a, B b)
    noexcept {
        init();
        payload.nn.first = static_cast<std::int64_t>(a);
        payload.nn.second = conv::word(b);
        kind = KV_KNN;
    }
    // Data-model objects (an owned copy for cst and cmb).
    kv_t(const cdm::cna& o) noexcept;
    kv_t(const cdm::cnu& o) noexcept;
    kv_t(const cdm::cer& o) noexcept;
    kv_t(const cdm::csn& o) noexcept;
    kv_t(const cdm::csr& o) noexcept;
    kv_t(const cdm::cpd& o) noexcept;
    kv_t(const cdm::cpc& o) noexcept;
    kv_t(const cdm::cda& o) noexcept;
    kv_t(const cdm::cst& o) noexcept;
    kv_t(const cdm::cmb& o) noexcept;
    kv_t(const cdm::cnn& o) noexcept;

    kv_t& assign_sc(sc_t v) noexcept { return setsn_sc(v); }
    kv_t& assign_ss(ss_t v) noexcept { return setsn_ss(v); }
    kv_t& assign_si(si_t v) noexcept { return setsn_si(v); }
    kv_t& assign_sl(sl_t v) noexcept { return setsn_sl(v); }
    kv_t& assign_sL(sL_t v) noexcept { return setsn_sL(v); }
    kv_t& assign_uc(uc_t v) noexcept { return setsn_uc(v); }
    kv_t& assign_us(us_t v) noexcept { return setsn_us(v); }
    kv_t& assign_ui(ui_t v) noexcept { return setsn_ui(v); }
    kv_t& assign_ul(ul_t v) noexcept { return setsn_ul(v); }
    kv_t& assign_uL(uL_t v) noexcept { return setsn_uL(v); }
    kv_t& assign_sf(sf_t v) noexcept { return setsr_sf(v); }
    kv_t& assign_sd(sd_t v) noexcept { return setsr_sd(v); }
    kv_t& assign_sq(sq_t v) noexcept { return setsr_sq(v); }
    kv_t& assign_pd(pd_t v) noexcept { return setpd_pd(v); }
    kv_t& assign_pc(pc_t v) noexcept { return setpc_pc(v); }
    kv_t& refst(const char* s) noexcept;
    kv_t& refst16(const char16_t* s) noexcept;
    kv_t& refst32(const std::int32_t* s) noexcept;
    kv_t& assign_str(const char* s) noexcept { return setst(s); }
    kv_t& assign_str16(const char16_t* s) noexcept { return setst_w2(s); }
    kv_t& assign_str32(const std::int32_t* s) noexcept { return setst_w4(s); }
    kv_t& assign_cna(const cdm::cna& o) noexcept;
    kv_t& assign_cnu(const cdm::cnu& o) noexcept;
    kv_t& assign_cer(const cdm::cer& o) noexcept;
    kv_t& assign_csn(const cdm::csn& o) noexcept;
    kv_t& assign_csr(const cdm::csr& o) noexcept;
    kv_t& assign_cpd(const cdm::cpd& o) noexcept;
    kv_t& assign_cpc(const cdm::cpc& o) noexcept;
    kv_t& assign_cda(const cdm::cda& o) noexcept;
    kv_t& assign_cst(const cdm::cst& o) noexcept;
    kv_t& assign_cmb(const cdm::cmb& o) noexcept;
    kv_t& assign_cnn(const cdm::cnn& o) noexcept;

    // Kind-and-value fillers: the payload is zeroed and the member of kind k
    // filled from a (and b); the kind is not written, except that a kind
    // outside 1-12 sets ER. Only for a value that owns nothing.
    template <class A, class B>
    requires(detail::ctype<A>&& detail::ctype<B>) kv_t& fill(int k, A a, B b) noexcept {
        zeropayload();
        switch (k) {
        case KV_KNA:
        case KV_KNU:
        case KV_KER: break;
        case KV_KSN: payload.sn = conv::word(a); break;
        case KV_KDA: payload.da = conv::word(a); break;
        case KV_KPD: payload.pd = conv::pointer(a); break;
        case KV_KPC: payload.pc = conv::codepointer(a); break;
        case KV_KSR: payload.sr = conv::realwhole(a); break;
        case KV_KST: payload.st = vst_t{conv::pointer(a), conv::word(b), 1}; break;
        case KV_KMB: payload.mb = vmb_t{conv::pointer(a), conv::word(b), 1}; break;
        case KV_KNN:
            payload.nn.first = conv::word(a);
            payload.nn.second = conv::word(b);
            break;
        case KV_KNP:
            payload.np.number = conv::word(a);
            payload.np.pointer = conv::pointer(b);
            break;
        default: kind = KV_KER;
        }
        return *this;
    }
    template <class A>
    requires detail::ctype<A> kv_t& fill(int k, A a) noexcept { return fill(k, a, 0); }

    // ---- reading: numbers ---------------------------------------------------------------
    // SN, SR and DA are accepted; an SR is truncated toward zero to 32 bits
    // for integer targets (INT32_MIN outside that range); 1- and 2-byte
    // targets keep the low bits, 64-bit targets widen by sign (also their
    // default). Status 0, or -1 with the default (or zero) stored.
    // Names made by MX_KV_GET:
    //   getd_sc getd_ss getd_si getd_sl getd_sL getd_uc getd_us getd_ui getd_ul getd_uL getd_sf
    //   getd_sd getd_sq get_sc get_ss get_si get_sl get_sL get_uc get_us get_ui get_ul get_uL
    //   get_sf get_sd get_sq valued_sc valued_ss valued_si valued_sl valued_sL valued_uc valued_us
    //   valued_ui valued_ul valued_uL valued_sf valued_sd valued_sq value_sc value_ss value_si
    //   value_sl value_sL value_uc value_us value_ui value_ul value_uL value_sf value_sd value_sq
#define MX_KV_GET(tag, T)                                                          \
    int getd_##tag(T* out, T def) const noexcept { return getnum_t<T>(out, def); } \
    int get_##tag(T* out) const noexcept { return getnum_t<T>(out, T{}); }         \
    T valued_##tag(T def) const noexcept {                                         \
        T v;                                                                       \
        getnum_t<T>(&v, def);                                                      \
        return v;                                                                  \
    }                                                                              \
    T value_##tag() const noexcept { return valued_##tag(T{}); }
    MX_KV_GET(sc, sc_t)
    MX_KV_GET(ss, ss_t)
    MX_KV_GET(si, si_t)
    MX_KV_GET(sl, sl_t)
    MX_KV_GET(sL, sL_t)
    MX_KV_GET(uc, uc_t)
    MX_KV_GET(us, us_t)
    MX_KV_GET(ui, ui_t)
    MX_KV_GET(ul, ul_t)
    MX_KV_GET(uL, uL_t)
    MX_KV_GET(sf, sf_t)
    MX_KV_GET(sd, sd_t)
    MX_KV_GET(sq, sq_t)
#undef MX_KV_GET
    int getnumd(int* out, int def) const noexcept { return getd_si(out, def); }
    int getnum(int* out) const noexcept { return get_si(out); }
    int numd(int def) const noexcept { return valued_si(def); }
    int num() const noexcept { return valued_si(0); }
    int asint() const noexcept { return num(); }  // other pieces' name of num
    int getreald(double* out, double def) const noexcept { return getd_sd(out, def); }
    int getreal(double* out) const noexcept { return get_sd(out); }
    double reald(double def) const noexcept { return valued_sd(def); }
    double real() const noexcept { return valued_sd(0.0); }

    // ---- reading: pointers and dates (one kind each, no conversion) -----------------
    int getpdd(vpd_t* out, vpd_t def) const noexcept { return getone(out, def, KV_KPD, payload.pd); }
    int getpd(vpd_t* out) const noexcept { return getpdd(out, nullptr); }
    vpd_t pdd(vpd_t def) const noexcept { return kind == KV_KPD ? payload.pd : def; }
    vpd_t pd() const noexcept { return pdd(nullptr); }
    int getpcd(vpc_t* out, vpc_t def) const noexcept { return getone(out, def, KV_KPC, payload.pc); }
    int getpc(vpc_t* out) const noexcept { return getpcd(out, nullptr); }
    vpc_t pcd(vpc_t def) const noexcept { return kind == KV_KPC ? payload.pc : def; }
    vpc_t pc() const noexcept { return pcd(nullptr); }
    int getdad(int* out, int def) const noexcept { return getone(out, def, KV_KDA, payload.da); }
    int getda(int* out) const noexcept { return getdad(out, 0); }
    int dad(int def) const noexcept { return kind == KV_KDA ? payload.da : def; }
    int da() const noexcept { return dad(0); }

    // ---- reading: text pointers of the getter's width -------------------------------------
    int getstpd(const char** out, const char* def) const noexcept { return getstp_t(out, def, 1); }
    int getstp(const char** out) const noexcept { return getstp_t<char>(out, nullptr, 1); }
    int getstpd16(const char16_t** out, const char16_t* def) const noexcept { return getstp_t(out, def, 2); }
    int getstp16(const char16_t** out) const noexcept { return getstp_t<char16_t>(out, nullptr, 2); }
    int getstpd32(const std::int32_t** out, const std::int32_t* def) const noexcept {
        return getstp_t(out, def, 4);
    }
    int getstp32(const std::int32_t** out) const noexcept { return getstp_t<std::int32_t>(out, nullptr, 4); }

    // ---- reading: text copies, converted to the buffer's width ---------------------------
    // A size from 1 to the length copies size-1 characters and a terminator;
    // a larger size, a size of 0 or less, and the whole-text forms copy the
    // whole text and its terminator. Not ST: -1, and the default (when given)
    // is copied, cut to the size like the text.
    int getstd(char* buf, int size, const char* def) const noexcept;
    int getst(char* buf, int size) const noexcept;
    int copystd(char* buf, const char* def) const noexcept;
    int copyst(char* buf) const noexcept;
    int copyst(char* buf, int size) const noexcept { return getst(buf, size); }
    int getstd16(char16_t* buf, int size, const char16_t* def) const noexcept;
    int getst16(char16_t* buf, int size) const noexcept;
    int copystd16(char16_t* buf, const char16_t* def) const noexcept;
    int copyst16(char16_t* buf) const noexcept;
    int getstd32(std::int32_t* buf, int size, const std::int32_t* def) const noexcept;
    int getst32(std::int32_t* buf, int size) const noexcept;
    int copystd32(std::int32_t* buf, const std::int32_t* def) const noexcept;
    int copyst32(std::int32_t* buf) const noexcept;

    // ---- views: 1 when the kind matches (null out-parameters are skipped) -------------
    int aspd(vpd_t* p) const noexcept { return viewone(p, KV_KPD, payload.pd); }
    int aspc(vpc_t* p) const noexcept { return viewone(p, KV_KPC, payload.pc); }
    int asst(vst_t* v) const noexcept { return viewone(v, KV_KST, payload.st); }
    int asst(const char** p) const noexcept { return stptr(p); }
    int asst(char** p) const noexcept { return stptr(p); }
    int asst(const char16_t** p) const noexcept { return stptr(p); }
    int asst(char16_t** p) const noexcept { return stptr(p); }
    int asst(const std::int32_t** p) const noexcept { return stptr(p); }
    int asst(std::int32_t** p) const noexcept { return stptr(p); }
    template <class C, class L, class W>
    requires(detail::pair_int<L>&& detail::pair_int<W>) int asst(C** chars, L* length,
                                                                 W* width) const noexcept {
        if (kind != KV_KST) return 0;
        if (chars) *chars = static_cast<C*>(const_cast<void*>(payload.st.chars));
        if (length) *length = static_cast<L>(payload.st.length);
        if (width) *width = static_cast<W>(payload.st.width);
        return 1;
    }
    int asmb(vmb_t* v) const noexcept { return viewone(v, KV_KMB, payload.mb); }
    template <class C, class L, class W>
    requires(detail::pair_int<L>&& detail::pair_int<W>) int asmb(C** bytes, L* length,
                                                                 W* width) const noexcept {
        if (kind != KV_KMB) return 0;
        if (bytes) *bytes = static_cast<C*>(const_cast<void*>(payload.mb.bytes));
        if (length) *length = static_cast<L>(payload.mb.length);
        if (width) *width = static_cast<W>(payload.mb.width);
        return 1;
    }
    int asnn(vnn_t* v) const noexcept { return viewone(v, KV_KNN, payload.nn); }
    template <class A, class B>
    requires(detail::pair_int<A>&& detail::pair_int<B>) int asnn(A* first, B* second) const noexcept {
        if (kind != KV_KNN) return 0;
        if (first) *first = static_cast<A>(payload.nn.first);
        if (second) *second = static_cast<B>(payload.nn.second);
        return 1;
    }
    int asnp(vnp_t* v) const noexcept { return viewone(v, KV_KNP, payload.np); }
    template <class A>
    requires detail::pair_int<A>
    int asnp(A* number, void** pointer) const noexcept {
        if (kind != KV_KNP) return 0;
        if (number) *number = static_cast<A>(payload.np.number);
        if (pointer) *pointer = payload.np.pointer;
        return 1;
    }
    // SN only: integers narrowed (sL widened by sign), reals exact.
    int assn(si_t* o) const noexcept { return assn_t(o); }
    int assn_sc(sc_t* o) const noexcept { return assn_t(o); }
    int assn_ss(ss_t* o) const noexcept { return assn_t(o); }
    int assn_sl(sl_t* o) const noexcept { return assn_t(o); }
    int assn_sL(sL_t* o) const noexcept { return assn_t(o); }
    int assn_sf(sf_t* o) const noexcept { return assn_t(o); }
    int assn_sd(sd_t* o) const noexcept { return assn_t(o); }
    int assn_sq(sq_t* o) const noexcept { return assn_t(o); }
    // SR only: reals as they are (sf rounded), 1- to 4-byte integers
    // truncated to 32 bits then narrowed, sL truncated to 64 bits.
    int assr_sc(sc_t* o) const noexcept { return assr_t(o); }
    int assr_ss(ss_t* o) const noexcept { return assr_t(o); }
    int assr_si(si_t* o) const noexcept { return assr_t(o); }
    int assr_sl(sl_t* o) const noexcept { return assr_t(o); }
    int assr_sL(sL_t* o) const noexcept { return assr_t(o); }
    int assr_sf(sf_t* o) const noexcept { return assr_t(o); }
    int assr_sd(sd_t* o) const noexcept { return assr_t(o); }
    int assr_sq(sq_t* o) const noexcept { return assr_t(o); }

    // ---- copy, comparison and truth (kvops.h has the plain forms) -------------------
    kv_t& assign(const kv_t& src) noexcept;
    kv_t& assign2(const kv_t& src) noexcept { return assign(src); }
    int islt(const kv_t& y) const noexcept;
    int isle(const kv_t& y) const noexcept;
    int iseq(const kv_t& y) const noexcept;
    int isge(const kv_t& y) const noexcept;
    int isgt(const kv_t& y) const noexcept;
    int isne(const kv_t& y) const noexcept;
    int istrue() const noexcept;
    // 1 only for a false value of kinds SN to NP; 0 for NA, NU, ER (unlike
    // ckv::isfalse, which says 1 for them).
    int isfalse() const noexcept;

    // ---- arithmetic: this op y as a new value, and this := this op y ----------------
    kv_t add(const kv_t& y) const noexcept;
    kv_t sub(const kv_t& y) const noexcept;
    kv_t mul(const kv_t& y) const noexcept;
    kv_t div(const kv_t& y) const noexcept;
    kv_t mod(const kv_t& y) const noexcept;
    kv_t band(const kv_t& y) const noexcept;
    kv_t bor(const kv_t& y) const noexcept;
    kv_t bxor(const kv_t& y) const noexcept;
    kv_t shl(const kv_t& y) const noexcept;
    kv_t shr(const kv_t& y) const noexcept;
    kv_t& addto(const kv_t& y) noexcept;
    kv_t& subto(const kv_t& y) noexcept;
    kv_t& multo(const kv_t& y) noexcept;
    kv_t& divto(const kv_t& y) noexcept;
    kv_t& modto(const kv_t& y) noexcept;
    kv_t& bandto(const kv_t& y) noexcept;
    kv_t& borto(const kv_t& y) noexcept;
    kv_t& bxorto(const kv_t& y) noexcept;
    kv_t& shlto(const kv_t& y) noexcept;
    kv_t& shrto(const kv_t& y) noexcept;
    kv_t neg() const noexcept;
    kv_t inv() const noexcept;
    kv_t abs() const noexcept;

    // ---- texts of the value ------------------------------------------------------------
    // By template: k the kind name and a colon, v the value's show text
    // ("K<holders>:" first for a shared owned block), other characters as
    // they stand; null or "" means "k:v". The sized forms write at most
    // size-1 characters and end a cut text with "..."; the unsized forms
    // trust the buffer (callers size it with showsize()).
    char* vist(char* buf, int size, const char* tmpl) const noexcept;
    char* vist(char* buf, const char* tmpl) const noexcept;
    char* vist2(char* buf, const char* tmpl) const noexcept { return vist(buf, tmpl); }
    char* vist2(char* buf, int size, const char* tmpl) const noexcept { return vist(buf, size, tmpl); }
    char* visc(char* buf, int size, char letter) const noexcept;
    char* visc(char* buf, char letter) const noexcept;
    char* visc2(char* buf, char letter) const noexcept { return visc(buf, letter); }
    // The value's show text alone: "nav", "nul", "err", the kind's fmt, or
    // the record's bytes as "%02X" separated by blanks for an unknown kind.
    char* vispay(char* buf, int size) const noexcept;
    char* vispay(char* buf) const noexcept;
    // vist with "k:v".
    char* vis(char* buf, int size) const noexcept;
    char* vis(char* buf) const noexcept;
    // Bytes (terminator included) that always hold the show text (an
    // unknown kind's dump included) and the word of this value, and the
    // vist text of the template "k:v".
    int showsize() const noexcept;
    int wordsize() const noexcept;
    int vissize() const noexcept;

    // Stores a text or block built by the stbuf functions (rc 0) as this
    // value's owned payload after the reset; ER when rc is not 0.
    kv_t& takest(const vst_t& v, int rc) noexcept { return adopt(KV_KST, v, rc); }
    kv_t& takemb(const vmb_t& v, int rc) noexcept {
        return adopt(KV_KMB, vst_t{v.bytes, v.length, v.width}, rc);
    }

private:
    // One more holder of the block a copied owner's payload names; ER with a
    // zero payload when no allocator is installed.
    void holdshared() noexcept {
        void* p = nullptr;
        if (cmrf::shareheld(&p, const_cast<void*>(payload.st.chars)) != 0) [[unlikely]] {
            kind = KV_KER;
            zeropayload();
            return;
        }
        flags = KV_FOWNED;
    }
    template <class T>
    void make_sn(T v) noexcept {
        init();
        payload.sn = conv::word(v);
        kind = KV_KSN;
    }
    void make_sr(double v) noexcept {
        init();
        payload.sr = v;
        kind = KV_KSR;
    }
    kv_t& setnn_pair(std::int64_t a, std::int32_t b) noexcept {
        clear();
        payload.nn.first = a;
        payload.nn.second = b;
        kind = KV_KNN;
        return *this;
    }
    kv_t& setnp_pair(std::int32_t n, void* p) noexcept {
        clear();
        payload.np.number = n;
        payload.np.pointer = p;
        kind = KV_KNP;
        return *this;
    }
    // Stores a finished owned text or block (after the reset), or ER.
    kv_t& adopt(int k, const vst_t& v, int rc) noexcept;

    // The 32-bit number of SN, DA, or an SR truncated; false for other kinds.
    bool word32(std::int32_t* n) const noexcept {
        if (kind == KV_KSN || kind == KV_KDA) {
            *n = payload.sn;
            return true;
        }
        if (kind == KV_KSR) {
            *n = conv::trunc32(payload.sr);
            return true;
        }
        return false;
    }
    template <class T>
    int getnum_t(T* out, T def) const noexcept {
        T v;
        int rc = 0;
        if constexpr (std::is_floating_point_v<T>) {
            if (kind == KV_KSR)
                v = static_cast<T>(payload.sr);
            else if (kind == KV_KSN || kind == KV_KDA)
                v = static_cast<T>(static_cast<double>(payload.sn));
            else {
                v = def;
                rc = -1;
            }
        } else {
            std::int32_t n;
            if (word32(&n)) {
                v = static_cast<T>(n);
            } else {
                rc = -1;
                if constexpr (sizeof(T) == 8)
                    v = static_cast<T>(static_cast<std::int32_t>(def));  // through 32 bits
                else
                    v = def;
            }
        }
        if (out) *out = v;
        return rc;
    }
    template <class T, class P>
    int getone(T* out, T def, int k, P val) const noexcept {
        const int ok = kind == k;
        if (out) *out = ok ? static_cast<T>(val) : def;
        return ok ? 0 : -1;
    }
    template <class T>
    int viewone(T* out, int k, const T& val) const noexcept {
        if (kind != k) return 0;
        if (out) *out = val;
        return 1;
    }
    template <class C>
    int getstp_t(const C** out, const C* def, int width) const noexcept {
        const int ok = kind == KV_KST && payload.st.width == width;
        if (out) *out = ok ? static_cast<const C*>(payload.st.chars) : def;
        return ok ? 0 : -1;
    }
    template <class C>
    int stptr(C** p) const noexcept {
        if (kind != KV_KST) return 0;
        if (p) *p = static_cast<C*>(const_cast<void*>(payload.st.chars));
        return 1;
    }
    template <class T>
    int assn_t(T* o) const noexcept {
        if (kind != KV_KSN) return 0;
        if (o) {
            if constexpr (std::is_floating_point_v<T>)
                *o = static_cast<T>(static_cast<double>(payload.sn));
            else
                *o = static_cast<T>(payload.sn);
        }
        return 1;
    }
    template <class T>
    int assr_t(T* o) const noexcept {
        if (kind != KV_KSR) return 0;
        if (o) {
            if constexpr (std::is_floating_point_v<T>)
                *o = static_cast<T>(payload.sr);
            else if constexpr (sizeof(T) == 8)
                *o = conv::trunc64(payload.sr);
            else
                *o = static_cast<T>(conv::trunc32(payload.sr));
        }
        return 1;
    }
    template <class C>
    int copyout(C* buf, int size, const C* def, bool hasdef) const noexcept;
};

static_assert(sizeof(kv_t) == 24);

// init on each of n records (raw storage); values, or nothing for null or
// n <= 0. Returns values.
kv_t* initarr(kv_t* values, int n) noexcept;
// fini on each record, last to first; 0.
int finiarr(kv_t* values, int n) noexcept;
// Other pieces' names of the pair.
inline kv_t* initn(kv_t* values, int n) noexcept { return initarr(values, n); }
inline int finin(kv_t* values, int n) noexcept { return finiarr(values, n); }

// The value vector: a counted view of consecutive records; owns nothing.
class cv_t {
public:
    std::int32_t count = 0;
    kv_t* items = nullptr;

    cv_t() noexcept = default;
    cv_t(const cv_t&) noexcept = default;
    cv_t& operator=(const cv_t&) noexcept = default;
    cv_t& assign(const cv_t& o) noexcept { return *this = o; }
    void init(int n, kv_t* it) noexcept {
        count = n;
        items = it;
    }
    void fini() noexcept {
        count = 0;
        items = nullptr;
    }
    cv_t& setcount(int n) noexcept {
        count = n;
        return *this;
    }
    cv_t& setitems(kv_t* it) noexcept {
        items = it;
        return *this;
    }
    // items + i; the index is the caller's duty (checked in debug builds).
    // A 64-bit index uses its low 32 bits.
    kv_t* item(int i) const noexcept {
        assert(i >= 0 && i < count);
        return items + i;
    }
    kv_t* item(short i) const noexcept { return item(static_cast<int>(i)); }
    kv_t* item(unsigned short i) const noexcept { return item(static_cast<int>(i)); }
    kv_t* item(unsigned int i) const noexcept { return item(static_cast<int>(i)); }
    kv_t* item(long i) const noexcept { return item(static_cast<int>(i)); }
    kv_t* item(unsigned long i) const noexcept { return item(static_cast<int>(i)); }
    kv_t* item(long long i) const noexcept { return item(static_cast<int>(i)); }
    kv_t* item(unsigned long long i) const noexcept { return item(static_cast<int>(i)); }
    // Mode 0: items + n; 1: the at-pointer advanced by n (null when the
    // at-pointer is null); 2: items + (count - n); other modes null. The
    // result is also stored through the at-pointer.
    kv_t* itemat(kv_t** at, int n, int mode) const noexcept;
    // "kv.cv %s:%d" with "@" or "null" and the count; buf holds 40 bytes.
    char* vis(char* buf) const noexcept;
};

}  // namespace ckv
