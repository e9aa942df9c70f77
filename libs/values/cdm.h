#pragma once
// Data-model classes: one small class per kind of the tagged value, derived
// from ckv::cdm::cbase. An object holds one payload laid out as the value's
// payload member, and knows the kind's number, name and type character.
// Each kind scans its source form and reads its word (cdm_scan_*.cpp),
// writes its word and show text (cdm_format.cpp) and runs its self-test
// (cdm_selftest.cpp).
#include <cstdint>
#include <type_traits>

#include "values/conv.h"
#include "values/kvtypes.h"

namespace ckv {

class kv_t;
// 1 when v is not null, its kind is 1-12 and no flag but the owned bit is set.
int wellformed(const kv_t* v) noexcept;

namespace cdm {

// "na" ... "np" for 1-12, "??" otherwise.
const char* kindname(int kind) noexcept;

// Word and show texts of a payload of a kind (a null payload stands for the
// kind's zero value). The word is whole or nothing: with too small a size
// (or an unknown kind) it is the empty text and the result is -1, else 0.
// The show text is cut to size-1 characters ending with "..."; an unknown
// kind shows "%s.?" of its name. Only SR reads the option text: p<n>
// precision, w<n> width (each at most 1000).
int kindword(char* out, int size, int kind, const void* payload) noexcept;
char* kindshow(char* out, int size, int kind, const void* payload, const char* opts) noexcept;
// Bytes, terminator included, that hold any word / show text (options
// included) of the payload.
int wordsize(int kind, const void* payload) noexcept;
int showsize(int kind, const void* payload) noexcept;

// A store lends space to the ST and MB readers: chars the buffer, length
// its capacity in bytes, width 1.
// The record at the head of a block of `total` bytes, its buffer the rest.
vst_t* storeinit(vst_t* store, int total) noexcept;
vst_t* storeset(vst_t* store, const void* chars, int length, int width) noexcept;
// "%s:%d:%d": "+" (own buffer), the address in hexadecimal, or "null";
// then length and width; a null store "null". buf holds 48 bytes.
char* storevis(char* buf, const vst_t* store) noexcept;

class cbase {
public:
    cbase() noexcept = default;
    cbase(const cbase&) noexcept = default;
    cbase& operator=(const cbase&) noexcept = default;

    // Slots, in order.
    virtual void* payload() noexcept { return nullptr; }
    virtual int scan(void* payload, vst_t* store, const char* text, char** end, int relax) noexcept;
    virtual int fromword(void* payload, vst_t* store, const char* word) noexcept;
    // The word of the payload; sized (whole or nothing: -1 and the empty
    // text when it does not fit) and unsized (the buffer holds wordsize()).
    virtual int toword(char* out, int size, const void* payload, vst_t* store) noexcept;
    int toword(char* out, const void* payload, vst_t* store) noexcept;
    virtual ~cbase() = default;
    virtual int kind() const noexcept { return -1; }
    virtual int typechar() const noexcept { return '?'; }
    const char* kindname() const noexcept { return cdm::kindname(kind()); }
    // The show text of the own payload; "%s.?" with the kind name here.
    // Sized (cut, ending "...") and unsized (the buffer holds showsize()).
    virtual char* show(char* out, int size, const char* opts) noexcept;
    char* show(char* out, const char* opts) noexcept;
    // One self-test case: -1 for a group or case that does not exist.
    virtual int selftest(const char** group, const char** input, const char** result, const char** layout,
                         int groupno, int caseno) noexcept;
    int wordsize(const void* payload) const noexcept { return cdm::wordsize(kind(), payload); }
    int showsize() noexcept { return cdm::showsize(kind(), payload()); }

