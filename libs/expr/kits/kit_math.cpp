// The kit "evk-math": two real constants and 31 numeric functions.
#include <cmath>
#include <cstdlib>
#include <string>

#include "expr/kits/kitargs.h"
#include "expr/kits.h"
#include "mem/normtable.h"
#include "textutil/natnum.h"
#include "values/conv.h"
#include "values/wrapint.h"
#include "win32/clock.h"

namespace cev {

namespace {

using ckv::cv_t;
using ckv::kv_t;
using namespace kitargs;

// Supplies the numeric functions and two constants that the language finds by name. The functions
// share one signature: they read arguments from a, put the answer in r and return 0, so a bad
// argument shows up as an ER value or a fallback and not as a return code. Plain double functions
// are wrapped by the templates real1, real2 and stix, which differ in how they treat non-numbers.
// The tables at the end bind names to these functions and are linked upwards, from lists through
// directories to kittopmath. The only state shared between calls is the C library's random
// generator.
int fabs_(kv_t* r, cv_t* a, cv_t*, cex*) {
    const kv_t* v = at(a, 0);
    switch (v->kind) {
    case KV_KSN:
        // The most negative integer stays as it is (no overflow).
        r->setsn_si(v->payload.sn < 0 ? ckv::wneg(v->payload.sn) : v->payload.sn);
        break;
    case KV_KSR: r->setsr_sd(std::fabs(v->payload.sr)); break;
    case KV_KNA: r->setna(); break;
    case KV_KNU: r->setnu(); break;
    default: r->seter();
    }
    return 0;
}

// One real in, one real out; ER for arguments that are not numbers.
template <double (*F)(double)>
int real1(kv_t* r, cv_t* a, cv_t*, cex*) {
    double x;
    // Only the argument kind is checked here. A domain error such as the square root of -1 is not
    // turned into ER; the NaN from the C library is stored as a real.
    if (real(at(a, 0), &x))
        r->setsr_sd(F(x));
    else
        r->seter();
    return 0;
}
template <double (*F)(double, double)>
int real2(kv_t* r, cv_t* a, cv_t*, cex*) {
    double x, y;
    // Both arguments must convert. The test stops at the first failure, so F never sees an unset x
    // or y.
    if (real(at(a, 0), &x) && real(at(a, 1), &y))
        r->setsr_sd(F(x, y));
    else
        r->seter();
    return 0;
}

double dsin(double x) { return std::sin(x); }
double dcos(double x) { return std::cos(x); }
double dtan(double x) { return std::tan(x); }
double dasin(double x) { return std::asin(x); }
double dacos(double x) { return std::acos(x); }
double datan(double x) { return std::atan(x); }
// The order is y first, as in C: atan2(1, 0) gives half of pi.
double datan2(double y, double x) { return std::atan2(y, x); }
double dpow(double x, double y) { return std::pow(x, y); }
double dsqrt(double x) { return std::sqrt(x); }
double dcbrt(double x) { return std::pow(x, 1.0 / 3.0); }
double dlog2(double x) { return std::log(x) / std::log(2.0); }
double dlog(double x) { return std::log(x); }
double dlog10(double x) { return std::log10(x); }
double dexp2(double x) { return std::pow(2.0, x); }
double dexp(double x) { return std::exp(x); }
double dexp10(double x) { return std::pow(10.0, x); }
// The rounding functions run through real1, so their results stay reals. For -2.7, ceil and trunc
// give -2.0 while floor and round give -3.0.
double dceil(double x) { return std::ceil(x); }
double dfloor(double x) { return std::floor(x); }
double dtrunc(double x) { return std::trunc(x); }
double dround(double x) { return std::round(x); }  // halves away from zero
double dgrid(double x) { return normgrid(x); }
double dcdf(double x) { return normcdf(x); }

// Unlike real1, this wrapper has no ER result: a text argument yields F(0) as a real.
template <double (*F)(double)>
int stix(kv_t* r, cv_t* a, cv_t*, cex*) {
    double x;
    if (!real(at(a, 0), &x)) x = 0;  // a non-number counts as 0
    r->setsr_sd(F(x));
    return 0;
}

int fsrand(kv_t*, cv_t* a, cv_t*, cex*) {
    const int seed = at(a, 0)->payload.sn;
    // A positive seed is used as it is and replays the same sequence. Zero and negative seeds take
    // the clock instead.
    std::srand(seed > 0 ? static_cast<unsigned>(seed) : static_cast<unsigned>(win32::unixtime()));
    return 0;
}
int frand(kv_t* r, cv_t*, cv_t*, cex*) {
    // Draws from the same generator that fsrand seeds. With no seeding at all, the C standard
    // makes the sequence that of srand(1).
    r->setsn_si(std::rand());
    return 0;
}

template <bool Min>
int minmax(kv_t* r, cv_t* a, cv_t*, cex*) {
    // The first argument is read without a test, so the count must be at least 1. r then serves as
    // the running best, and the strict comparison keeps the earlier of two equal values.
    r->assign(a->items[0]);
    for (int i = 1; i < a->count; ++i)
        if (Min ? a->items[i].islt(*r) : a->items[i].isgt(*r)) r->assign(a->items[i]);
    return 0;
}

// The characters of a text or memory block as a terminated copy (never
// read beyond the block).
std::string blocktext(const kv_t* v) {
    const void* p = v->kind == KV_KST ? v->payload.st.chars : v->payload.mb.bytes;
    // The size in bytes is length times width: 3 units of width 2 give 6 bytes. A kind other than
    // KV_KST is read as a memory block, so callers must test the kind first.
    const int n = v->kind == KV_KST ? v->payload.st.length * v->payload.st.width
                                    : v->payload.mb.length * v->payload.mb.width;
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// "int" and "float": NA, NU and ER give ER, or a copy of the second
// argument when there is one.
template <bool Float>
int convert(kv_t* r, cv_t* a, cv_t*, cex*) {
    const kv_t* v = at(a, 0);
    // This range test relies on the numeric order of the kind constants. The fallback argument is
    // copied without conversion, so int(NA, "none") gives the text "none".
    if (v->kind < KV_KSN || v->kind > KV_KNP) {
        if (a->count >= 2)
            r->assign(a->items[1]);
        else
            r->seter();
        return 0;
    }
    if (v->kind == KV_KST || v->kind == KV_KMB) {
        const std::string t = blocktext(v);
        const int n = static_cast<int>(t.size());
        if (Float)
            r->setsr_sd(strnatof(t.c_str(), n));
        else
            r->setsn_si(strnatol(t.c_str(), n));
        return 0;
    }
    // The kinds that do not return early are reduced to one 32-bit word, which the shared tail
    // stores as an integer or a real.
    std::int32_t word = 0;
    switch (v->kind) {
    case KV_KSR:
        if (Float)
            r->setsr_sd(v->payload.sr);
        else
            r->setsn_si(ckv::conv::trunc32(v->payload.sr));
        return 0;
    case KV_KNN:
        // The real result is taken from the field directly, before the cut to 32 bits that the
        // integer result goes through.
        if (Float) {
            r->setsr_sd(static_cast<double>(v->payload.nn.first));
            return 0;
        }
        word = static_cast<std::int32_t>(v->payload.nn.first);
        break;
    case KV_KNP: word = v->payload.np.number; break;
    // Only the low 32 bits of an address are kept, read as signed: 0x100000005 gives 5 on a 64-bit
    // host.
    case KV_KPD: word = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(v->payload.pd)); break;
    case KV_KPC: word = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(v->payload.pc)); break;
    default: word = v->payload.sn;  // SN, DA
    }
    if (Float)
        r->setsr_sd(word);
    else
        r->setsn_si(word);
    return 0;
}

constexpr std::int32_t kVrf = sizeof(kitvrf_t);
constexpr std::int32_t kDir = sizeof(kitdir_t);
constexpr std::int32_t kKsr = sizeof(kitksr_t);
#define MX_VRF(fn, name, spec)                             \
    {                                                      \
        fn, spec, 0, 0, { name, CBR_VRF | CBR_USED, kVrf } \
    }
constinit kitvrf_t gMath[] = {
    MX_VRF(fabs_, "abs", "v"),
    MX_VRF(real1<dceil>, "ceil", "v"),
    MX_VRF(real1<dfloor>, "floor", "v"),
    MX_VRF(real1<dtrunc>, "trunc", "v"),
    MX_VRF(real1<dround>, "round", "v"),
    MX_VRF(fsrand, "srand", "v"),
    MX_VRF(frand, "rand", ".."),
    MX_VRF(minmax<true>, "min", "v..v"),
    MX_VRF(minmax<false>, "max", "v..v"),
    MX_VRF(stix<dgrid>, "stixx", "v"),
    MX_VRF(stix<dcdf>, "stixcdf", "v"),
    MX_VRF(real1<dsin>, "sin", "v"),
    MX_VRF(real1<dcos>, "cos", "v"),
    MX_VRF(real1<dtan>, "tan", "v"),
    MX_VRF(real1<dasin>, "asin", "v"),
    MX_VRF(real1<dacos>, "acos", "v"),
    MX_VRF(real1<datan>, "atan", "v"),
    MX_VRF(real2<datan2>, "atan2", "vv"),
    MX_VRF(real2<dpow>, "pow", "vv"),
    MX_VRF(real1<dsqrt>, "sqrt", "v"),
    MX_VRF(real1<dcbrt>, "cbrt", "v"),
    MX_VRF(real1<dlog2>, "log2", "v"),
    MX_VRF(real1<dlog>, "log", "v"),
    MX_VRF(real1<dlog>, "logE", "v"),
    MX_VRF(real1<dlog10>, "log10", "v"),
    MX_VRF(real1<dexp2>, "exp2", "v"),
    MX_VRF(real1<dexp>, "exp", "v"),
    MX_VRF(real1<dexp>, "expE", "v"),
    MX_VRF(real1<dexp10>, "exp10", "v"),
    MX_VRF(convert<false>, "int", "v.v"),
    MX_VRF(convert<true>, "float", "v.v"),
    {nullptr, "", 0, 0, {nullptr, CBR_VRF, kVrf}},
};
#undef MX_VRF
// The closing record with the null name is left out: 32 records give 31.
constexpr int kMathCount = static_cast<int>(sizeof gMath / sizeof gMath[0]) - 1;
// Adding a function means raising this number too, or the build stops.
static_assert(kMathCount == 31);

constinit kitksr_t gMathSr[] = {
    {{"math_pi", CBR_KSR | CBR_USED, kKsr}, 3.141592653589793},
    {{"math_e", CBR_KSR | CBR_USED, kKsr}, 2.718281828459045},
    {{nullptr, CBR_KSR, kKsr}, 0.0},
};
// The first number includes the closing record and the second does not. Those of the constants are
// written by hand and must follow gMathSr.
constinit kitdir_t gLists[] = {
    {{"L-mathsr", CBR_DIR | CBR_USED, kDir}, &gMathSr[0].h, 3, 2},
    {{"L-mathvrf", CBR_DIR | CBR_USED, kDir}, &gMath[0].h, kMathCount + 1, kMathCount},
};
constinit kitdir_t gDirs[] = {
    {{"D-mathsr", CBR_DIR | CBR_USED, kDir}, &gLists[0].h, 1, 1},
    {{"D-mathvrf", CBR_DIR | CBR_USED, kDir}, &gLists[1].h, 1, 1},
    {{nullptr, CBR_DIR, kDir}, nullptr, 0, 0},
};

}  // namespace

constinit kitdir_t kittopmath = {{"DL-evkmath", CBR_DIR | CBR_USED, kDir}, &gDirs[0].h, 3, 2};

}  // namespace cev