    // Convenience forms (a missing store is a fresh 2000-byte one on the
    // form's stack; a missing payload the object's own in the scan forms).
    int scanmode(void* payload, vst_t* store, const char* text, char** end, int relax) noexcept;
    int scanmode(void* payload, const char* text, char** end, int relax) noexcept;
    int scantight(void* p, vst_t* s, const char* t, char** e) noexcept { return scanmode(p, s, t, e, 0); }
    int scantight(void* p, vst_t* s, const char* t) noexcept { return scanmode(p, s, t, nullptr, 0); }
    int scantight(void* p, const char* t, char** e) noexcept { return scanmode(p, nullptr, t, e, 0); }
    int scantight(void* p, const char* t) noexcept { return scanmode(p, nullptr, t, nullptr, 0); }
    int scantight(vst_t* s, const char* t, char** e) noexcept { return scanmode(nullptr, s, t, e, 0); }
    int scantight(vst_t* s, const char* t) noexcept { return scanmode(nullptr, s, t, nullptr, 0); }
    int scantight(const char* t, char** e) noexcept { return scanmode(nullptr, nullptr, t, e, 0); }
    int scantight(const char* t) noexcept { return scanmode(nullptr, nullptr, t, nullptr, 0); }
    int scanrelax(void* p, vst_t* s, const char* t, char** e) noexcept { return scanmode(p, s, t, e, 1); }
    int scanrelax(void* p, vst_t* s, const char* t) noexcept { return scanmode(p, s, t, nullptr, 1); }
    int scanrelax(void* p, const char* t, char** e) noexcept { return scanmode(p, nullptr, t, e, 1); }
    int scanrelax(void* p, const char* t) noexcept { return scanmode(p, nullptr, t, nullptr, 1); }
    int scanrelax(vst_t* s, const char* t, char** e) noexcept { return scanmode(nullptr, s, t, e, 1); }
    int scanrelax(vst_t* s, const char* t) noexcept { return scanmode(nullptr, s, t, nullptr, 1); }
    int scanrelax(const char* t, char** e) noexcept { return scanmode(nullptr, nullptr, t, e, 1); }
    int scanrelax(const char* t) noexcept { return scanmode(nullptr, nullptr, t, nullptr, 1); }
    int fromword(void* payload, const char* word) noexcept;
    int fromword(vst_t* store, const char* word) noexcept;
    int fromword(const char* word) noexcept;
    int toword(char* out, const void* payload) noexcept;
    int toword(char* out, vst_t* store) noexcept;
    int totext(char* out) noexcept;
    char* showtext(char* out) noexcept { return show(out, ""); }
};

// Each class re-exposes the base's convenience forms beside its slots.
// MX_CDM_COMMON makes in each class (cna, cnu, cer, csn, csr, cpd, cpc, cda, cst): kind, typechar,
// scan, fromword, toword, show, selftest, the copy constructor and assignment.
#define MX_CDM_COMMON(name, k, tc)                                                                    \
public:                                                                                               \
    int kind() const noexcept override { return k; }                                                  \
    int typechar() const noexcept override { return tc; }                                             \
    using cbase::fromword;                                                                            \
    using cbase::scan;                                                                                \
    using cbase::toword;                                                                              \
    using cbase::show;                                                                                \
    int scan(void* payload, vst_t* store, const char* text, char** end, int relax) noexcept override; \
    int fromword(void* payload, vst_t* store, const char* word) noexcept override;                    \
    int toword(char* out, int size, const void* p, vst_t*) noexcept override {                        \
        return kindword(out, size, k, p);                                                             \
    }                                                                                                 \
    char* show(char* out, int size, const char* opts) noexcept override {                             \
        return kindshow(out, size, k, payload(), opts);                                               \
    }                                                                                                 \
    int selftest(const char** group, const char** input, const char** result, const char** layout,    \
                 int groupno, int caseno) noexcept override;                                          \
    name(const name&) noexcept = default;                                                             \
    name& operator=(const name&) noexcept = default;

class cna : public cbase {
    MX_CDM_COMMON(cna, KV_KNA, 'n')
    cna() noexcept = default;
    static char* fmt(char* buf) noexcept;
    static char* fmt(char* buf, int size) noexcept;
};
class cnu : public cbase {
    MX_CDM_COMMON(cnu, KV_KNU, 'u')
    cnu() noexcept = default;
    static char* fmt(char* buf) noexcept;
    static char* fmt(char* buf, int size) noexcept;
};
class cer : public cbase {
    MX_CDM_COMMON(cer, KV_KER, 'e')
    cer() noexcept = default;
    static char* fmt(char* buf) noexcept;
    static char* fmt(char* buf, int size) noexcept;
};

namespace detail {
template <class T>
inline constexpr bool num_tag =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;
template <class T>
inline constexpr bool pair_tag = std::is_same_v<T, short> || std::is_same_v<T, int> ||
                                 std::is_same_v<T, long> || std::is_same_v<T, long long>;
}  // namespace detail

class csn : public cbase {
    MX_CDM_COMMON(csn, KV_KSN, '%')
    std::int32_t v = 0;
    csn() noexcept = default;
    // Signed types by sign, unsigned by zero, 64-bit types their low 32
    // bits, reals truncated toward zero (through 64 bits).
    template <class T>
    requires detail::num_tag<T> csn(T x)
    noexcept : v(conv::word(x)) {}
    template <class T>
    requires detail::num_tag<T> csn& operator=(T x) noexcept {
        v = conv::word(x);
        return *this;
    }
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, std::int32_t x) noexcept;
    static char* fmt(char* buf, int size, std::int32_t x) noexcept;
};

class csr : public cbase {
    MX_CDM_COMMON(csr, KV_KSR, '#')
    double v = 0.0;
    csr() noexcept = default;
    // The nearest double; 64-bit integers whole (unsigned as unsigned).
    template <class T>
    requires detail::num_tag<T> csr(T x)
    noexcept : v(static_cast<double>(x)) {}
    template <class T>
    requires detail::num_tag<T> csr& operator=(T x) noexcept {
        v = static_cast<double>(x);
        return *this;
    }
    void* payload() noexcept override { return &v; }

    static double floor(double x) noexcept;
    static float floor(float x) noexcept;
    static double pow(double a, double b) noexcept;
    static double pow(double a, int b) noexcept;
    static double pow(int a, double b) noexcept;
    // Truncated toward zero to an int (INT32_MIN outside the int range).
    static int pow(int a, int b) noexcept;
    // Rounded toward zero; zero and NaN unchanged.
    static double trunc(double x) noexcept;
    static double frac(double x) noexcept { return x - trunc(x); }
    // The shortest decimal text (as show with an empty option text).
    static char* fmt(char* buf, double x) noexcept;
    static char* fmt(char* buf, int size, double x) noexcept;
};

class cpd : public cbase {
    MX_CDM_COMMON(cpd, KV_KPD, 'D')
    vpd_t v = nullptr;
    cpd() noexcept = default;
    explicit cpd(const vpd_t& p) noexcept : v(p) {}
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, const void* p) noexcept;
    static char* fmt(char* buf, int size, const void* p) noexcept;
};

class cpc : public cbase {
    MX_CDM_COMMON(cpc, KV_KPC, 'T')
    vpc_t v = nullptr;
    cpc() noexcept = default;
    explicit cpc(const vpc_t& p) noexcept : v(p) {}
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, vpc_t p) noexcept;
    static char* fmt(char* buf, int size, vpc_t p) noexcept;
};

class cda : public cbase {
    MX_CDM_COMMON(cda, KV_KDA, 'd')
    std::int32_t v = 19591018;
    cda() noexcept = default;
    explicit cda(const std::int32_t& ymd) noexcept : v(ymd) {}
    cda(int y, int m, int d) noexcept : v(make(y, m, d)) {}
    // A two-digit year widened around the reference year.
    cda(int refyear, int y, int m, int d) noexcept : v(make(refyear, y, m, d)) {}
    void* payload() noexcept override { return &v; }

    static int make(int y, int m, int d) noexcept;
    static int make(int refyear, int y, int m, int d) noexcept;
    static int split(int* y, int* m, int* d, int date) noexcept;
    static int widen(int date, int refyear) noexcept;
    static int daynum(int date) noexcept;
    static int fromdaynum(int dn) noexcept;
    static int days(int a, int b) noexcept;
    static int add(int date, int n) noexcept;
    static int sub(int date, int n) noexcept;
    static int diff(int a, int b) noexcept;
    // Checked add: 1 and the new date when the date is valid and the new day
    // number lies from 1 to below 360494; else 0 and the date unchanged.
    static int addchk(int* out, int date, int n) noexcept;
    static int subchk(int* out, int date, int n) noexcept;
    // trunc((2740 - 1753) x 365.24225): the first day number addchk refuses.
    static constexpr int kDayBound = static_cast<int>((2740 - 1753) * 365.24225);
    static char* fmt(char* buf, std::int32_t date) noexcept;
    static char* fmt(char* buf, int size, std::int32_t date) noexcept;
};

class cst : public cbase {
    MX_CDM_COMMON(cst, KV_KST, '$')
    vst_t v{nullptr, -1, 1};
    cst() noexcept = default;
    cst(const void* chars, int length, int width) noexcept : v{chars, length, width} {}
    // A terminated one-byte text (null: length 0).
    explicit cst(const char* s) noexcept;
    // Leaves the view as (null, -1, 1); frees nothing (it owns nothing).
    ~cst() override { v = vst_t{nullptr, -1, 1}; }
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, const void* chars, int length, int width) noexcept;
    static char* fmt(char* buf, int size, const void* chars, int length, int width) noexcept;
    static char* fmt(char* buf, const vst_t& t) noexcept;
    static char* fmt(char* buf, int size, const vst_t& t) noexcept;
};

class cmb : public cbase {
    MX_CDM_COMMON(cmb, KV_KMB, 'm')
    vmb_t v{nullptr, 0, 1};
    cmb() noexcept = default;
    cmb(const void* bytes, int length, int width) noexcept : v{bytes, length, width} {}
    explicit cmb(const vmb_t& m) noexcept : v(m) {}
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, const void* bytes, int length, int width) noexcept;
    static char* fmt(char* buf, int size, const void* bytes, int length, int width) noexcept;
};

class cnn : public cbase {
    MX_CDM_COMMON(cnn, KV_KNN, 'n')
    vnn_t v{0, 0, 0};
    cnn() noexcept = default;
    explicit cnn(const vnn_t* p) noexcept : v(p ? *p : vnn_t{0, 0, 0}) {}
    template <class A, class B>
    requires(detail::pair_tag<A>&& detail::pair_tag<B>) cnn(A a, B b)
    noexcept : v{static_cast<std::int64_t>(a), conv::word(b), 0} {}
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, std::int64_t first, std::int32_t second) noexcept;
    static char* fmt(char* buf, int size, std::int64_t first, std::int32_t second) noexcept;
};

class cnp : public cbase {
    MX_CDM_COMMON(cnp, KV_KNP, '?')
    vnp_t v{0, nullptr};
    cnp() noexcept = default;
    explicit cnp(const vnp_t* p) noexcept : v(p ? *p : vnp_t{0, nullptr}) {}
    template <class A>
    requires detail::pair_tag<A> cnp(A n, void* p)
    noexcept : v{conv::word(n), p} {}
    void* payload() noexcept override { return &v; }
    static char* fmt(char* buf, std::int32_t number, const void* pointer) noexcept;
    static char* fmt(char* buf, int size, std::int32_t number, const void* pointer) noexcept;
};

#undef MX_CDM_COMMON

}  // namespace cdm
}  // namespace ckv
